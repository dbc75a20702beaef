// A race whose standings come from a read replica on loopback: two real servers, a primary
// with a binary log and a replica following it. The standings are read on the replica, every
// write lands on the primary, and the race carries on unnoticed when the replica falls
// behind or stops.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <algorithm>
#include <iostream>
#include <list>
#include <memory>

#include "TwoPupilRace.h"
#include "config/Connection.h"
#include "config/Ini.h"
#include "core/AppState.h"
#include "core/Clock.h"
#include "questions/Random.h"
#include "race/ClassViewLogic.h"
#include "race/RaceLogic.h"
#include "store/Schema.h"
#include "store/Sql.h"
#include "support/FakeMessages.h"
#include "support/LoopbackRelay.h"
#include "support/PrivateServer.h"

namespace zun {
namespace {

using testing::answerRight;
using testing::createTwoPupilRace;
using testing::FakeMessages;
using testing::PrivateServer;
using testing::Pupil;
using testing::pupilOf;

const QString kDatabase = QStringLiteral("zun_replica");
const QString& kRace = testing::kTwoPupilRace;
// Written on the replica alone: a standings line carrying it was read there.
const QString kReplicaName = QStringLiteral("ANI (replika)");
// A replica serves a second after it is shown fresh; a check that misses its deadline costs a
// retry of 5 s, a second one 10 s more.
constexpr int kServesWithinMs = 20000;

class Replica : public ::testing::Test {
  protected:
    void SetUp() override {
        primary = std::make_unique<PrivateServer>(PrivateServer::Role::Primary);
        if (!primary->started()) {
            GTEST_SKIP() << "could not start a private server: " << primary->why().toStdString();
        }
        store::createDatabaseIfMissing(primary->settings(kDatabase));
        adminConn =
            std::make_unique<config::Connection>(adminMessages, primary->makeHome(kDatabase));
        adminConn->bukakoneksi();
        ASSERT_TRUE(adminConn->isConnected());
        createTwoPupilRace(adminConn->database());

        // The replica starts from a copy of what the primary holds by now.
        replica = std::make_unique<PrivateServer>(PrivateServer::ReplicaOf{*primary});
        ASSERT_TRUE(replica->started()) << replica->why().toStdString();
        replicaAdmin =
            std::make_unique<config::Connection>(adminMessages, replica->makeHome(kDatabase));
        replicaAdmin->bukakoneksi();
        ASSERT_TRUE(replicaAdmin->isConnected());
        store::execute(replicaAdmin->database(),
                       "UPDATE t_peserta SET nama = ? WHERE id_peserta = 'ani'", {kReplicaName});

        beforePupils();
        for (const QString& id : {QStringLiteral("ani"), QStringLiteral("budi")}) {
            openPupil(id);
        }
    }

    // Where the screens reach the replica: the replica itself unless a test puts something
    // between them.
    virtual void beforePupils() {}
    int replicaPortForScreens = 0;

    // A home whose config.ini names the primary and, as "Replika", the replica.
    QString homeWithReplica() {
        const QString home = primary->makeHome(kDatabase);
        const int port = replicaPortForScreens ? replicaPortForScreens : replica->port();
        config::tulisini("Koneksi", "Replika", QStringLiteral("127.0.0.1:%1").arg(port),
                         config::configIniPath(home));
        return home;
    }

    void openPupil(const QString& id) { testing::openPupil(pupils, id, homeWithReplica(), clock); }

    // Simulated time in 100 ms steps with every timer at its interval; each pupil answers
    // right every 1600 ms.
    void run(int ms) {
        for (int t = 0; t < ms; t += 100) {
            clock.advanceMs(100);
            nowMs += 100;
            for (Pupil& p : pupils) {
                if (nowMs % 1600 == 0) {
                    answerRight(p);
                }
                p.logic->tickQuestion();
                p.logic->tickStandings();
                if (nowMs % 800 == 0) {
                    p.logic->tickCounts();
                    p.logic->tickRemainingTime();
                    p.logic->tickControl();
                    p.logic->tickPackage();
                }
            }
        }
    }

    // Runs until ani reaches budi's screen from the replica, at most `limitMs` of simulated
    // time. The replica's deadlines are of real time: on a busy machine one check can miss
    // them, and the screens then wait out a retry before they try the replica again.
    bool runUntilReplicaServes(int limitMs) {
        for (int t = 0; t < limitMs; t += 1000) {
            run(1000);
            if (aniOnBudisScreen().contains(kReplicaName)) {
                return true;
            }
        }
        return false;
    }

    Pupil& pupil(const QString& id) { return pupilOf(pupils, id); }

    // The standings line of ani as budi's screen shows it, "" when there is none.
    QString aniOnBudisScreen() {
        for (const QString& line : race::standingsTexts(pupil("budi").logic->state().standings)) {
            if (line.contains(QStringLiteral("ANI"))) {
                return line;
            }
        }
        return {};
    }

    int primaryInt(const QString& sql) {
        return store::scalar(adminConn->database(), sql, {kRace}).toInt();
    }

    // Every pupil answered, nothing waits, nothing was said: the race went on unnoticed.
    void expectRacingUnnoticed() {
        for (Pupil& p : pupils) {
            SCOPED_TRACE(p.id.toStdString());
            EXPECT_FALSE(p.logic->state().connectionDown);
            EXPECT_EQ(p.logic->answersWaiting(), 0);
            EXPECT_TRUE(p.messages.shown.empty());
        }
        int given = 0;
        for (const Pupil& p : pupils) {
            given += p.given;
        }
        EXPECT_EQ(primaryInt("SELECT COUNT(*) FROM t_det_race WHERE id_race_det = ?"), given);
    }

    std::unique_ptr<PrivateServer> primary;
    std::unique_ptr<PrivateServer> replica;
    ManualClock clock;
    int64_t nowMs = 0;
    FakeMessages adminMessages;
    std::unique_ptr<config::Connection> adminConn;
    std::unique_ptr<config::Connection> replicaAdmin;
    std::list<Pupil> pupils;
};

TEST_F(Replica, standingsComeFromTheReplicaWritesGoToThePrimaryAndARaceOutlivesTheReplica) {
    // A pupil's machine reads the replica through the pupils' account: the first copy gave
    // that account its rights on the race database there, as on the primary.
    {
        config::Connection onReplica(adminMessages, replica->makeHome(kDatabase));
        onReplica.useAccount(config::DbAccount::Pupils);
        onReplica.bukakoneksi();
        ASSERT_TRUE(onReplica.isConnected());
        EXPECT_EQ(store::scalar(onReplica.database(),
                                "SELECT COUNT(*) FROM v_race WHERE id_race_det = ?", {kRace})
                      .toInt(),
                  2);
    }
    // Racing: the standings are the replica's (its own name of ani), the answers and scores
    // are written on the primary and reach the replica from there.
    EXPECT_TRUE(runUntilReplicaServes(kServesWithinMs)) << aniOnBudisScreen().toStdString();
    EXPECT_TRUE(aniOnBudisScreen().startsWith(QStringLiteral("Urutan-")));
    expectRacingUnnoticed();
    EXPECT_EQ(
        store::scalar(adminConn->database(), "SELECT nama FROM t_peserta WHERE id_peserta = 'ani'")
            .toString(),
        "ANI");
    const int primaryScore =
        primaryInt("SELECT skor FROM t_race WHERE id_race_det = ? AND id_peserta = 'ani'");
    EXPECT_GT(primaryScore, 0);

    // The class view reads there too.
    {
        FakeMessages viewMessages;
        config::Connection viewConn(viewMessages, homeWithReplica());
        viewConn.bukakoneksi();
        race::ClassViewLogic view(
            store::DbGateway::synchronous(viewConn, clock, race::ClassViewLogic::kReopen), clock,
            kRace);
        view.tickSession();  // on the primary until the replica has shown it is fresh
        clock.advanceMs(1100);
        view.tickSession();
        view.tickStandings();
        const auto& lines = view.state().lines;
        EXPECT_TRUE(std::any_of(lines.begin(), lines.end(),
                                [](const race::ClassLine& l) { return l.nama == kReplicaName; }));
    }

    // Replication stops: once the replica is more than a second behind the primary, the
    // standings come from the primary, which knows ani by the primary's name.
    store::execute(replicaAdmin->database(), "STOP SLAVE");
    run(6000);
    EXPECT_TRUE(aniOnBudisScreen().startsWith(QStringLiteral("Urutan-")));
    EXPECT_FALSE(aniOnBudisScreen().contains(kReplicaName)) << aniOnBudisScreen().toStdString();
    const int scoreNow =
        primaryInt("SELECT skor FROM t_race WHERE id_race_det = ? AND id_peserta = 'ani'");
    EXPECT_GT(scoreNow, primaryScore);
    expectRacingUnnoticed();

    // It catches up and serves again.
    store::execute(replicaAdmin->database(), "START SLAVE");
    EXPECT_TRUE(runUntilReplicaServes(kServesWithinMs)) << aniOnBudisScreen().toStdString();

    // The replica's server stops: the race goes on, on the primary, and nobody is told.
    replicaAdmin.reset();
    ASSERT_TRUE(replica->stop());
    run(6000);
    run(100);  // a standings tick after the last score written
    expectRacingUnnoticed();
    EXPECT_FALSE(aniOnBudisScreen().contains(kReplicaName));
    const int finalScore =
        primaryInt("SELECT skor FROM t_race WHERE id_race_det = ? AND id_peserta = 'ani'");
    EXPECT_TRUE(aniOnBudisScreen().endsWith(QLatin1Char(':') + QString::number(finalScore)))
        << aniOnBudisScreen().toStdString() << " / " << finalScore;
}

// The replica reached through a relay that can go silent.
class ReplicaBehindRelay : public Replica {
  protected:
    void beforePupils() override {
        relay = std::make_unique<testing::LoopbackRelay>(replica->port());
        ASSERT_NE(relay->port(), 0);
        replicaPortForScreens = relay->port();
    }
    void TearDown() override { relay.reset(); }

    std::unique_ptr<testing::LoopbackRelay> relay;
};

TEST_F(ReplicaBehindRelay, aReplicaThatGoesSilentIsLeftForThePrimaryAndTheRaceGoesOnUnnoticed) {
    ASSERT_TRUE(runUntilReplicaServes(kServesWithinMs)) << aniOnBudisScreen().toStdString();

    // No byte passes any more, and no connection ends: only the screens' deadlines notice.
    relay->pause();
    QElapsedTimer wall;
    wall.start();
    run(6000);
    run(100);
    expectRacingUnnoticed();
    EXPECT_FALSE(aniOnBudisScreen().contains(kReplicaName)) << aniOnBudisScreen().toStdString();
    const int finalScore =
        primaryInt("SELECT skor FROM t_race WHERE id_race_det = ? AND id_peserta = 'ani'");
    EXPECT_TRUE(aniOnBudisScreen().endsWith(QLatin1Char(':') + QString::number(finalScore)))
        << aniOnBudisScreen().toStdString() << " / " << finalScore;
    // For the reader of the log, not a target: how long the silent replica held the screens.
    std::cout << "61 simulated ticks with a silent replica took " << wall.elapsed()
              << " ms of wall time\n";
}

}  // namespace
}  // namespace zun
