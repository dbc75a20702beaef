/*
 * Stores, reads and forgets one pinned TLS certificate per server host and port, as PEM files in
 * the folder "sertifikat" under home. Also gives a certificate's short fingerprint for people to
 * compare aloud. Every file name comes from pinPath, so reading, writing and removing always meet
 * the same file.
 */
#include "config/CertificatePin.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QSaveFile>

namespace zun::config {

QString shortFingerprint(const QSslCertificate& certificate) {
    if (certificate.isNull()) {
        return {};
    }
    // 8 hash bytes give 16 hex digits, which become four upper-case groups of four joined by '-'.
    const QByteArray hex =
        QCryptographicHash::hash(certificate.toDer(), QCryptographicHash::Sha256).left(8).toHex();
    QString out;
    for (int i = 0; i < hex.size(); i += 4) {
        if (!out.isEmpty()) {
            out += QLatin1Char('-');
        }
        out += QString::fromLatin1(hex.mid(i, 4)).toUpper();
    }
    return out;
}

QString pinFolder(const QString& home) {
    return QDir(home).filePath(QStringLiteral("sertifikat"));
}

QString pinPath(const QString& home, const QString& host, int port) {
    // Letters, digits, '.' and '-' stand as they are; every other byte is written as %XX, so
    // two addresses never share a file and none names another folder ("..", '/').
    QString name;
    for (const char c : host.trimmed().toLower().toUtf8()) {
        // A '.' passes only after the first character, so ".." becomes "%2e.". '%' and '_' are
        // always escaped, and bytes of non-ASCII characters become %XX through the unsigned cast.
        // For example, "My_Host" at 3306 gives "my%5fhost_3306.pem".
        const bool plain = (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                           (c == '.' && !name.isEmpty());
        name += plain ? QString(QLatin1Char(c))
                      : QStringLiteral("%%1").arg(static_cast<unsigned char>(c), 2, 16,
                                                  QLatin1Char('0'));
    }
    return QDir(pinFolder(home)).filePath(QStringLiteral("%1_%2.pem").arg(name).arg(port));
}

std::optional<QSslCertificate> pinnedCertificate(const QString& home, const QString& host,
                                                 int port) {
    QFile file(pinPath(home, host, port));
    if (!file.open(QIODevice::ReadOnly)) {
        return std::nullopt;
    }
    const QList<QSslCertificate> certs = QSslCertificate::fromData(file.readAll(), QSsl::Pem);
    // Only a file holding exactly one readable certificate counts as a pin; none or several give
    // none.
    if (certs.size() != 1 || certs.first().isNull()) {
        return std::nullopt;
    }
    return certs.first();
}

bool pinCertificate(const QString& home, const QString& host, int port,
                    const QSslCertificate& certificate) {
    if (certificate.isNull() || !QDir().mkpath(pinFolder(home))) {
        return false;
    }
    // QSaveFile writes aside and replaces the file only on commit, so a failed write leaves the
    // old pin in place.
    QSaveFile file(pinPath(home, host, port));
    if (!file.open(QIODevice::WriteOnly)) {
        return false;
    }
    // The owner-only permissions are set before the certificate is written.
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    file.write(certificate.toPem());
    return file.commit();
}

bool forgetPin(const QString& home, const QString& host, int port) {
    return QFile::remove(pinPath(home, host, port));
}

}  // namespace zun::config
