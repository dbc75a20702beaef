#pragma once

#include <QSqlDatabase>
#include <QString>

#include "config/ConnectionSettings.h"

namespace zun::config {

// Every connection to a database server over the network is TLS, checked against the
// server's certificate pinned on this machine (see CertificatePin.h): the check is part of
// the handshake, so nothing of the login leaves before the server proved it holds that
// certificate's key.

// The driver's connect options that make a connection to host:port TLS against its pin. A
// server not pinned yet is asked for its certificate first, which is pinned then (trust at
// the first connection). The options always ask for TLS: when no certificate could be had,
// they name the missing pin file, so the connection fails before any password is sent.
QString tlsConnectOptions(const QString& home, const QString& host, int port);

// Whether a connection to host goes over TCP and so needs TLS: everything but the unix socket
// (no host, a socket path, or "localhost", which the client library reaches by its socket).
bool reachedOverNetwork(const QString& host);

// Opens db. A session over the network must be encrypted: a server that offers no TLS is
// refused in the handshake, before the login (PinnedHandshake.h), and a session that is not
// encrypted all the same is closed at once; both are reported as
// OpenFailure::CertificateRefused. OpenFailure::None when open.
OpenFailure openSecured(QSqlDatabase& db);

// The one message for a connection refused in the TLS handshake (see OpenFailure), in the
// words a teacher can act on: the pinned and the offered short fingerprints when the server's
// certificate changed, or that the server offers no TLS.
QString certificateRefusalText(const QString& home, const QString& host, int port);
inline constexpr const char* kCertificateRefusalTitle = "Sertifikat Server";
// The words for a server at host:port whose certificate (offered) is not the pinned one.
QString changedCertificateText(const QString& host, int port, const QString& pinned,
                               const QString& offered);

// What a pupil compares before choosing a server heard on the network: the certificate at
// host:port must be the announced one (short fingerprint), and the pinned one when this
// machine has a pin. A server not pinned yet whose certificate matches is pinned. Empty when
// the server may be used, else the message saying why not. Nothing but the TLS handshake is
// sent to the server.
QString checkAnnouncedCertificate(const QString& home, const QString& host, int port,
                                  const QString& announcedFingerprint);

// The button and command that forget a pin.
inline constexpr const char* kForgetPinButton = "Lupakan Sertifikat";
inline constexpr const char* kForgetPinCommand = "zunctl pin reset";

}  // namespace zun::config
