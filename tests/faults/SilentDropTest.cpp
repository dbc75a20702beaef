// A silent network drop between a pupil's machine and the database server (a relay on
// loopback that stops passing anything on, without refusing or closing): the race screen
// keeps answering at once and taking answers, and every answer reaches the database once.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QUuid>
#include <thread>

#include "entry/WaitingRoom.h"
#include "store/DbGateway.h"
#include "support/LoopbackRelay.h"
#include "support/RaceFixture.h"

namespace zun {
namespace {

constexpr int kDropMs = 40000;
// Far below the driver's deadlines: a tick that waited on the network would take seconds.
constexpr qint64 kPromptMs = 300;

class SilentDrop : public testing::RaceDb {
  protected:
    void SetUp() override {
        RaceDb::SetUp();
        if (IsSkipped()) {
            return;
        }
        enrol("ani", "Ani");
        relay = std::make_unique<testing::LoopbackRelay>(scratch->settings().port.toInt());
        ASSERT_NE(relay->port(), 0);
        home = scratch->makeHomeThrough(relay->port());
        gateway = store::DbGateway::threaded(home);
        journal = std::make_unique<store::AnswerJournal>(journalDir.filePath("relay.journal"));
        testing::joinRace(app, "ani", "Ani");
        logic = std::make_unique<race::RaceLogic>(
            race::RaceDeps{*gateway, app, messages, clock, random, '.', *journal});
    }

    void TearDown() override {
        logic.reset();
        gateway.reset();
        relay.reset();
        RaceDb::TearDown();
    }

    // One round of every timer as the screen's event loop runs them; the longest call.
    qint64 round() {
        QCoreApplication::processEvents();
        qint64 slowest = 0;
        const auto timed = [&](void (race::RaceLogic::*tick)()) {
            QElapsedTimer t;
            t.start();
            (logic.get()->*tick)();
            slowest = std::max(slowest, t.elapsed());
        };
        timed(&race::RaceLogic::tickQuestion);
        timed(&race::RaceLogic::tickCounts);
        timed(&race::RaceLogic::tickRemainingTime);
        timed(&race::RaceLogic::tickControl);
        timed(&race::RaceLogic::tickPackage);
        timed(&race::RaceLogic::tickStandings);
        return slowest;
    }

    // Types the right answer to the question on display; how long the key press took.
    qint64 answerRight() {
        logic->tickQuestion();
        logic->setAnswerText(QString::number(testing::expected(*logic)));
        QElapsedTimer t;
        t.start();
        logic->answerKeyDown(race::kKeyEnter);
        const qint64 took = t.elapsed();
        logic->tickQuestion();
        ++given;
        return took;
    }

    // Real time passes (the relay and the server are real processes); the screen's clock
    // follows it.
    void pass(int ms) {
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
        clock.advanceMs(ms);
    }

    std::unique_ptr<testing::LoopbackRelay> relay;
    QString home;
    std::unique_ptr<store::DbGateway> gateway;
    std::unique_ptr<store::AnswerJournal> journal;
    AppState app;
    std::unique_ptr<race::RaceLogic> logic;
    int given = 0;
};

TEST_F(SilentDrop, fortySecondsOfSilenceNeitherFreezeTheScreenNorLoseOrDoubleAnAnswer) {
    logic->load();
    ASSERT_TRUE(gateway->waitIdle(10000));
    ASSERT_TRUE(logic->state().timers.counts) << "loaded";
    for (int i = 0; i < 3; ++i) {
        answerRight();
        round();
        pass(200);
    }
    ASSERT_TRUE(gateway->waitIdle(10000));
    round();
    ASSERT_EQ(logic->answersWaiting(), 0);

    relay->pause();
    QElapsedTimer drop;
    drop.start();
    qint64 slowest = 0;
    int sinceAnswer = 0;
    while (drop.elapsed() < kDropMs) {
        slowest = std::max(slowest, round());
        // One answer every two seconds: the race goes on past the drop (60 points finish).
        if ((sinceAnswer += 100) >= 2000) {
            sinceAnswer = 0;
            slowest = std::max(slowest, answerRight());
        }
        pass(100);
    }
    EXPECT_LT(slowest, kPromptMs) << "milliseconds the screen's thread waited";
    EXPECT_TRUE(logic->state().connectionDown) << "the screen shows it is offline";
    EXPECT_GE(logic->answersWaiting(), 17) << "answers taken during the drop wait in the journal";
    EXPECT_TRUE(messages.shown.empty()) << messages.last().text.toStdString();

    relay->resume();
    QElapsedTimer back;
    back.start();
    while ((logic->answersWaiting() > 0 || logic->state().connectionDown) &&
           back.elapsed() < 30000) {
        round();
        pass(100);
    }
    EXPECT_EQ(logic->answersWaiting(), 0);
    EXPECT_FALSE(logic->state().connectionDown);
    EXPECT_EQ(
        store::scalar(db(), "SELECT COUNT(*) FROM t_det_race WHERE id_peserta = 'ani'").toInt(),
        given);
    EXPECT_EQ(store::scalar(db(), "SELECT COUNT(DISTINCT answer_uid) FROM t_det_race").toInt(),
              given);
    EXPECT_TRUE(messages.shown.empty()) << messages.last().text.toStdString();
}

TEST_F(SilentDrop, theWaitingRoomAnswersAtOnceThroughADropAndStartsTheRaceAfterIt) {
    setSession("wkt = -8, hit_mundur = 'yes'");
    entry::WaitingRoom room({messages, *gateway, app, clock});
    const auto poll = [&] {
        QCoreApplication::processEvents();
        QElapsedTimer t;
        t.start();
        const entry::Route route = room.tickPoll();
        return std::make_pair(route, t.elapsed());
    };
    poll();
    ASSERT_TRUE(gateway->waitIdle(10000));
    poll();
    EXPECT_EQ(room.state().timeToStart, QStringLiteral("00:00:08"));

    relay->pause();
    QElapsedTimer drop;
    drop.start();
    qint64 slowest = 0;
    while (drop.elapsed() < 8000) {
        const auto [route, took] = poll();
        EXPECT_EQ(route, entry::Route::None);
        slowest = std::max(slowest, took);
        pass(100);
    }
    EXPECT_LT(slowest, kPromptMs) << "milliseconds the waiting room's thread waited";

    // The race started during the drop: the room goes on to it once the server answers.
    setSession("wkt = 3");
    relay->resume();
    QElapsedTimer back;
    back.start();
    entry::Route route = entry::Route::None;
    while (route == entry::Route::None && back.elapsed() < 20000) {
        route = poll().first;
        pass(100);
    }
    EXPECT_EQ(route, entry::Route::RaceScreen);
    EXPECT_TRUE(messages.shown.empty());
}

}  // namespace
}  // namespace zun
