#include "config/ServerCertificate.h"

#include <QSslConfiguration>
#include <QSslSocket>
#include <QtEndian>

namespace zun::config {
namespace {

// Capability bits of the client's request to switch to TLS.
constexpr quint32 kClientLongPassword = 0x00000001;
constexpr quint32 kClientProtocol41 = 0x00000200;
constexpr quint32 kClientSsl = 0x00000800;
constexpr quint32 kClientSecureConnection = 0x00008000;
constexpr quint32 kClientPluginAuth = 0x00080000;
constexpr int kUtf8mb4 = 45;

// Waits until n bytes can be read; false when the peer closed or the time ran out.
bool waitFor(QSslSocket& socket, qint64 n, int timeoutMs) {
    while (socket.bytesAvailable() < n) {
        if (!socket.waitForReadyRead(timeoutMs)) {
            return false;
        }
    }
    return true;
}

// One packet of the server: its payload, or empty when none came.
QByteArray readPacket(QSslSocket& socket, int timeoutMs) {
    if (!waitFor(socket, 4, timeoutMs)) {
        return {};
    }
    const QByteArray header = socket.read(4);
    const qint64 length = static_cast<unsigned char>(header[0]) |
                          (static_cast<unsigned char>(header[1]) << 8) |
                          (static_cast<unsigned char>(header[2]) << 16);
    if (length == 0 || !waitFor(socket, length, timeoutMs)) {
        return {};
    }
    return socket.read(length);
}

QByteArray sslRequest() {
    QByteArray payload(32, '\0');
    const quint32 caps = kClientLongPassword | kClientProtocol41 | kClientSsl |
                         kClientSecureConnection | kClientPluginAuth;
    qToLittleEndian<quint32>(caps, payload.data());
    qToLittleEndian<quint32>(16 * 1024 * 1024, payload.data() + 4);
    payload[8] = static_cast<char>(kUtf8mb4);
    QByteArray packet(4, '\0');
    packet[0] = static_cast<char>(payload.size());
    packet[3] = 1;  // the packet after the server's greeting
    return packet + payload;
}

}  // namespace

ServerCertificate fetchServerCertificate(const QString& host, int port, int timeoutMs) {
    ServerCertificate result;
    QSslSocket socket;
    socket.connectToHost(host, static_cast<quint16>(port));
    if (!socket.waitForConnected(timeoutMs)) {
        result.why = socket.errorString();
        return result;
    }
    const QByteArray greeting = readPacket(socket, timeoutMs);
    if (greeting.isEmpty()) {
        result.why = QStringLiteral("no greeting");
        return result;
    }
    if (static_cast<unsigned char>(greeting[0]) == 0xff) {
        result.outcome = ServerCertificate::Outcome::Refused;
        result.why = QString::fromUtf8(greeting.mid(3));
        return result;
    }
    // Protocol 10: version, server's text up to NUL, connection id (4), scramble (8), filler,
    // then the low half of the capability flags.
    const qsizetype end = greeting.indexOf('\0', 1);
    if (greeting[0] != 10 || end < 0 || greeting.size() < end + 1 + 4 + 8 + 1 + 2) {
        result.outcome = ServerCertificate::Outcome::NotDatabase;
        return result;
    }
    const quint16 caps = qFromLittleEndian<quint16>(greeting.constData() + end + 1 + 4 + 8 + 1);
    if ((caps & kClientSsl) == 0) {
        result.outcome = ServerCertificate::Outcome::NoTls;
        return result;
    }
    socket.write(sslRequest());
    QSslConfiguration conf = socket.sslConfiguration();
    // Nothing is trusted here: the certificate is only looked at, never used to send a secret.
    conf.setPeerVerifyMode(QSslSocket::VerifyNone);
    socket.setSslConfiguration(conf);
    socket.startClientEncryption();
    if (!socket.waitForEncrypted(timeoutMs) || socket.peerCertificate().isNull()) {
        result.outcome = ServerCertificate::Outcome::TlsFailed;
        result.why = socket.errorString();
        return result;
    }
    result.outcome = ServerCertificate::Outcome::Fetched;
    result.certificate = socket.peerCertificate();
    socket.abort();
    return result;
}

}  // namespace zun::config
