#pragma once

#include <QString>
#include <QTemporaryDir>
#include <atomic>
#include <thread>

namespace zun::testing {

// A server on a loopback port that speaks the database's greeting and TLS with a certificate
// of its own (made with openssl for this object), then only records what arrives: a rogue
// machine posing as the class's server. It never answers a login.
class FakeDatabaseServer {
  public:
    // Whether its greeting offers TLS. Without, a client that goes on sends its login in the
    // clear right after the greeting.
    enum class Offers { Tls, NoTls };

    // address: the loopback address it listens on.
    explicit FakeDatabaseServer(const char* address = "127.0.0.1", Offers offers = Offers::Tls);
    ~FakeDatabaseServer();
    FakeDatabaseServer(const FakeDatabaseServer&) = delete;
    FakeDatabaseServer& operator=(const FakeDatabaseServer&) = delete;

    // 0 when it could not listen or make its certificate.
    int port() const { return port_; }
    const QString& address() const { return address_; }
    QString certificateFile() const { return dir_.filePath(QStringLiteral("cert.pem")); }

    int connections() const { return connections_; }
    int tlsHandshakes() const { return handshakes_; }
    // Logins that arrived (user name and the password's proof): the packet after the TLS
    // handshake, or, offering no TLS, the client's answer to the greeting.
    int loginPackets() const { return logins_; }

  private:
    void serve();
    void handle(int fd);

    QTemporaryDir dir_;
    QString address_;
    Offers offers_;
    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stopping_{false};
    std::atomic<int> connections_{0};
    std::atomic<int> handshakes_{0};
    std::atomic<int> logins_{0};
    std::thread thread_;
};

}  // namespace zun::testing
