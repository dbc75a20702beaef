#include "config/PinnedHandshake.h"

#include <dlfcn.h>
#include <mysql.h>

#include <QCryptographicHash>
#include <QFile>
#include <QSslCertificate>

namespace {

using RealConnect = MYSQL* (*)(MYSQL*, const char*, const char*, const char*, const char*,
                               unsigned int, const char*, unsigned long);

// The client library's own function, behind this program's. The library is linked into the
// executable (this layer calls it), so it is found among the objects loaded at start.
RealConnect libraryConnect() {
    static const RealConnect real = [] {
        void* found = dlvsym(RTLD_NEXT, "mysql_real_connect", "libmysqlclient_18");
        if (found == nullptr) {
            found = dlsym(RTLD_NEXT, "mysql_real_connect");
        }
        return reinterpret_cast<RealConnect>(found);
    }();
    return real;
}

// A connection that trusts a pinned certificate must get TLS with exactly that certificate.
// False when the library would not take the fingerprint: such a connection is not made.
bool requirePinnedCertificate(MYSQL* mysql) {
    const char* ca = nullptr;
    if (mysql_get_optionv(mysql, MYSQL_OPT_SSL_CA, &ca) != 0 || ca == nullptr || *ca == '\0') {
        return true;
    }
    const QByteArray fingerprint = zun::config::handshakeFingerprint(QFile::decodeName(ca));
    return mysql_optionsv(mysql, MARIADB_OPT_TLS_PEER_FP, fingerprint.constData()) == 0;
}

}  // namespace

// The driver plugin's calls land here (see PinnedHandshake.h).
extern "C" __attribute__((visibility("default"))) MYSQL* mysql_real_connect(
    MYSQL* mysql, const char* host, const char* user, const char* passwd, const char* db,
    unsigned int port, const char* unixSocket, unsigned long clientFlag) {
    const RealConnect real = libraryConnect();
    if (real == nullptr || mysql == nullptr || !requirePinnedCertificate(mysql)) {
        return nullptr;  // never connect around the check
    }
    return real(mysql, host, user, passwd, db, port, unixSocket, clientFlag);
}

namespace zun::config {

bool pinnedHandshakeInPlace() {
    return libraryConnect() != nullptr && dlsym(RTLD_DEFAULT, "mysql_real_connect") ==
                                              reinterpret_cast<void*>(&mysql_real_connect);
}

QByteArray handshakeFingerprint(const QString& caFile) {
    const QList<QSslCertificate> certificates =
        QSslCertificate::fromPath(caFile, QSsl::Pem, QSslCertificate::PatternSyntax::FixedString);
    if (certificates.isEmpty() || certificates.first().isNull()) {
        return QByteArray(40, '0');
    }
    return QCryptographicHash::hash(certificates.first().toDer(), QCryptographicHash::Sha1).toHex();
}

}  // namespace zun::config
