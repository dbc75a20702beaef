#pragma once

#include <QSqlDatabase>
#include <QString>

namespace zun::store {

// What the running server says of itself, as the server's set-up reads it over an
// administrator's connection. Each throws DbError.

// The TCP port it listens on.
QString listeningPort(const QSqlDatabase& admin);

// The address it listens on ("0.0.0.0": every network of the machine).
QString bindAddress(const QSqlDatabase& admin);
// True when bindAddress is every network.
bool listensOnEveryNetwork(const QSqlDatabase& admin);

// True when it serves TLS with the certificate file cert now.
bool servesCertificate(const QSqlDatabase& admin, const QString& cert);

// Refuses every TCP connection without TLS from now on.
void requireSecureTransport(const QSqlDatabase& admin);

}  // namespace zun::store
