// The standings round: one statement every 100 ms that also serves the 800 ms ticks after it.
#include "support/RaceFixture.h"

namespace zun::testing {
namespace {

using RaceRound = RaceDb;

TEST_F(RaceRound, theTicksAfterARoundSendNothingAndTheRemainingTimeGoesWithTheRoundBeforeThem) {
    enrol("ani", "Ani");
    race::RaceLogic& r = open("ani", "Ani");
    cycle(r);  // the counts read once; the record holds 590 s
    setSession("sisawkt = 580");
    clock.advanceMs(800);
    r.tickTimerpantau();

    // 50 ms after the round: session rows, package and own record come from it, and the
    // remaining time waits for a round.
    clock.advanceMs(50);
    const uint64_t before = store::statementCount();
    r.tickTimer2();
    r.tickTimer3();
    r.tickTimerkendali();
    r.tickTimerupdatekode();
    EXPECT_EQ(store::statementCount() - before, 0u);
    EXPECT_EQ(r.state().lbsisamundur, "00:09:40");
    EXPECT_EQ(record("ani").sisaWkt, 590);

    // The rounds far from the next 800 ms ticks read the standings only; the one just before
    // them stores the remaining time and reads what the ticks need, so they send nothing.
    for (int round = 1; round <= 7; ++round) {
        clock.advanceMs(100);
        const uint64_t beforeRound = store::statementCount();
        r.tickTimerpantau();
        EXPECT_EQ(store::statementCount() - beforeRound, 1u);
        EXPECT_EQ(record("ani").sisaWkt, round < 7 ? 590 : 580) << round;
    }
    clock.advanceMs(50);
    const uint64_t beforeTicks = store::statementCount();
    r.tickTimer2();
    r.tickTimer3();
    r.tickTimerkendali();
    r.tickTimerupdatekode();
    EXPECT_EQ(store::statementCount() - beforeTicks, 0u);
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
    clock.advanceMs(800);
    r.tickTimerpantau();
    clock.advanceMs(50);
    const uint64_t before = store::statementCount();
    r.tickTimer2();
    r.tickTimer3();
    r.tickTimerkendali();
    EXPECT_EQ(store::statementCount() - before, 0u);
    EXPECT_TRUE(r.state().lbsisamundur == "00:09:40" || r.state().lbsisamundur == "00:09:39")
        << r.state().lbsisamundur.toStdString();

    setSession("clock_start = NOW(3) - INTERVAL 601 SECOND");
    clock.advanceMs(800);
    r.tickTimerpantau();
    clock.advanceMs(50);
    r.tickTimer3();
    EXPECT_EQ(r.state().lbsisamundur, "00:00:00");
    EXPECT_EQ(r.state().phase, race::RacePhase::TimeUp);
    EXPECT_EQ(record("ani").keterangan, "Game Over");
    EXPECT_EQ(record("ani").sisaWkt, 0);
}

TEST_F(RaceRound, aTickAtTheMomentOfARoundReadsForItself) {
    enrol("ani", "Ani");
    race::RaceLogic& r = open("ani", "Ani");
    clock.advanceMs(800);
    r.tickTimerpantau();
    // The code changes after the round, at the same moment: the control tick does not decide
    // on the round's older read.
    setSession("kendali = 'P'");
    r.tickTimerkendali();
    EXPECT_EQ(r.state().phase, race::RacePhase::Paused);

    // Nor on a round older than the share window.
    setSession("kendali = 'R'");
    r.tickTimerpantau();  // paused: no round
    clock.advanceMs(800);
    r.tickTimerkendali();
    EXPECT_EQ(r.state().phase, race::RacePhase::Running);
    r.tickTimerpantau();
    setSession("kendali = 'S'");
    clock.advanceMs(store::DbClient::kOfferWindowMs + 1);
    r.tickTimerkendali();
    EXPECT_EQ(r.state().phase, race::RacePhase::Stopped);
}

TEST_F(RaceRound, aRemainingTimeWaitingWhenTheRoundsStopIsStoredOnItsOwn) {
    enrol("ani", "Ani");
    race::RaceLogic& r = open("ani", "Ani");
    cycle(r);
    setSession("sisawkt = 580");
    clock.advanceMs(800);
    r.tickTimerpantau();
    clock.advanceMs(50);
    r.tickTimer3();
    EXPECT_EQ(record("ani").sisaWkt, 590);
    // A pause stops the rounds: the waiting time is not lost.
    setSession("kendali = 'P'");
    clock.advanceMs(store::DbClient::kOfferWindowMs + 1);
    r.tickTimerkendali();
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
    cycle(r);  // the fourth package tick: the round before the next ticks signs the record
    clock.advanceMs(700);
    r.tickTimerpantau();
    EXPECT_FALSE(
        store::scalar(db(), "SELECT last_seen FROM t_race WHERE id_peserta = 'ani'").isNull());

    // A newer login claims the record: the next sign of life finds it held by another screen.
    store::execute(db(),
                   "UPDATE t_race SET screen_uid = '22222222-2222-2222-2222-222222222222', "
                   "last_seen = NULL WHERE id_peserta = 'ani'");
    for (int i = 0; i < 4 && !r.displaced(); ++i) {
        cycle(r);
        clock.advanceMs(700);
        r.tickTimerpantau();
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
    EXPECT_EQ(r.state().lbbenar, "1");
    EXPECT_EQ(r.scoreSum(), 2);
}

}  // namespace
}  // namespace zun::testing
