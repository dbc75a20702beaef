#pragma once

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <functional>
#include <list>
#include <map>
#include <memory>

#include "config/Connection.h"
#include "config/Ini.h"
#include "core/Clock.h"
#include "store/DbGateway.h"
#include "store/Participants.h"
#include "store/Sql.h"
#include "store/ViewerAccount.h"
#include "support/LoginFixture.h"
#include "web/RaceService.h"
#include "web/ViewFrames.h"

namespace zun::web {

// A browser as the service sees it: what it was sent, whether it was closed.
class FakeBrowser final : public BrowserLink {
  public:
    explicit FakeBrowser(QString address = QStringLiteral("127.0.0.1"))
        : address_(std::move(address)) {}
    void send(const QByteArray& message) override {
        raw.push_back(message);
        received.push_back(QJsonDocument::fromJson(message).object());
        const QString t = received.back().value(QStringLiteral("t")).toString();
        if (t == QStringLiteral("view") || t == QStringLiteral("delta")) {
            // As the page does: every frame must follow the state before it.
            state = applyFrame(state, received.back());
            EXPECT_FALSE(state.isEmpty()) << message.toStdString();
            if (onFrame) {
                onFrame(received.back());
            }
        }
    }
    void close() override { closed = true; }
    QString address() const override { return address_; }

    // The last message of kind t, or an empty object.
    QJsonObject last(const QString& t) const {
        for (auto it = received.rbegin(); it != received.rend(); ++it) {
            if (it->value(QStringLiteral("t")).toString() == t) {
                return *it;
            }
        }
        return {};
    }
    QStringList messageTexts() const {
        QStringList texts;
        for (const QJsonObject& o : received) {
            if (o.value(QStringLiteral("t")).toString() == QStringLiteral("message")) {
                texts << o.value(QStringLiteral("text")).toString();
            }
        }
        return texts;
    }
    QJsonObject race() const { return state.value("race").toObject(); }
    QString screen() const { return state.value(QStringLiteral("screen")).toString(); }

    std::vector<QByteArray> raw;
    std::vector<QJsonObject> received;
    QJsonObject state;  // the screen as the page shows it: the frames applied in turn
    // Called with each frame once it was applied (while the service sends it).
    std::function<void(const QJsonObject&)> onFrame;
    bool closed = false;

  private:
    QString address_;
};

// A viewer account of the scratch database's own (tests run side by side on one server), with
// a random password written into the home's config.ini as the server's set-up writes it;
// dropped again at the end.
inline QString makeViewerAccount(const QSqlDatabase& root, const QString& databaseName,
                                 const QString& home) {
    const QString user = QStringLiteral("zv_") + databaseName.mid(3);
    const QString password = store::newViewerPassword();
    store::installViewerAccount(root, databaseName, user, password, false);
    const QString ini = config::configIniPath(home);
    const QString web = QString::fromLatin1(config::kWebSection);
    config::tulisini(web, QString::fromLatin1(config::kKeyViewerUser), user, ini);
    config::tulisini(web, QString::fromLatin1(config::kKeyViewerPassword), password, ini);
    return user;
}

// The scratch database of the login tests ("budi", password "rahasia", session G-0001 running
// since 09:00:00, 10 minutes) with a second pupil "citra" ("rahasia2"), both enrolled, and a
// race service whose pupils each reach it over their own account through a synchronous
// gateway, on a hand-set clock.
class WebServiceDb : public testing::LoginDb {
  protected:
    void SetUp() override {
        LoginDb::SetUp();
        if (IsSkipped()) {
            return;
        }
        store::insertParticipant(db(),
                                 {QStringLiteral("citra"), QStringLiteral("Citra Lestari"),
                                  QStringLiteral("5A"), 4, QStringLiteral("SD")},
                                 QStringLiteral("rahasia2"));
        enrol(QStringLiteral("budi"));
        enrol(QStringLiteral("citra"));
        store::execute(db(), QStringLiteral("update t_penyisihan set max_salah = 5, "
                                            "max_bypass = 3, mode_jawab = '', kendali = ''"));
        PupilSession::Environment env;
        env.home = scratch->home();
        env.journalDir = journals.path();
        env.clock = &clock;
        env.decimalSeparator = '.';
        env.gateway = [this](const QString& id, const QString& password) {
            // Not opened here: the login opens it once, so each wrong password counts once
            // against the server's limit, as in the service.
            auto c = std::make_unique<config::Connection>(messages, scratch->home());
            c->useAccount(config::DbAccount::Pupils, config::PupilLogin{id, password});
            ownConnection[id] = c.get();
            pupilConns.push_back(std::move(c));
            return store::DbGateway::synchronous(*pupilConns.back(), clock);
        };
        viewerUser = makeViewerAccount(db(), scratch->settings().databaseName, scratch->home());
        env.viewerGateway = [this] {
            auto c = std::make_unique<config::Connection>(messages, scratch->home());
            c->useAccount(config::DbAccount::Viewer);
            pupilConns.push_back(std::move(c));
            return store::DbGateway::synchronous(*pupilConns.back(), clock);
        };
        service = std::make_unique<RaceService>(env);
    }

    void TearDown() override {
        service.reset();  // the pupils' screens go before their connections
        pupilConns.clear();
        if (!viewerUser.isEmpty()) {
            store::dropViewerAccount(db(), viewerUser);
        }
        LoginDb::TearDown();
    }

    FakeBrowser& browser(const QString& address = QStringLiteral("127.0.0.1")) {
        browsers.push_back(std::make_unique<FakeBrowser>(address));
        service->connected(browsers.back().get());
        return *browsers.back();
    }

    void say(FakeBrowser& b, const QByteArray& message) { service->received(&b, message); }

    void login(FakeBrowser& b, const QString& id, const QString& password) {
        say(b, QJsonDocument(QJsonObject{{"t", "login"}, {"id", id}, {"password", password}})
                   .toJson(QJsonDocument::Compact));
    }

    // Runs the service for ms of simulated time in steps of 10 ms, the clock with it.
    void run(int ms) {
        for (int t = 0; t < ms; t += 10) {
            nowMs += 10;
            clock.advanceMs(10);
            service->advance(nowMs);
        }
    }

    // The right answer to the question the browser shows (whole numbers).
    static QString rightAnswer(const QJsonObject& race) {
        const long a = race.value("Label1").toString().toLong();
        const long b = race.value("Label3").toString().toLong();
        const QString op = race.value("Label2").toString();
        return QString::number(op == "+" ? a + b : op == "-" ? a - b : a * b);
    }

    // Waits for a question, then types an answer right or wrong and presses Enter.
    void answer(FakeBrowser& b, bool right) {
        run(200);
        const QString answer =
            right ? rightAnswer(b.race()) : rightAnswer(b.race()) + QStringLiteral("7");
        say(b, "{\"t\":\"enter\",\"v\":\"" + answer.toUtf8() + "\"}");
        run(200);
    }

    int answerRows(const QString& id) {
        return store::scalar(db(),
                             QStringLiteral("select count(*) from t_det_race where id_peserta = ?"),
                             {id})
            .toInt();
    }

    ManualClock clock{QDateTime(QDate(2026, 1, 5), QTime(9, 0, 10))};
    int64_t nowMs = 0;
    QTemporaryDir journals;
    std::list<std::unique_ptr<config::Connection>> pupilConns;
    std::list<std::unique_ptr<FakeBrowser>> browsers;
    std::unique_ptr<RaceService> service;
    QString viewerUser;
    std::map<QString, config::Connection*> ownConnection;  // the last one of each pupil's id
};

}  // namespace zun::web
