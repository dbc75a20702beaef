// The database server goes away in the middle of a race and comes back: the race screens and
// the administrator's session clock carry on, and no answer is lost or stored twice.
#include <gtest/gtest.h>

#include <QDir>
#include <algorithm>
#include <list>
#include <memory>

#include "TwoPupilRace.h"
#include "admin/AdminLogic.h"
#include "config/Connection.h"
#include "core/AppState.h"
#include "core/Clock.h"
#include "questions/Random.h"
#include "race/RaceLogic.h"
#include "store/RaceStore.h"
#include "store/Schema.h"
#include "store/Sql.h"
#include "support/FakeMessages.h"
#include "support/PrivateServer.h"

namespace zun {
namespace {

using testing::answerRight;
using testing::createTwoPupilRace;
using testing::FakeMessages;
using testing::PrivateServer;
using testing::Pupil;
using testing::pupilOf;

const QString kDatabase = QStringLiteral("zun_outage");
const QString& kRace = testing::kTwoPupilRace;

class ServerOutage : public ::testing::Test {
  protected:
    void SetUp() override {
        server = std::make_unique<PrivateServer>();
        if (!server->started()) {
            GTEST_SKIP() << "could not start a private server: " << server->why().toStdString();
        }
        store::createDatabaseIfMissing(server->settings(kDatabase));
        const QString adminHome = server->makeHome(kDatabase);
        adminConn = std::make_unique<config::Connection>(adminMessages, adminHome);
        adminConn->bukakoneksi();
        ASSERT_TRUE(adminConn->isConnected());
        createTwoPupilRace(adminConn->database());
        for (const QString& id : {QStringLiteral("ani"), QStringLiteral("budi")}) {
            openPupil(id, server->makeHome(kDatabase));
        }

        adminApp.role = Role::Server;
        adminApp.activeSessionId = kRace;
        adminApp.elapsedSeconds = 10;
        adminGateway = store::DbGateway::synchronous(*adminConn, clock);
        admin = std::make_unique<admin::AdminLogic>(admin::AdminDeps{
            adminMessages, clock, *adminGateway, adminApp, adminHome, [] { return 0.5; },
            [](const QString&, const QString&) { return QString(); },
            [](const QUrl&) { return true; }, QDir(adminHome).filePath("Laporan ZUN"),
            QDir(adminHome).filePath("Laporan ZUN"),
            [](const QString&, const QString&, std::function<void()>) {}});
        // Simulated time: the clock counts its ticks.
        admin->sessionClock().countTicks();
        admin->sessionClock().start(10);
        adminMessages.clear();
    }

    void openPupil(const QString& id, const QString& home) {
        testing::openPupil(pupils, id, home, clock);
    }

    // Simulated time in 100 ms steps, every timer at its interval: standings every step, the
    // 800 ms timers and the session clock's second when due. stopWhen ends early; returns the
    // simulated milliseconds run.
    int run(int ms, const std::function<bool()>& stopWhen = {}) {
        for (int t = 100; t <= ms; t += 100) {
            clock.advanceMs(100);
            nowMs += 100;
            for (Pupil& p : pupils) {
                p.logic->tickQuestion();
                p.logic->tickStandings();
                if (nowMs % 800 == 0) {
                    p.logic->tickCounts();
                    p.logic->tickRemainingTime();
                    p.logic->tickControl();
                    p.logic->tickPackage();
                }
            }
            if (nowMs % 1000 == 0) {
                admin->tickSessionClock();
            }
            if (stopWhen && stopWhen()) {
                return t;
            }
        }
        return ms;
    }

    int messagesShown() const {
        int n = static_cast<int>(adminMessages.shown.size());
        for (const Pupil& p : pupils) {
            n += static_cast<int>(p.messages.shown.size());
        }
        return n;
    }

    // One 800 ms round of the pupils' screens only (the session clock stands still).
    void cyclePupils(int rounds = 1) {
        for (int i = 0; i < rounds; ++i) {
            clock.advanceMs(800);
            for (Pupil& p : pupils) {
                p.logic->tickQuestion();
                p.logic->tickCounts();
                p.logic->tickRemainingTime();
                p.logic->tickControl();
                p.logic->tickPackage();
                p.logic->tickStandings();
            }
        }
    }

    Pupil& pupil(const QString& id) { return pupilOf(pupils, id); }

    int rowsOf(const QString& id) {
        return value("SELECT COUNT(*) FROM t_det_race WHERE id_peserta = ?", {id}).toInt();
    }

    QVariant value(const QString& sql, const QVariantList& args = {}) {
        return store::scalar(adminConn->database(), sql, args);
    }

    std::unique_ptr<PrivateServer> server;
    ManualClock clock;
    int64_t nowMs = 0;
    FakeMessages adminMessages;
    std::unique_ptr<config::Connection> adminConn;
    std::unique_ptr<store::DbGateway> adminGateway;
    AppState adminApp;
    std::unique_ptr<admin::AdminLogic> admin;
    std::list<Pupil> pupils;
};

TEST_F(ServerOutage, aRaceAndItsClockCarryOnWithinTwoSecondsOfTheServersReturnAndKeepEveryAnswer) {
    // Racing normally for a few seconds.
    for (int i = 0; i < 3; ++i) {
        for (Pupil& p : pupils) {
            answerRight(p);
        }
        run(1600);
    }
    for (Pupil& p : pupils) {
        ASSERT_EQ(p.logic->answersWaiting(), 0);
        ASSERT_FALSE(p.logic->state().connectionDown);
    }
    const int shownBefore = messagesShown();

    // The server goes away for ten seconds; the pupils keep answering.
    ASSERT_TRUE(server->stop()) << server->why().toStdString();
    for (int i = 0; i < 5; ++i) {
        for (Pupil& p : pupils) {
            answerRight(p);
        }
        run(2000);
    }
    const int elapsedBeforeReturn = adminApp.elapsedSeconds;
    for (Pupil& p : pupils) {
        SCOPED_TRACE(p.id.toStdString());
        EXPECT_TRUE(p.logic->state().connectionDown);  // the screen says so
        EXPECT_EQ(p.logic->answersWaiting(), 5);
        EXPECT_FALSE(p.logic->messageOpen());
    }
    // The connection state is on the screens; no box was raised, let alone stacked.
    EXPECT_EQ(messagesShown(), shownBefore);

    // The server returns: within two simulated seconds every screen is connected again with
    // nothing waiting, and the session clock has written its current count.
    ASSERT_TRUE(server->start()) << server->why().toStdString();
    config::Connection check(adminMessages, server->makeHome(kDatabase));
    check.bukakoneksi();
    ASSERT_TRUE(check.isConnected());
    auto storedWkt = [&] {
        return store::scalar(check.database(), "SELECT wkt FROM t_penyisihan WHERE id_race_det = ?",
                             {kRace})
            .toInt();
    };
    auto recovered = [&] {
        for (const Pupil& p : pupils) {
            if (p.logic->state().connectionDown || p.logic->answersWaiting() > 0) {
                return false;
            }
        }
        return storedWkt() == adminApp.elapsedSeconds;
    };
    const int took = run(3000, recovered);
    EXPECT_TRUE(recovered());
    EXPECT_LE(took, 2000) << "simulated milliseconds until the race carried on";
    EXPECT_GT(adminApp.elapsedSeconds, elapsedBeforeReturn);
    EXPECT_EQ(messagesShown(), shownBefore);

    // Every answer, before, during and after the break, stored exactly once and counted.
    for (Pupil& p : pupils) {
        answerRight(p);
    }
    run(1600);
    for (Pupil& p : pupils) {
        SCOPED_TRACE(p.id.toStdString());
        const QSqlDatabase db = check.database();
        EXPECT_EQ(p.given, 9);
        EXPECT_EQ(store::scalar(db, "SELECT COUNT(*) FROM t_det_race WHERE id_peserta = ?", {p.id})
                      .toInt(),
                  p.given);
        EXPECT_EQ(store::scalar(db,
                                "SELECT COUNT(DISTINCT answer_uid) FROM t_det_race "
                                "WHERE id_peserta = ?",
                                {p.id})
                      .toInt(),
                  p.given);
        const auto record = store::raceRecord(db, kRace, p.id);
        ASSERT_TRUE(record.has_value());
        EXPECT_EQ(record->totalsoal, p.given);
        EXPECT_EQ(record->skor, 2 * p.given);
        EXPECT_EQ(p.logic->state().correctText, QString::number(p.given));
        // The other pupil's car stands at its new score on this screen.
        bool seesOther = false;
        const QStringList lines = race::standingsTexts(p.logic->state().standings);
        for (const QString& line : lines) {
            seesOther |= line.endsWith(QStringLiteral(":%1").arg(2 * p.given)) &&
                         !line.contains(p.id.toUpper());
        }
        EXPECT_TRUE(seesOther) << lines.join(" | ").toStdString();
    }
    // The race screens follow the clock again.
    for (Pupil& p : pupils) {
        EXPECT_GE(p.logic->session().elapsedSeconds, adminApp.elapsedSeconds - 1);
    }
}

TEST_F(ServerOutage, aClientKilledDuringAnOutageStoresItsJournaledAnswersOnceWhenStartedAgain) {
    Pupil& ani = pupil("ani");
    answerRight(ani);
    answerRight(ani);
    ASSERT_EQ(rowsOf("ani"), 2);

    ASSERT_TRUE(server->stop()) << server->why().toStdString();
    for (int i = 0; i < 3; ++i) {
        answerRight(ani);
    }
    EXPECT_EQ(ani.logic->answersWaiting(), 3);

    // Killed: the screen, its journal and its connection go without any closing.
    const QString home = ani.home;
    ani.logic.reset();
    ani.journal.reset();
    ani.conn.reset();
    pupils.remove_if([](const Pupil& p) { return p.id == "ani"; });

    // The server comes back and the program is started again on the same machine, twice.
    ASSERT_TRUE(server->start()) << server->why().toStdString();
    adminConn->reopenQuietly();
    for (int start = 0; start < 2; ++start) {
        openPupil("ani", home);
        Pupil& again = pupil("ani");
        EXPECT_EQ(again.logic->answersWaiting(), 0);
        EXPECT_EQ(rowsOf("ani"), 5);
        again.logic->close();
        again.logic.reset();
        pupils.remove_if([](const Pupil& p) { return p.id == "ani"; });
    }
    EXPECT_EQ(
        value("SELECT COUNT(DISTINCT answer_uid) FROM t_det_race WHERE id_peserta = 'ani'").toInt(),
        5);
    EXPECT_EQ(value("SELECT skor FROM t_race WHERE id_peserta = 'ani'").toInt(), 10);
    // The answers sent from the journal carry their kind like any other.
    EXPECT_EQ(value("SELECT COUNT(*) FROM t_det_race WHERE id_peserta = 'ani' AND "
                    "(jenis IS NULL OR kd_model IS NULL)")
                  .toInt(),
              0);
    // And are counted once in the record's counts per kind, however often they were sent.
    EXPECT_EQ(value("SELECT CONCAT(SUM(soal), '/', SUM(benar)) FROM t_det_race_jumlah WHERE "
                    "id_peserta = 'ani'")
                  .toString(),
              "5/5");
}

TEST_F(ServerOutage, answersTypedAfterThePupilsTimeRanOutDuringAnOutageAreStoredButNotCounted) {
    // Five seconds are left; the screens have read that.
    store::execute(adminConn->database(), "UPDATE t_penyisihan SET wkt = 595, sisawkt = 5");
    cyclePupils();
    Pupil& ani = pupil("ani");
    answerRight(ani);  // in time
    cyclePupils();
    ASSERT_EQ(ani.logic->state().correctText, "1");

    // The server goes away; the screen cannot learn that the time ran out and keeps taking
    // answers, twenty seconds later.
    ASSERT_TRUE(server->stop()) << server->why().toStdString();
    clock.advanceMs(20000);
    answerRight(ani);
    answerRight(ani);
    EXPECT_EQ(ani.logic->answersWaiting(), 2);

    // Back, with the session at its end (as the teacher's clock left it).
    ASSERT_TRUE(server->start()) << server->why().toStdString();
    adminConn->reopenQuietly();
    store::execute(adminConn->database(), "UPDATE t_penyisihan SET wkt = 600, sisawkt = 0");
    cyclePupils(4);

    EXPECT_EQ(ani.logic->answersWaiting(), 0);
    EXPECT_EQ(rowsOf("ani"), 3);  // every answer is kept
    EXPECT_EQ(value("SELECT COUNT(*) FROM t_det_race WHERE id_peserta = 'ani' AND given_wkt > 600 "
                    "AND stored_at IS NOT NULL")
                  .toInt(),
              2);
    const auto record = store::raceRecord(adminConn->database(), kRace, "ani");
    ASSERT_TRUE(record.has_value());
    EXPECT_EQ(record->skor, 2);  // only the answer given in time counts
    EXPECT_EQ(record->totalsoal, 1);
    EXPECT_EQ(record->keterangan, "Game Over");
    EXPECT_EQ(ani.logic->state().correctText, "1");
    EXPECT_EQ(ani.logic->state().phase, race::RacePhase::TimeUp);
}

}  // namespace
}  // namespace zun
