// The standings round: one statement every 100 ms; every eighth also reads the snapshot the
// 800 ms steps work on, and stores what waits for it.
#include "support/RaceFixture.h"

namespace zun::testing {
namespace {

using RaceRound = RaceDb;

TEST_F(RaceRound, theStepsWorkOnTheSnapshotOfEveryEighthRoundAndTheRemainingTimeGoesWithIt) {
    enrol("ani", "Ani");
    race::RaceLogic& r = open("ani", "Ani");
    cycle(r);  // the counts read once; the record holds 590 s
    setSession("sisawkt = 580");

    // Each round is one statement; one of eight reads the snapshot too.
    for (int round = 1; round <= 8; ++round) {
        clock.advanceMs(100);
        const uint64_t beforeRound = store::statementCount();
        r.tickStandings();
        EXPECT_EQ(store::statementCount() - beforeRound, 1u) << round;
    }
    // The steps after it send nothing; the remaining time waits for the next snapshot round.
    const uint64_t before = store::statementCount();
    r.tickCounts();
    r.tickRemainingTime();
    r.tickControl();
    r.tickPackage();
    EXPECT_EQ(store::statementCount() - before, 0u);
    EXPECT_EQ(r.state().remainingText, "00:09:40");
    EXPECT_EQ(record("ani").sisaWkt, 590);

    // One of the next sixteen rounds stores it: the time rides every second snapshot round.
    int storedBy = 0;
    for (int round = 1; round <= 16; ++round) {
        clock.advanceMs(100);
        const uint64_t beforeRound = store::statementCount();
        r.tickStandings();
        EXPECT_EQ(store::statementCount() - beforeRound, 1u) << round;
        if (storedBy == 0 && record("ani").sisaWkt == 580) {
            storedBy = round;
        }
    }
    EXPECT_GT(storedBy, 8) << "the first snapshot round after the last store carries no time";
}

// Nobody writes the figures: the screen works its remaining time out of the stored clock and
// the server's time that the round brings, with no statement of its own, and ends the race
// when it runs out.
TEST_F(RaceRound, theRemainingTimeComesFromTheStoredClockWithTheRoundAndEndsTheRace) {
    enrol("ani", "Ani");
    race::RaceLogic& r = open("ani", "Ani");
    cycle(r);
    // Written figures that no program moves on any more, and a clock that says 20 s passed.
    setSession("wkt = 3, sisawkt = 597, clock_start = NOW(3) - INTERVAL 20500000 MICROSECOND");
    rounds(r);
    const uint64_t before = store::statementCount();
    r.tickCounts();
    r.tickRemainingTime();
    r.tickControl();
    EXPECT_EQ(store::statementCount() - before, 0u);
    EXPECT_TRUE(r.state().remainingText == "00:09:40" || r.state().remainingText == "00:09:39")
        << r.state().remainingText.toStdString();

    setSession("clock_start = NOW(3) - INTERVAL 601 SECOND");
    rounds(r);
    r.tickRemainingTime();
    EXPECT_EQ(r.state().remainingText, "00:00:00");
    EXPECT_EQ(r.state().phase, race::RacePhase::TimeUp);
    EXPECT_EQ(record("ani").keterangan, "Game Over");
    EXPECT_EQ(record("ani").sisaWkt, 0);
}

TEST_F(RaceRound, whileTheRoundsDoNotRunAStepReadsItsOwnSnapshotOncePerTick) {
    enrol("ani", "Ani");
    race::RaceLogic& r = open("ani", "Ani");
    cycle(r);
    setSession("kendali = 'P'");
    rounds(r);
    r.tickControl();
    ASSERT_EQ(r.state().phase, race::RacePhase::Paused);
    ASSERT_FALSE(r.state().timers.standings);

    // Paused: no rounds. The control step reads for itself, one statement, and sees the
    // resume.
    setSession("kendali = 'R'");
    uint64_t before = store::statementCount();
    clock.advanceMs(800);
    r.tickControl();
    EXPECT_EQ(store::statementCount() - before, 1u);
    EXPECT_EQ(r.state().phase, race::RacePhase::Running);
}

TEST_F(RaceRound, aCodeThisScreenWritesIsWhatItsNextStepSees) {
    enrol("ani", "Ani");
    race::RaceLogic& r = open("ani", "Ani");
    cycle(r);
    ASSERT_TRUE(r.setControlCode("P"));
    r.tickControl();
    EXPECT_EQ(r.state().phase, race::RacePhase::Paused);
}

TEST_F(RaceRound, aRemainingTimeWaitingWhenTheRoundsStopIsStoredOnItsOwn) {
    enrol("ani", "Ani");
    race::RaceLogic& r = open("ani", "Ani");
    cycle(r);
    setSession("sisawkt = 580, kendali = 'P'");
    rounds(r);
    r.tickRemainingTime();
    EXPECT_EQ(record("ani").sisaWkt, 590);
    // The pause stops the rounds: the waiting time is not lost.
    r.tickControl();
    ASSERT_EQ(r.state().phase, race::RacePhase::Paused);
    EXPECT_EQ(record("ani").sisaWkt, 580);
}

TEST_F(RaceRound, theSignOfLifeGoesWithARoundAndAnotherLoginStopsTheScreen) {
    enrol("ani", "Ani");
    race::RaceLogic& r = open("ani", "Ani");
    for (int i = 0; i < 3; ++i) {
        cycle(r);
    }
    store::execute(db(), "UPDATE t_race SET last_seen = NULL WHERE id_peserta = 'ani'");
    cycle(r);  // the fourth package step: the snapshot round after it signs the record
    rounds(r);
    EXPECT_FALSE(
        store::scalar(db(), "SELECT last_seen FROM t_race WHERE id_peserta = 'ani'").isNull());

    // A newer login claims the record: the next sign of life finds it held by another screen.
    store::execute(db(),
                   "UPDATE t_race SET screen_uid = '22222222-2222-2222-2222-222222222222', "
                   "last_seen = NULL WHERE id_peserta = 'ani'");
    for (int i = 0; i < 6 && !r.displaced(); ++i) {
        cycle(r);
    }
    EXPECT_TRUE(r.displaced());
    EXPECT_EQ(r.state().phase, race::RacePhase::Stopped);
    EXPECT_TRUE(
        store::scalar(db(), "SELECT last_seen FROM t_race WHERE id_peserta = 'ani'").isNull());
}

TEST_F(RaceRound, anAnswerIsStoredWithItsCountsAndTheCountingAfterItSendsNothing) {
    enrol("ani", "Ani");
    race::RaceLogic& r = open("ani", "Ani");
    cycle(r);
    const uint64_t before = store::statementCount();
    answer(r, true);
    EXPECT_EQ(store::statementCount() - before, 1u);
    EXPECT_EQ(record("ani").skor, 2);
    EXPECT_EQ(record("ani").benar, 1);
    EXPECT_EQ(record("ani").totalsoal, 1);
    EXPECT_EQ(r.state().correctText, "1");
    EXPECT_EQ(r.scoreSum(), 2);
}

}  // namespace
}  // namespace zun::testing
