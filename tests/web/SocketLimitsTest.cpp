// What one browser's socket may take of the service: the cap on connections per address and
// overall, counted as connections come and go, and a real service that tells the connection
// one too many why before closing it; messages over the limits on a real socket.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QWebSocket>
#include <list>
#include <memory>

#include "config/ConnectionSettings.h"
#include "config/Ini.h"
#include "config/WebSettings.h"
#include "web/ConnectionCap.h"

namespace zun::web {
namespace {

TEST(ConnectionCap, admitsUpToEachLimitAndCountsWhatLeaves) {
    // Each step: a connection from (+) or leaving (-) an address, and whether it is admitted.
    struct Step {
        char change;
        const char* address;
        bool admitted;
    };
    const Step steps[] = {
        {'+', "10.0.0.1", true},  {'+', "10.0.0.1", true},
        {'+', "10.0.0.1", false},  // a third from one address
        {'+', "10.0.0.2", true},  {'+', "10.0.0.3", true},
        {'+', "10.0.0.4", false},  // a fifth in all, though its address has none
        {'-', "10.0.0.1", true},  {'+', "10.0.0.4", true},  // one left: room for one
        {'+', "10.0.0.1", false},                           // the total again, not the address
        {'-', "10.0.0.9", true},  // an address never admitted changes nothing
        {'+', "10.0.0.9", false}, {'-', "10.0.0.2", true},
        {'+', "10.0.0.1", true},
    };
    ConnectionCap cap({2, 4});
    int open = 0;
    for (const Step& s : steps) {
        SCOPED_TRACE(std::string(1, s.change) + s.address);
        if (s.change == '+') {
            EXPECT_EQ(cap.admit(QString::fromLatin1(s.address)), s.admitted);
            open += s.admitted ? 1 : 0;
        } else {
            const bool known = QString::fromLatin1(s.address) != QLatin1String("10.0.0.9");
            cap.release(QString::fromLatin1(s.address));
            open -= known ? 1 : 0;
        }
        EXPECT_EQ(cap.open(), open);
    }
}

TEST(ConnectionCap, theSettingsReadPositiveNumbersAndElseTheDefaults) {
    struct Case {
        const char* perAddress;
        const char* total;
        int expectedPerAddress;
        int expectedTotal;
    };
    const Case cases[] = {
        {"", "", config::WebSettings::kDefaultMaxConnectionsPerAddress,
         config::WebSettings::kDefaultMaxConnections},
        {"3", "7", 3, 7},
        {"0", "-5", config::WebSettings::kDefaultMaxConnectionsPerAddress,
         config::WebSettings::kDefaultMaxConnections},
        {"banyak", "12x", config::WebSettings::kDefaultMaxConnectionsPerAddress,
         config::WebSettings::kDefaultMaxConnections},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.perAddress) + " / " + c.total);
        QTemporaryDir home;
        const QString ini = config::configIniPath(home.path());
        config::tulisini("Web", "Maks Sambungan per Alamat", c.perAddress, ini);
        config::tulisini("Web", "Maks Sambungan", c.total, ini);
        const config::WebSettings s = config::readWebSettings(home.path());
        EXPECT_EQ(s.maxConnectionsPerAddress, c.expectedPerAddress);
        EXPECT_EQ(s.maxConnections, c.expectedTotal);
    }
}

bool pumpUntil(const std::function<bool()>& done, int ms) {
    QDeadlineTimer deadline(ms);
    while (!done()) {
        if (deadline.hasExpired()) {
            return false;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

// One browser's connection to the service, with what it was told.
struct Client {
    QWebSocket socket;
    QStringList told;
    bool closed = false;
    explicit Client(quint16 port) {
        QObject::connect(&socket, &QWebSocket::textMessageReceived,
                         [this](const QString& text) { told << text; });
        QObject::connect(&socket, &QWebSocket::disconnected, [this] { closed = true; });
        socket.open(QUrl(QStringLiteral("ws://127.0.0.1:%1/ws").arg(port)));
    }
    bool connected() const { return socket.state() == QAbstractSocket::ConnectedState; }
};

using Settings = std::vector<std::pair<QString, QString>>;

// The race web service as a process on a free loopback port, its home's config.ini holding
// the [Web] settings given.
class ServiceProcess {
  public:
    explicit ServiceProcess(const Settings& webSettings) {
        const QString ini = config::configIniPath(home_.path());
        for (const auto& [key, value] : webSettings) {
            config::tulisini("Web", key, value, ini);
        }
        QTcpServer probe;
        probe.listen(QHostAddress(QStringLiteral("127.0.0.1")), 0);
        port = probe.serverPort();
        probe.close();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("ZUN_HOME", home_.path());
        process_.setProcessEnvironment(env);
        process_.start(ZUN_WEB_PROGRAM,
                       {"--port", QString::number(port), "--address", "127.0.0.1"});
        started = process_.waitForReadyRead(15000);
    }
    ~ServiceProcess() {
        process_.terminate();
        process_.waitForFinished(10000);
    }
    quint16 port = 0;
    bool started = false;

  private:
    QTemporaryDir home_;
    QProcess process_;
};

TEST(ConnectionCap, theServiceTellsTheConnectionOneTooManyWhyAndClosesIt) {
    ServiceProcess service(Settings{{"Maks Sambungan per Alamat", "2"}});
    ASSERT_TRUE(service.started);
    const quint16 port = service.port;

    std::list<std::unique_ptr<Client>> clients;
    const auto open = [&] {
        clients.push_back(std::make_unique<Client>(port));
        Client& c = *clients.back();
        EXPECT_TRUE(pumpUntil([&] { return c.connected() || c.closed; }, 15000));
        return &c;
    };
    Client* first = open();
    Client* second = open();
    Client* third = open();
    ASSERT_TRUE(pumpUntil([&] { return third->closed; }, 15000)) << "the third stays open";
    ASSERT_EQ(third->told.size(), 1);
    const QJsonObject refusal = QJsonDocument::fromJson(third->told[0].toUtf8()).object();
    EXPECT_EQ(refusal.value("t").toString(), QStringLiteral("full"));
    EXPECT_EQ(refusal.value("text").toString(), ConnectionCap::refusalText());
    EXPECT_EQ(third->socket.closeCode(), QWebSocketProtocol::CloseCodePolicyViolated);

    // The two admitted still talk to the service.
    for (Client* c : {first, second}) {
        EXPECT_TRUE(c->connected());
        c->socket.sendTextMessage(R"({"t":"skip"})");
        ASSERT_TRUE(pumpUntil([&] { return !c->told.isEmpty(); }, 10000));
        EXPECT_TRUE(c->told.last().contains("Silakan login dulu."));
    }
    // One leaves: a new one is admitted in its place.
    first->socket.close();
    ASSERT_TRUE(pumpUntil([&] { return first->closed; }, 10000));
    // The service counts the leaving one once its side of the close is done: until then a
    // new one may still be refused.
    const auto admitted = [&] {
        Client* c = open();
        c->socket.sendTextMessage(R"({"t":"skip"})");
        pumpUntil([&] { return !c->told.isEmpty() || c->closed; }, 10000);
        return !c->told.isEmpty() && c->told.last().contains("Silakan login dulu.");
    };
    EXPECT_TRUE(pumpUntil(admitted, 15000));
}

TEST(SocketLimits, aMessageOverTheLimitIsRefusedAndOneFarOverItEndsTheConnection) {
    ServiceProcess service(Settings{});
    ASSERT_TRUE(service.started);
    // Over the service's limit: refused with a clear text, the connection kept.
    Client over(service.port);
    ASSERT_TRUE(pumpUntil([&] { return over.connected(); }, 15000));
    over.socket.sendTextMessage(QString(4096, QLatin1Char('x')));
    ASSERT_TRUE(pumpUntil([&] { return !over.told.isEmpty(); }, 10000));
    EXPECT_TRUE(over.told.last().contains("Pesan terlalu panjang."))
        << over.told.last().toStdString();
    over.socket.sendTextMessage(R"({"t":"skip"})");
    ASSERT_TRUE(pumpUntil([&] { return over.told.size() == 2; }, 10000));
    EXPECT_TRUE(over.told.last().contains("Silakan login dulu."));
    // Far over it (a flood): the socket does not read it, and the connection ends.
    Client flood(service.port);
    ASSERT_TRUE(pumpUntil([&] { return flood.connected(); }, 15000));
    flood.socket.sendBinaryMessage(QByteArray(256 * 1024, 'x'));
    EXPECT_TRUE(pumpUntil([&] { return flood.closed; }, 15000));
    EXPECT_TRUE(flood.told.isEmpty());
}

}  // namespace
}  // namespace zun::web
