// The real service killed in the middle of a race while the database does not answer: the
// answers it acknowledged are in the pupil's journal, and the restarted service stores each
// of them exactly once and the browser resumes the same race.
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QProcess>
#include <QTcpServer>
#include <QWebSocket>
#include <functional>

#include "WebFixture.h"
#include "config/Ini.h"
#include "support/LoopbackRelay.h"

namespace zun::web {
namespace {

// Runs the event loop until done() holds or ms pass; false on timeout.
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

int freePort() {
    QTcpServer probe;
    probe.listen(QHostAddress(QStringLiteral("127.0.0.1")), 0);
    return probe.serverPort();
}

// A browser over a real WebSocket, keeping the last view and what it was told.
struct SocketBrowser {
    explicit SocketBrowser(int port) {
        QObject::connect(&socket, &QWebSocket::textMessageReceived, [this](const QString& text) {
            const QJsonObject o = QJsonDocument::fromJson(text.toUtf8()).object();
            const QString t = o.value("t").toString();
            if (t == "view" || t == "delta") {
                view = applyFrame(view, o);
            } else if (t == "login") {
                token = o.value("token").toString();
            } else if (t == "resumed") {
                resumed = true;
            }
        });
        socket.open(QUrl(QStringLiteral("ws://127.0.0.1:%1/ws").arg(port)));
    }
    bool open() {
        return pumpUntil([this] { return socket.state() == QAbstractSocket::ConnectedState; },
                         10000);
    }
    void say(const QJsonObject& o) {
        socket.sendTextMessage(QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact)));
    }
    QJsonObject race() const { return view.value("race").toObject(); }
    QWebSocket socket;
    QJsonObject view;
    QString token;
    bool resumed = false;
};

class ServiceCrash : public WebServiceDb {
  protected:
    void TearDown() override {
        if (service_.state() != QProcess::NotRunning) {
            service_.kill();
            service_.waitForFinished(5000);
        }
        WebServiceDb::TearDown();
    }

    // Starts the service in home; false when it did not say where pupils go.
    bool start(const QString& home, int port) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("ZUN_HOME"), home);
        service_.setProcessEnvironment(env);
        service_.start(QStringLiteral(ZUN_WEB_PROGRAM),
                       {QStringLiteral("--port"), QString::number(port),
                        QStringLiteral("--address"), QStringLiteral("127.0.0.1")});
        QByteArray said;
        return pumpUntil(
                   [&] {
                       service_.waitForReadyRead(50);
                       said += service_.readAllStandardOutput();
                       return said.contains("siswa membuka") ||
                              service_.state() == QProcess::NotRunning;
                   },
                   15000) &&
               said.contains("siswa membuka");
    }

    // Types the right answer to the question shown once one is, and presses Enter.
    static void answerRight(SocketBrowser& b) {
        b.say({{"t", "enter"}, {"v", rightAnswer(b.race())}});
    }

    QProcess service_;
};

TEST_F(ServiceCrash, answersAcknowledgedBeforeAKillAreStoredExactlyOnceAfterTheRestart) {
    testing::LoopbackRelay relay(testing::testServer().port.toInt());
    ASSERT_GT(relay.port(), 0);
    const QString home = scratch->makeHomeThrough(relay.port());
    const int port = freePort();
    ASSERT_TRUE(start(home, port));

    SocketBrowser first(port);
    ASSERT_TRUE(first.open());
    first.say({{"t", "login"}, {"id", "budi"}, {"password", "rahasia"}});
    const auto questionShown = [&first] {
        return !first.race().value("Label1").toString().isEmpty() &&
               first.race().value("Text2Enabled").toBool();
    };
    ASSERT_TRUE(pumpUntil(questionShown, 15000));
    // Two answers stored while the database answers.
    for (int i = 1; i <= 2; ++i) {
        answerRight(first);
        ASSERT_TRUE(pumpUntil(
            [&] { return first.race().value("lbbenar").toString() == QString::number(i); }, 15000))
            << i;
        ASSERT_TRUE(pumpUntil(questionShown, 15000));
    }
    // The database stops answering: three more are taken (the page is told so once they are
    // in the journal), not stored.
    relay.pause();
    for (int taken = 3; taken <= 5; ++taken) {
        ASSERT_TRUE(pumpUntil(questionShown, 20000)) << taken;
        answerRight(first);
        ASSERT_TRUE(pumpUntil([&] { return first.race().value("taken").toInt() == taken; }, 20000))
            << taken;
    }
    // At most one of them may have slipped through before the relay held still.
    EXPECT_LT(answerRows("budi"), 4);

    // The service dies without a word; the database comes back; the service starts again.
    service_.kill();
    service_.waitForFinished(5000);
    relay.resume();
    ASSERT_TRUE(start(home, port));

    SocketBrowser again(port);
    ASSERT_TRUE(again.open());
    again.say({{"t", "resume"}, {"token", first.token}});
    ASSERT_TRUE(pumpUntil([&] { return again.resumed; }, 15000));
    ASSERT_TRUE(pumpUntil([&] { return again.race().value("lbbenar").toString() == "5"; }, 20000))
        << again.race().value("lbbenar").toString().toStdString();
    EXPECT_EQ(answerRows("budi"), 5);
    EXPECT_EQ(store::scalar(db(), QStringLiteral("select count(distinct answer_uid) from "
                                                 "t_det_race where id_peserta = 'budi'"))
                  .toInt(),
              5);
    EXPECT_EQ(statusOf("budi"), QStringLiteral("Race"));
}

}  // namespace
}  // namespace zun::web
