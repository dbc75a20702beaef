#pragma once

#include <QSslCertificate>
#include <QString>

namespace zun::config {

// What a database server shows before anybody logs in: its certificate, fetched without
// trusting it (the TLS handshake a client starts after the server's greeting), so that it can
// be pinned at the first connection or compared with a pin that no longer matches.
struct ServerCertificate {
    enum class Outcome {
        Fetched,      // certificate holds what the server showed
        Unreachable,  // nothing answered, or it closed before the greeting
        NotDatabase,  // something answered that is not a database server's greeting
        NoTls,        // a database server that offers no TLS
        Refused,      // the server answered its greeting with an error (too many connections,
                      // host blocked): why holds its text
        TlsFailed,    // the TLS handshake failed
    };
    Outcome outcome = Outcome::Unreachable;
    QSslCertificate certificate;
    QString why;
};

// Connects to host:port, reads the server's greeting, asks for TLS and takes the certificate
// of the handshake; nothing else is sent (no user name, no password). Each step waits at most
// timeoutMs. Blocks the calling thread.
ServerCertificate fetchServerCertificate(const QString& host, int port, int timeoutMs = 3000);

}  // namespace zun::config
