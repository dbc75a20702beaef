/*
 * Runs a fake database server on a background thread for tests. The constructor first makes a
 * self-signed certificate and key with openssl in its temporary directory, then binds a listener
 * to the given address on a port the system picks, and only when both succeed does it start the
 * thread running serve. serve takes one connection at a time and runs handle on that same thread,
 * so a slow client holds back the next one. handle sends a greeting, then counts how far the
 * client gets: connection, TLS handshake, first login bytes. The counters are atomics because
 * tests read them from another thread.
 */
#include "support/FakeDatabaseServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QFile>
#include <QProcess>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslSocket>
#include <QtEndian>

namespace zun::testing {
namespace {

constexpr int kWaitMs = 5000;

// The payload is built first so its size can go into the packet header. Only the header's first
// byte is set, so the payload must stay under 256 bytes, and the sequence byte stays 0.
QByteArray greeting(FakeDatabaseServer::Offers offers) {
    QByteArray p;
    p += char(10);
    p += QByteArray("5.5.5-10.11.0-MariaDB") + '\0';
    p += QByteArray(4, '\1');     // connection id
    p += QByteArray("abcdefgh");  // scramble, first part
    p += '\0';
    constexpr quint32 kClientSsl = 0x00000800;
    const quint32 caps = 0x00000001 | 0x00000200 | 0x00008000 | 0x00080000 |
                         (offers == FakeDatabaseServer::Offers::Tls ? kClientSsl : 0);
    char two[2];
    // The capability flags go out in two halves: the low 16 bits here and the high 16 bits after
    // the character set and status.
    qToLittleEndian<quint16>(static_cast<quint16>(caps & 0xffff), two);
    p += QByteArray(two, 2);
    p += char(45);             // utf8mb4
    p += QByteArray(2, '\0');  // status
    qToLittleEndian<quint16>(static_cast<quint16>(caps >> 16), two);
    p += QByteArray(two, 2);
    p += char(21);  // scramble length
    p += QByteArray(10, '\0');
    p += QByteArray("ijklmnopqrst") + '\0';
    p += QByteArray("mysql_native_password") + '\0';
    QByteArray packet(4, '\0');
    packet[0] = static_cast<char>(p.size());
    return packet + p;
}

// Blocks until n bytes are buffered and gives up only when a single wait passes kWaitMs with
// nothing new, so the total time can exceed kWaitMs while bytes keep trickling in.
bool waitFor(QSslSocket& s, qint64 n) {
    while (s.bytesAvailable() < n) {
        if (!s.waitForReadyRead(kWaitMs)) {
            return false;
        }
    }
    return true;
}

}  // namespace

FakeDatabaseServer::FakeDatabaseServer(const char* address, Offers offers)
    : address_(QString::fromLatin1(address)), offers_(offers) {
    const QString cert = dir_.filePath(QStringLiteral("cert.pem"));
    const QString key = dir_.filePath(QStringLiteral("key.pem"));
    QProcess openssl;
    openssl.setProcessChannelMode(QProcess::MergedChannels);  // its progress dots, unread
    openssl.start(QStringLiteral("openssl"),
                  {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"),
                   QStringLiteral("rsa:2048"), QStringLiteral("-nodes"), QStringLiteral("-days"),
                   QStringLiteral("30"), QStringLiteral("-subj"), QStringLiteral("/CN=rogue"),
                   QStringLiteral("-keyout"), key, QStringLiteral("-out"), cert});
    // If openssl fails or takes more than a minute, the constructor stops here: there is no
    // listener, port stays 0 and there is no thread to join.
    if (!openssl.waitForFinished(60000) || openssl.exitCode() != 0) {
        return;
    }
    listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
    const int yes = 1;
    ::setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = ::inet_addr(address);
    socklen_t len = sizeof a;
    // sin_port is still 0 from the zero initialisation, so bind takes any free port and
    // getsockname then reads back the one chosen.
    if (::bind(listener_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 ||
        ::listen(listener_, 8) != 0 ||
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&a), &len) != 0) {
        return;
    }
    port_ = ntohs(a.sin_port);
    thread_ = std::thread([this] { serve(); });
}

FakeDatabaseServer::~FakeDatabaseServer() {
    // serve checks this flag after each 50 ms poll or each handled connection, so join can wait
    // for a connection that is still being served.
    stopping_ = true;
    if (thread_.joinable()) {
        thread_.join();
    }
    if (listener_ >= 0) {
        ::close(listener_);
    }
}

void FakeDatabaseServer::serve() {
    while (!stopping_) {
        pollfd p{listener_, POLLIN, 0};
        // A timeout or an interrupted poll just loops back to check stopping_.
        if (::poll(&p, 1, 50) <= 0) {
            continue;
        }
        const int fd = ::accept(listener_, nullptr, nullptr);
        if (fd >= 0) {
            ++connections_;
            handle(fd);
        }
    }
}

void FakeDatabaseServer::handle(int fd) {
    // The plain part on the bare socket, reading no byte beyond the request for TLS: the
    // client's first TLS bytes must stay for the handshake.
    const QByteArray hello = greeting(offers_);
    if (::send(fd, hello.constData(), static_cast<size_t>(hello.size()), MSG_NOSIGNAL) !=
        hello.size()) {
        ::close(fd);
        return;
    }
    if (offers_ == Offers::NoTls) {
        // Any answer to a greeting without TLS is the login itself, in the clear.
        char header[4];
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, kWaitMs) > 0 && ::recv(fd, header, sizeof header, MSG_WAITALL) > 0) {
            ++logins_;
        }
        ::close(fd);
        return;
    }
    // Reads exactly the client's TLS request, looping because recv may deliver it in pieces;
    // reading more could swallow the first handshake bytes.
    char request[36];
    size_t got = 0;
    while (got < sizeof request) {
        pollfd p{fd, POLLIN, 0};
        const ssize_t n =
            ::poll(&p, 1, kWaitMs) > 0 ? ::recv(fd, request + got, sizeof request - got, 0) : 0;
        if (n <= 0) {
            ::close(fd);
            return;
        }
        got += static_cast<size_t>(n);
    }
    QSslSocket s;
    if (!s.setSocketDescriptor(fd)) {
        ::close(fd);
        return;
    }
    QFile certFile(dir_.filePath(QStringLiteral("cert.pem")));
    QFile keyFile(dir_.filePath(QStringLiteral("key.pem")));
    if (!certFile.open(QIODevice::ReadOnly) || !keyFile.open(QIODevice::ReadOnly)) {
        return;
    }
    QSslConfiguration conf = s.sslConfiguration();
    conf.setLocalCertificate(QSslCertificate(certFile.readAll(), QSsl::Pem));
    conf.setPrivateKey(QSslKey(keyFile.readAll(), QSsl::Rsa, QSsl::Pem));
    // The client is not asked for a certificate of its own.
    conf.setPeerVerifyMode(QSslSocket::VerifyNone);
    s.setSslConfiguration(conf);
    s.startServerEncryption();
    if (!s.waitForEncrypted(kWaitMs)) {
        return;
    }
    ++handshakes_;
    // Whatever comes now is the login: the account and the password's proof.
    if (waitFor(s, 4)) {
        ++logins_;
    }
    // The connection is dropped without answering the login, so the client sees its login fail
    // after sending it.
    s.abort();
}

}  // namespace zun::testing
