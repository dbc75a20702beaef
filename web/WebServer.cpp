/*
 * Serves the page files and a QR code over HTTP or HTTPS, and upgrades /ws requests to WebSockets.
 * Each admitted WebSocket goes to the RaceService as a SocketLink, and a timer beat drives the
 * service. listen must succeed before the beat runs and before the configured connection limits
 * replace the defaults. Each socket's address stays counted in the cap from admit until its
 * disconnect releases it.
 */
#include "web/WebServer.h"

#include <QElapsedTimer>
#include <QFile>
#include <QHttpServerResponse>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSslCertificate>
#include <QSslKey>
#include <QWebSocket>

#include "qr/QrCode.h"

namespace zun::web {

namespace {

// The largest WebSocket message read at all; the service refuses anything above its own
// smaller limit with a clear message, and the socket drops what is larger still.
constexpr qint64 kSocketLimitBytes = 64 * 1024;

// One browser's WebSocket as a BrowserLink.
class SocketLink final : public BrowserLink {
  public:
    // The link owns its socket, so deleting the link destroys the socket with it.
    explicit SocketLink(std::unique_ptr<QWebSocket> socket) : socket_(std::move(socket)) {}
    void send(const QByteArray& message) override {
        socket_->sendTextMessage(QString::fromUtf8(message));
    }
    void close() override { socket_->close(); }
    QString address() const override { return socket_->peerAddress().toString(); }
    QWebSocket& socket() { return *socket_; }

  private:
    std::unique_ptr<QWebSocket> socket_;
};

// One connection too many: told why, then closed. It never reaches the service.
void refuseSocket(std::unique_ptr<QWebSocket> socket) {
    // Ownership passes to Qt: the socket deletes itself once disconnected, after the refusal is
    // sent and the close begun.
    QWebSocket* s = socket.release();
    QObject::connect(s, &QWebSocket::disconnected, s, &QObject::deleteLater);
    s->sendTextMessage(
        QJsonDocument(QJsonObject{{QStringLiteral("t"), QStringLiteral("full")},
                                  {QStringLiteral("text"), ConnectionCap::refusalText()}})
            .toJson(QJsonDocument::Compact));
    s->close(QWebSocketProtocol::CloseCodePolicyViolated, QStringLiteral("too many connections"));
}

QHttpServerResponse resource(const QString& path, const QByteArray& type) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        // The file is read again on every request; one that cannot be opened answers 404.
        return QHttpServerResponse(QHttpServerResponder::StatusCode::NotFound);
    }
    QHttpServerResponse r(type, f.readAll());
    // The page runs only its own script and talks only to this service.
    r.addHeader("Content-Security-Policy",
                "default-src 'self'; connect-src 'self' ws: wss:; img-src 'self' data:; "
                "style-src 'self'; script-src 'self'; frame-ancestors 'none'");
    r.addHeader("X-Content-Type-Options", "nosniff");
    // no-cache makes the browser check again on each load instead of reusing a stored copy.
    r.addHeader("Cache-Control", "no-cache");
    return r;
}

}  // namespace

WebServer::WebServer(RaceService& service, QString resourcePrefix, QObject* parent)
    : QObject(parent), service_(service), prefix_(std::move(resourcePrefix)) {
    // Each route reads its file under the resource prefix when requested; file and type are string
    // literals, so the captured pointers stay valid.
    const auto page = [this](const char* file, const char* type) {
        return [this, file, type] {
            return resource(prefix_ + QLatin1Char('/') + QLatin1String(file), type);
        };
    };
    http_.route(QStringLiteral("/"), page("index.html", "text/html; charset=utf-8"));
    http_.route(QStringLiteral("/common.js"), page("common.js", "text/javascript; charset=utf-8"));
    http_.route(QStringLiteral("/app.js"), page("app.js", "text/javascript; charset=utf-8"));
    http_.route(QStringLiteral("/kelas"), page("kelas.html", "text/html; charset=utf-8"));
    http_.route(QStringLiteral("/kelas.js"), page("kelas.js", "text/javascript; charset=utf-8"));
    http_.route(QStringLiteral("/style.css"), page("style.css", "text/css; charset=utf-8"));
    http_.route(QStringLiteral("/qr.svg"),
                [this] { return QHttpServerResponse("image/svg+xml", qr::qrSvg(joinAddress_)); });
    // The browsers' WebSocket: the server upgrades only a request a route has taken, and the
    // route answers nothing itself (the WebSocket handshake does).
    http_.route(QStringLiteral("/ws"), [](QHttpServerResponder&&) {});
    connect(&http_, &QAbstractHttpServer::newWebSocketConnection, this, &WebServer::acceptSockets);

    // The clock lives on the heap for the timer lambda and is deleted when this object is
    // destroyed. advance gets milliseconds since construction, not since listening.
    auto* clock = new QElapsedTimer;
    clock->start();
    beat_.setInterval(10);
    connect(&beat_, &QTimer::timeout, this, [this, clock] { service_.advance(clock->elapsed()); });
    connect(this, &QObject::destroyed, [clock] { delete clock; });
}

WebServer::~WebServer() = default;

WebServer::Started WebServer::listen(const config::WebSettings& settings) {
    if (settings.https()) {
        QFile certFile(settings.certificateFile);
        QFile keyFile(settings.keyFile);
        // Both files must open before anything is parsed; a failure returns port 0 with the
        // reason.
        if (!certFile.open(QIODevice::ReadOnly) || !keyFile.open(QIODevice::ReadOnly)) {
            return {0, QStringLiteral("Sertifikat atau kunci HTTPS tidak terbaca: %1, %2")
                           .arg(settings.certificateFile, settings.keyFile)};
        }
        const QSslCertificate cert(&certFile, QSsl::Pem);
        const QByteArray keyPem = keyFile.readAll();
        // QSslKey needs its algorithm named, so the key is tried as RSA first and as EC second.
        QSslKey key(keyPem, QSsl::Rsa, QSsl::Pem);
        if (key.isNull()) {
            key = QSslKey(keyPem, QSsl::Ec, QSsl::Pem);
        }
        if (cert.isNull() || key.isNull()) {
            return {0, QStringLiteral("Sertifikat atau kunci HTTPS tidak sah: %1, %2")
                           .arg(settings.certificateFile, settings.keyFile)};
        }
        http_.sslSetup(cert, key);
    }
    const QHostAddress address =
        settings.address.isEmpty() ? QHostAddress::Any : QHostAddress(settings.address);
    const quint16 port = http_.listen(address, settings.port);
    if (port == 0) {
        return {0, QStringLiteral("Port %1 tidak bisa dipakai.").arg(settings.port)};
    }
    // Limits from the settings replace the default cap only once the port is bound.
    cap_ = ConnectionCap({settings.maxConnectionsPerAddress, settings.maxConnections});
    beat_.start();
    return {port, QString()};
}

void WebServer::acceptSockets() {
    while (http_.hasPendingWebSocketConnections()) {
        auto socket = http_.nextPendingWebSocketConnection();
        // A pending entry that yields no socket is skipped, and the loop goes on draining.
        if (!socket) {
            continue;
        }
        // The address is taken before the socket moves into the link, and the same string is
        // released on disconnect.
        const QString address = socket->peerAddress().toString();
        if (!cap_.admit(address)) {
            refuseSocket(std::move(socket));
            continue;
        }
        // Messages above this size are dropped by the socket before the service sees them.
        socket->setMaxAllowedIncomingMessageSize(kSocketLimitBytes);
        socket->setMaxAllowedIncomingFrameSize(kSocketLimitBytes);
        auto* link = new SocketLink(std::move(socket));
        QWebSocket& ws = link->socket();
        service_.connected(link);
        connect(&ws, &QWebSocket::textMessageReceived, this,
                [this, link](const QString& text) { service_.received(link, text.toUtf8()); });
        connect(&ws, &QWebSocket::binaryMessageReceived, this,
                [this, link](const QByteArray& data) { service_.received(link, data); });
        connect(&ws, &QWebSocket::disconnected, this, [this, link, address] {
            cap_.release(address);
            service_.disconnected(link);
            // The socket is the link's: both go once the event is done.
            QMetaObject::invokeMethod(
                this, [link] { delete link; }, Qt::QueuedConnection);
        });
    }
}

}  // namespace zun::web
