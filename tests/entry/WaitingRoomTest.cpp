/*
 * Checks the waiting room's countdown before a race, and the administrator's rejoin, against a
 * live database from LoginDb. SetUp enrols budi as racing in session G-0001. It builds the gateway
 * and the WaitingRoom on a ManualClock set to 08:59:58, so times move only by advanceSeconds.
 * counter() rewrites the session's start offset before each tickPoll.
 */
#include <gtest/gtest.h>

#include "core/Clock.h"
#include "entry/Rejoin.h"
#include "entry/WaitingRoom.h"
#include "support/LoginFixture.h"

namespace zun::entry {
namespace {

class WaitingRoomDb : public testing::LoginDb {
  protected:
    void SetUp() override {
        LoginDb::SetUp();
        // When the base fixture skipped, there is no database to enrol into.
        if (IsSkipped())
            return;
        enrol(QStringLiteral("budi"), QStringLiteral("Race"));
        app.activeSessionId = QStringLiteral("G-0001");
        app.race.chosenSessionId = QStringLiteral("G-0001");
        app.race.participantId = QStringLiteral("budi");
        gateway = store::DbGateway::synchronous(*conn, clock);
        room = std::make_unique<WaitingRoom>(WaitingRoomDeps{messages, *gateway, app, clock});
    }
    // wkt is seconds relative to the start: -7 reads as 00:00:07 to go, and positive values mean
    // the start has passed.
    void counter(int wkt) {
        setSession(QStringLiteral("yes"), 600, QString(QLatin1String("")), wkt);
    }
    AppState app;
    ManualClock clock{QDateTime(QDate(2026, 1, 5), QTime(8, 59, 58))};
    std::unique_ptr<store::DbGateway> gateway;
    std::unique_ptr<WaitingRoom> room;
};

TEST_F(WaitingRoomDb, theClockCountsDownAndEachOfTheLastFiveSecondsLightsItsLamp) {
    counter(-7);
    EXPECT_EQ(room->tickPoll(), Route::None);
    EXPECT_EQ(room->state().timeToStart, QStringLiteral("00:00:07"));
    EXPECT_EQ(room->state().lamps, (std::array<bool, 5>{}));

    counter(-3);
    room->tickPoll();
    counter(-1);
    room->tickPoll();
    // A lamp lights at index 5 minus the seconds left and stays lit: -3 lit index 2 and -1 lit
    // index 4, while at -7 all five were off.
    EXPECT_EQ(room->state().lamps, (std::array<bool, 5>{false, false, true, false, true}));
    EXPECT_EQ(room->state().timeToStart, QStringLiteral("00:00:01"));

    counter(0);
    EXPECT_EQ(room->tickPoll(), Route::None);  // exactly 0 still waits
    EXPECT_TRUE(room->state().ticking);

    counter(2);
    clock.advanceSeconds(3);
    EXPECT_EQ(room->tickPoll(), Route::RaceScreen);
    // The start time is the manual clock after the advance: 08:59:58 plus 3 s.
    EXPECT_EQ(app.race.startTime, QStringLiteral("09:00:01"));
    EXPECT_FALSE(room->state().ticking);
    EXPECT_EQ(room->tickPoll(), Route::None);  // stopped: no second start
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_EQ(statusOf(QStringLiteral("budi")), QStringLiteral("Race"));
}

TEST_F(WaitingRoomDb, aSessionThatIsNoLongerActiveSendsTheParticipantBackFreeToLogInAgain) {
    counter(-10);
    room->tickPoll();
    store::execute(db(), QStringLiteral("update t_penyisihan set aktif = '0'"));
    // Clearing aktif routes the pupil to login with one message naming the session, and resets the
    // status from Race to M.
    EXPECT_EQ(room->tickPoll(), Route::ParticipantLogin);
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_TRUE(messages.last().text.contains(QStringLiteral("G-0001")));
    EXPECT_TRUE(room->state().sessionGone);
    EXPECT_EQ(statusOf(QStringLiteral("budi")), QStringLiteral("M"));
    EXPECT_EQ(room->tickPoll(), Route::None);  // the message is not repeated
    EXPECT_EQ(messages.shown.size(), 1u);
}

TEST_F(WaitingRoomDb, theAdministratorCanLetACrashedParticipantBackInButNotAFinishedOne) {
    // A separate gateway without the manual clock, shadowing the fixture's one.
    const auto gateway = store::DbGateway::synchronous(*conn);
    messages.yesNoAnswers = {false};
    EXPECT_FALSE(
        letParticipantRejoin(*gateway, messages, QStringLiteral("G-0001"), QStringLiteral("budi")));
    EXPECT_EQ(statusOf(QStringLiteral("budi")), QStringLiteral("Race"));

    // With the scripted no used up, the second call lets budi back in.
    EXPECT_TRUE(
        letParticipantRejoin(*gateway, messages, QStringLiteral("G-0001"), QStringLiteral("budi")));
    EXPECT_EQ(statusOf(QStringLiteral("budi")), QStringLiteral("M"));

    store::execute(db(), QStringLiteral("update t_race set Status = 'S'"));
    // Once the record's status is S, the rejoin is refused and the status stays.
    EXPECT_FALSE(
        letParticipantRejoin(*gateway, messages, QStringLiteral("G-0001"), QStringLiteral("budi")));
    EXPECT_EQ(statusOf(QStringLiteral("budi")), QStringLiteral("S"));
}

}  // namespace
}  // namespace zun::entry
