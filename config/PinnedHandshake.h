#pragma once

#include <QByteArray>
#include <QString>

namespace zun::config {

// The database driver opens its connections itself and has no option that makes the client
// library insist on TLS: with a server that offers none, the library would send the login
// (user name and the password's proof) in the clear. This program therefore defines the
// client library's mysql_real_connect itself (exported from every executable that links this
// layer, so the driver plugin binds to it). Before the handshake it gives every connection
// that trusts a pinned certificate (the driver's SSL_CA) that certificate's fingerprint as
// well: the library then refuses, before the login, a server without TLS ("SSL is required,
// but the server does not support it") as well as one showing another certificate. Then it
// hands over to the library's own function. Connections without SSL_CA (the unix socket) are
// left as they are.

// Whether the driver's connections go through this layer: the executable exports its
// mysql_real_connect and the library's own one was found behind it.
bool pinnedHandshakeInPlace();

// The fingerprint the client library compares the server's certificate with: the SHA-1 of the
// first certificate in the PEM file caFile, as 40 hex digits (the only digest the library's
// check knows; the SHA-256 short fingerprint stays what people compare). A file that cannot
// be read gives a fingerprint no certificate has, so the connection still fails before the
// login.
QByteArray handshakeFingerprint(const QString& caFile);

}  // namespace zun::config
