// A silent network drop between the teacher's machine and the database server (a relay on
// loopback that stops passing anything on): the administrator's screen, on the program's
// threaded gateway, keeps answering at once (its session clock ticks, the results refresh)
// and catches up with the database once the network is back.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <thread>

#include "admin/AdminLogic.h"
#include "store/DbGateway.h"
#include "support/LoopbackRelay.h"
#include "support/RaceFixture.h"

namespace zun {
namespace {

constexpr int kDropMs = 40000;
// Far below the driver's deadlines: a call that waited on the network would take seconds.
constexpr qint64 kPromptMs = 300;

class TeacherScreenDrop : public testing::RaceDb {
  protected:
    void SetUp() override {
        RaceDb::SetUp();
        if (IsSkipped()) {
            return;
        }
        enrol("ani", "Ani");
        enrol("budi", "Budi");
        relay = std::make_unique<testing::LoopbackRelay>(scratch->settings().port.toInt());
        ASSERT_NE(relay->port(), 0);
        home = scratch->makeHomeThrough(relay->port());
        gateway = store::DbGateway::threaded(home);
        app.role = Role::Server;
        app.loggedUserId = "guru";
        app.activeSessionId = "G-0001";
        const QString reports = QDir(home).filePath("Laporan ZUN");
        logic = std::make_unique<admin::AdminLogic>(admin::AdminDeps{messages,
                                                                     clock,
                                                                     *gateway,
                                                                     app,
                                                                     home,
                                                                     [] { return 0.5; },
                                                                     {},
                                                                     {},
                                                                     reports,
                                                                     reports,
                                                                     {}});
    }

    void TearDown() override {
        logic.reset();
        gateway.reset();
        relay.reset();
        RaceDb::TearDown();
    }

    // One second of the screen's timers as its event loop runs them (the session clock and
    // the watched results); the longest call.
    qint64 second() {
        qint64 slowest = 0;
        const auto timed = [&](const std::function<void()>& call) {
            QElapsedTimer t;
            t.start();
            call();
            slowest = std::max(slowest, t.elapsed());
        };
        timed([] { QCoreApplication::processEvents(); });
        timed([&] { logic->tickSessionClock(); });
        timed([&] { logic->tickGroupWatch(); });
        return slowest;
    }

    // Real time passes (the relay and the server are real processes); the screen's clock
    // follows it.
    void pass(int ms) {
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
        clock.advanceMs(ms);
    }

    int storedCount() {
        return store::scalar(db(), "SELECT wkt FROM t_penyisihan WHERE id_race_det = 'G-0001'")
            .toInt();
    }

    std::unique_ptr<testing::LoopbackRelay> relay;
    QString home;
    std::unique_ptr<store::DbGateway> gateway;
    AppState app;
    std::unique_ptr<admin::AdminLogic> logic;
};

TEST_F(TeacherScreenDrop, theClockAndTheResultsAnswerAtOnceThroughADropAndCatchUpAfterIt) {
    // Racing normally until the clock has written the session row and the results are in.
    logic->sessionClock().start(10);
    QElapsedTimer warm;
    warm.start();
    while ((storedCount() <= 10 || logic->results().rows().size() != 2) && warm.elapsed() < 15000) {
        second();
        pass(500);
    }
    ASSERT_EQ(logic->results().rows().size(), 2);
    ASSERT_FALSE(logic->sessionClock().connectionLost());
    const int countBefore = storedCount();
    ASSERT_GE(countBefore, 11) << "the clock writes the session row";

    relay->pause();
    // A pupil enrolled meanwhile by another way: the screen can only learn of it afterwards.
    enrol("citra", "Citra");
    const QString titleBefore = logic->state().title;
    QElapsedTimer drop;
    drop.start();
    qint64 slowest = 0;
    int mostPending = 0;
    while (drop.elapsed() < kDropMs) {
        slowest = std::max(slowest, second());
        mostPending = std::max(mostPending, gateway->pending());
        pass(1000);
    }
    EXPECT_LT(slowest, kPromptMs) << "milliseconds the screen's thread waited";
    EXPECT_TRUE(logic->sessionClock().connectionLost()) << "the clock knows it is offline";
    EXPECT_NE(logic->state().title, titleBefore) << "the clock counts on through the drop";
    EXPECT_EQ(logic->results().rows().size(), 2) << "the grid keeps the last rows";
    // A refresh on its way is not asked again, nor are the clock's reads heaped up.
    EXPECT_LE(mostPending, 3);
    EXPECT_TRUE(messages.shown.empty()) << messages.last().text.toStdString();

    relay->resume();
    QElapsedTimer back;
    back.start();
    while ((logic->results().rows().size() != 3 || logic->sessionClock().connectionLost() ||
            storedCount() < countBefore + kDropMs / 1000) &&
           back.elapsed() < 30000) {
        second();
        pass(500);
    }
    EXPECT_EQ(logic->results().rows().size(), 3) << "the results caught up";
    EXPECT_FALSE(logic->sessionClock().connectionLost());
    // The stored count follows the server's time since the start, the drop included.
    EXPECT_GE(storedCount(), countBefore + kDropMs / 1000);
    EXPECT_LE(std::abs(storedCount() - app.elapsedSeconds), 2);
    EXPECT_TRUE(messages.shown.empty()) << messages.last().text.toStdString();
}

}  // namespace
}  // namespace zun
