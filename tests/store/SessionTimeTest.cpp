/*
 * Tests the session clock. sessionTime is a pure rule: it derives elapsed and remaining seconds
 * from a stored start, an optional pause moment and a paused total, all in microseconds. On the
 * database side, a session read derives wkt and sisawkt from clock_start, paused_at and paused_ms
 * against the server's NOW(3), and written figures are used only when no clock is stored. Pause,
 * resume and stop each move the stored clock. Every path that stores a remaining time holds it at
 * 0 or above.
 */
#include <gtest/gtest.h>

#include "core/SessionTime.h"
#include "store/AdminStore.h"
#include "store/Participants.h"
#include "store/RaceStore.h"
#include "store/SessionStore.h"
#include "store/Sql.h"
#include "support/TestDatabase.h"

namespace zun {
namespace {

// Clock moments and now are in microseconds.
constexpr qint64 kSecond = 1'000'000;

TEST(SessionTimeRule, elapsedAndRemainingFollowTheStartThePausesAndTheServersNow) {
    struct Case {
        const char* what;
        StoredClock clock;
        qint64 nowUs;
        int minutes;
        int32_t elapsed;
        int32_t remaining;
        bool paused;
    };
    // Fields are start, pause moment and paused total. elapsed is the pause moment (or now) minus
    // start minus paused total, rounded down: 125.7 s gives 125 and −0.5 s gives −1. "Paused
    // again" gives 350 − 0 − 200 = 150. remaining is minutes × 60 minus elapsed, kept at 0 or
    // above. An elapsed too large for int32 gives INT32_MAX.
    const Case cases[] = {
        {"before the start", {10 * kSecond, {}, 0}, 5 * kSecond, 10, -5, 605, false},
        {"half a second before the start", {10 * kSecond, {}, 0}, 9'500'000, 10, -1, 601, false},
        {"at the start", {10 * kSecond, {}, 0}, 10 * kSecond, 10, 0, 600, false},
        {"running", {0, {}, 0}, 125'700'000, 10, 125, 475, false},
        {"paused", {0, 100 * kSecond, 0}, 300 * kSecond, 10, 100, 500, true},
        {"paused during the countdown",
         {10 * kSecond, 4 * kSecond, 0},
         90 * kSecond,
         10,
         -6,
         606,
         true},
        {"resumed", {0, {}, 200 * kSecond}, 300 * kSecond, 10, 100, 500, false},
        {"paused again", {0, 350 * kSecond, 200 * kSecond}, 900 * kSecond, 10, 150, 450, true},
        {"at the end", {0, {}, 0}, 600 * kSecond, 10, 600, 0, false},
        {"past the end: never below 0", {0, {}, 0}, 621 * kSecond, 10, 621, 0, false},
        {"years later", {0, {}, 0}, qint64{1} << 60, 10, INT32_MAX, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const SessionTime t = sessionTime(c.clock, c.nowUs, c.minutes);
        EXPECT_EQ(t.elapsed, c.elapsed);
        EXPECT_EQ(t.remaining, c.remaining);
        EXPECT_EQ(t.paused, c.paused);
    }
}

class StoredClockDb : public testing::DbTest {
  protected:
    store::SessionRow row() { return store::sessionRowsOf(db(), "G-0001").at(0); }
    // Writes stale wkt 3 and sisawkt 597 for a 10-minute race, so derived figures can be told from
    // written ones. The clock fragment is added to the end of the SET list.
    void setUpRace(const char* clock) {
        // Stale written figures: what a teacher's program left before it went away.
        store::execute(db(),
                       QStringLiteral("UPDATE t_penyisihan SET id_race_det = 'G-0001', aktif = "
                                      "'1', lama = 10, wkt = 3, sisawkt = 597, wkt_mulai = '', "
                                      "kendali = '', paused_ms = 0, ") +
                           clock);
    }
};

// The written figures no longer decide: a read derives them from the stored clock and the
// database server's time, with nothing else running.
TEST_F(StoredClockDb, aSessionReadDerivesItsFiguresFromTheStoredClockWhoeverWritesThem) {
    // Started 125 s ago: wkt is about 125 (±1 for timing), and sisawkt is 600 minus wkt.
    setUpRace("clock_start = NOW(3) - INTERVAL 125 SECOND, paused_at = NULL");
    store::SessionRow r = row();
    EXPECT_NEAR(r.wkt, 125, 1);
    EXPECT_EQ(r.sisawkt, 600 - r.wkt);
    EXPECT_FALSE(r.wktMulai.isEmpty()) << "a started race has its start's time of day";

    // A pause that began 25 s ago holds the clock there; "Lanjutkan" adds it to the paused
    // total, so the race goes on from where it stood.
    store::execute(db(), "UPDATE t_penyisihan SET paused_at = NOW(3) - INTERVAL 25 SECOND");
    EXPECT_NEAR(row().wkt, 100, 1);
    EXPECT_EQ(store::resumeSession(db(), "G-0001"), 1);
    // Resume adds the 25 s pause to paused_ms, with 1 s of tolerance.
    EXPECT_NEAR(store::scalar(db(), "SELECT paused_ms FROM t_penyisihan").toLongLong(), 25'000,
                1'000);
    r = row();
    EXPECT_NEAR(r.wkt, 100, 1);
    EXPECT_EQ(r.kendali, "R");

    // Past the end: no time left, never less.
    setUpRace("clock_start = NOW(3) - INTERVAL 700 SECOND, paused_at = NULL");
    // 700 s is past the 600 s race, so sisawkt is 0.
    EXPECT_EQ(row().sisawkt, 0);

    // The countdown before the start counts up through negative seconds, with no start time
    // shown until the start.
    setUpRace("clock_start = NOW(3) + INTERVAL 20 SECOND, paused_at = NULL");
    r = row();
    EXPECT_NEAR(r.wkt, -20, 1);
    EXPECT_LT(r.wkt, 0);
    EXPECT_TRUE(r.wktMulai.isEmpty());

    // Without a stored clock (a simulated one) the written figures stand.
    setUpRace("clock_start = NULL, paused_at = NULL");
    r = row();
    EXPECT_EQ(r.wkt, 3);
    EXPECT_EQ(r.sisawkt, 597);
}

TEST_F(StoredClockDb, aStopHoldsTheClockAndAPauseAndItsEndAreEachOneStatement) {
    setUpRace("clock_start = NOW(3) - INTERVAL 60 SECOND, paused_at = NULL");
    EXPECT_EQ(store::pauseSession(db(), "G-0001"), 1);
    const store::SessionRow paused = row();
    EXPECT_EQ(paused.kendali, "P");
    ASSERT_TRUE(paused.clock);
    EXPECT_TRUE(paused.clock->pausedAtUs);
    const QString firstMoment =
        store::scalar(db(), "SELECT CAST(paused_at AS CHAR) FROM t_penyisihan").toString();
    // A short sleep makes NOW(3) differ, so a second pause that moved paused_at would show.
    store::execute(db(), "DO SLEEP(0.01)");
    store::pauseSession(db(), "G-0001");
    EXPECT_EQ(store::scalar(db(), "SELECT CAST(paused_at AS CHAR) FROM t_penyisihan").toString(),
              firstMoment)
        << "a second pause keeps the first moment";

    store::execute(db(), "UPDATE t_penyisihan SET paused_at = NULL, kendali = 'R'");
    // The stop runs inside a transaction. It keeps paused_at, so elapsed stays at about 60 s.
    store::inTransaction(db(), [&] { store::stopSession(db(), "G-0001"); });
    const store::SessionRow stopped = row();
    EXPECT_EQ(stopped.kendali, "S");
    ASSERT_TRUE(stopped.clock);
    EXPECT_TRUE(stopped.clock->pausedAtUs) << "a stopped race keeps the time it stopped with";
    EXPECT_NEAR(stopped.wkt, 60, 1);

    // The clock of a takeover reads the same.
    const auto clock = store::readSessionClock(db(), "G-0001");
    ASSERT_TRUE(clock && clock->elapsedUs);
    EXPECT_EQ(wholeSeconds(*clock->elapsedUs), stopped.wkt);
}

// Every place that stores a remaining time stores 0 for less.
TEST_F(StoredClockDb, noRemainingTimeIsStoredBelowZero) {
    setUpRace("clock_start = NULL");
    // −21 is stored as 0.
    EXPECT_EQ(store::writeSessionClock(db(), "G-0001", 621, -21, std::nullopt, std::nullopt), 1);
    EXPECT_EQ(store::scalar(db(), "SELECT sisawkt FROM t_penyisihan").toInt(), 0);

    store::insertParticipant(db(), {"ani", "Ani", "6A", 1, "SD"}, "ani-pw");
    store::execute(db(),
                   "INSERT INTO t_race (id_race_det, id_peserta, kd_paket, ijin, Status, "
                   "sisa_wkt) VALUES ('G-0001', 'ani', 'T-B-S', 1, 'Race', 30)");
    const int record = store::scalar(db(), "SELECT id FROM t_race").toInt();
    // Logs in through the database function zun_masuk to get the token that zun_catat and
    // zun_detak take. Each of them, and updateRaceRecord, is given a negative remaining time and
    // must store 0.
    const QString token = store::scalar(db(), "SELECT zun_masuk('ani', 'ani-pw')").toString();
    ASSERT_FALSE(token.isEmpty());
    const auto sisa = [&] { return store::scalar(db(), "SELECT sisa_wkt FROM t_race").toInt(); };
    store::scalar(db(), "SELECT zun_catat(?, ?, 'G-0001', NULL, NULL, -21, NULL)", {token, record});
    EXPECT_EQ(sisa(), 0);
    store::execute(db(), "UPDATE t_race SET sisa_wkt = 30");
    store::scalar(db(), "SELECT zun_detak(?, 'G-0001', ?, -5, NULL, 0, '')", {token, record});
    EXPECT_EQ(sisa(), 0);
    store::execute(db(), "UPDATE t_race SET sisa_wkt = 30");
    store::RaceRecordChanges c;
    c.sisaWkt = -7;
    store::updateRaceRecord(db(), record, c);
    EXPECT_EQ(sisa(), 0);
}

}  // namespace
}  // namespace zun
