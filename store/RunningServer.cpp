/*
 * Asks the running server for its global variables (port, bind_address, have_ssl, ssl_cert) with
 * one scalar query each. It also switches on require_secure_transport, all over the administrator
 * connection it is given.
 */
#include "store/RunningServer.h"

#include "store/Sql.h"

namespace zun::store {

QString listeningPort(const QSqlDatabase& admin) {
    return scalar(admin, QStringLiteral("SELECT @@GLOBAL.port")).toString();
}

QString bindAddress(const QSqlDatabase& admin) {
    return scalar(admin, QStringLiteral("SELECT @@GLOBAL.bind_address")).toString();
}

bool listensOnEveryNetwork(const QSqlDatabase& admin) {
    return bindAddress(admin) == QStringLiteral("0.0.0.0");
}

bool servesCertificate(const QSqlDatabase& admin, const QString& cert) {
    // The && skips the certificate query when TLS is not served. The certificate path must match
    // cert exactly.
    return scalar(admin, QStringLiteral("SELECT @@GLOBAL.have_ssl")).toString() ==
               QStringLiteral("YES") &&
           scalar(admin, QStringLiteral("SELECT @@GLOBAL.ssl_cert")).toString() == cert;
}

void requireSecureTransport(const QSqlDatabase& admin) {
    query(admin, QStringLiteral("SET GLOBAL require_secure_transport = ON"));
}

}  // namespace zun::store
