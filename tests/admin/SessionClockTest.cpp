/*
 * Exercises the session clock of the administrator logic. The clock counts a race's time from a
 * start stored in the session table against the database server's time, and each tick writes wkt,
 * sisawkt, wkt_mulai and currenttime. The tests also cover the pause, resume, stop, logout,
 * watching and restart-takeover controls that depend on that clock. The fixture pins the server
 * time with @@timestamp and advances it together with the local test clock, so each
 * tickSessionClock sees an exact number of elapsed seconds. Two plain tests check the pure rules
 * clockStep and sessionRunning over tables of cases.
 */
#include <QSqlQuery>

#include "store/LoginStore.h"
#include "store/SessionStore.h"
#include "support/AdminFixture.h"

namespace zun::testing {
namespace {

// The four columns of the active session row, as session() reads them.
struct SessionColumns {
    int wkt;
    int sisawkt;
    QString wktMulai;
    QString currentTime;
};

class SessionClockTest : public AdminTest {
  protected:
    void SetUp() override {
        AdminTest::SetUp();
        if (IsSkipped()) {
            return;
        }
        // The server seconds of a fixed moment; every later step counts from it.
        serverSeconds = value("SELECT UNIX_TIMESTAMP('2026-01-05 09:00:00')").toLongLong();
        pinServerClock();
    }

    // The session clock counts on the database server's time: pinned for this connection,
    // it moves only when the test says so. Opening the screen reconnects, which unpins it.
    void pinServerClock() { store::execute(db(), "SET @@timestamp = ?", {serverSeconds}); }

    void openScreen() {
        logic->open();
        pinServerClock();
    }

    // Time passes on this machine and on the database server alike.
    void passSeconds(int n) {
        // Both clocks move together, so the program's local time and the server's elapsed time
        // agree.
        clock.advanceSeconds(n);
        serverSeconds += n;
        pinServerClock();
    }

    // A group race of three on G-0001 that waits `wait` seconds before it starts.
    void startGroupRace(int wait = 20) {
        app.role = Role::Server;
        for (const char* id : {"a1", "a2", "a3"}) {
            addParticipant(id, QString(id).toUpper());
        }
        openScreen();
        logic->autokoderacegroup();
        picked = {"a1", "a2", "a3"};
        // The single input answer is the countdown that mulaiMain asks for.
        messages.inputAnswers = {QString::number(wait)};
        logic->mulaiMain();
        messages.clear();
    }

    // The program ends without a word (killed) and the teacher starts it again in `role`.
    // Opening reconnects on the unpinned (real, much later) server time, where the race is
    // long over; the offer is made again on the pinned time.
    void restartProgram(Role role) {
        // Resetting drops the old logic without a logout, and clearing the session id and elapsed
        // count leaves nothing of the old clock in the app state, so whatever is offered comes
        // from the database row.
        logic.reset();
        app.activeSessionId.clear();
        app.elapsedSeconds = 0;
        app.role = role;
        makeLogic();
        openScreen();
        logic->offerTakeover();
    }
    qint64 serverSeconds = 0;

    QString status(const QString& id) {
        return value("SELECT Status FROM t_race WHERE id_peserta = ?", {id}).toString();
    }
    QString keterangan(const QString& id) {
        return value("SELECT keterangan FROM t_race WHERE id_peserta = ?", {id}).toString();
    }

    SessionColumns session() {
        store::Rows q = store::query(db(),
                                     "SELECT wkt, sisawkt, wkt_mulai, currenttime "
                                     "FROM t_penyisihan WHERE aktif = '1'");
        // Fails the test when no session row is active.
        EXPECT_TRUE(q.next());
        return {q.value(0).toInt(), q.value(1).toInt(), q.value(2).toString(),
                q.value(3).toString()};
    }
};

TEST_F(SessionClockTest, aGroupRaceWaitsTwentySecondsThenRunsItsTenMinutesAndStops) {
    app.role = Role::Server;
    openScreen();
    logic->autokoderacegroup();
    picked = {"a1", "a2", "a3"};
    messages.inputAnswers = {"20"};
    logic->mulaiMain();
    // A countdown of 20 starts the elapsed count at -20.
    ASSERT_EQ(app.elapsedSeconds, -20);

    passSeconds(1);
    logic->tickSessionClock();
    SessionColumns s = session();
    // One second in: wkt is -19 and sisawkt is 600 + 19 = 619, the ten minutes plus the countdown
    // left; no start time is written yet, and the caption pairs the count with the countdown shown
    // as a time.
    EXPECT_EQ(s.wkt, -19);
    EXPECT_EQ(s.sisawkt, 619);
    EXPECT_EQ(s.wktMulai, "");
    EXPECT_EQ(logic->state().sessionCaption, "-19/00:00:19");
    EXPECT_EQ(logic->state().title, "00:00:19");

    for (int i = 0; i < 19; ++i) {
        passSeconds(1);
        logic->tickSessionClock();
    }
    s = session();
    EXPECT_EQ(s.wkt, 0);
    EXPECT_EQ(s.sisawkt, 600);
    // At 0 the start time is written from the server clock, 20 s after the pinned moment, while
    // currenttime is still empty.
    EXPECT_EQ(s.wktMulai, "09:00:20");
    EXPECT_EQ(s.currentTime, "");

    for (int i = 0; i < 599; ++i) {
        passSeconds(1);
        logic->tickSessionClock();
    }
    EXPECT_TRUE(logic->state().clockTicking);
    s = session();
    EXPECT_EQ(s.wkt, 599);
    EXPECT_EQ(s.sisawkt, 1);
    // At 599 currenttime holds the server time 619 s after the pinned moment, and one second is
    // left.
    EXPECT_EQ(s.currentTime, "09:10:19");

    passSeconds(1);
    logic->tickSessionClock();
    s = session();
    EXPECT_EQ(s.wkt, 600);
    EXPECT_EQ(s.sisawkt, 0);
    // At 600 nothing is left and the clock stops ticking; the caption shows the count and ten
    // minutes.
    EXPECT_FALSE(logic->state().clockTicking);
    EXPECT_EQ(logic->state().sessionCaption, "600/00:10:00");

    logic->tickSessionClock();  // stopped: nothing more is written
    EXPECT_EQ(session().wkt, 600);
}

// Without a countdown the first tick already gives 1 and writes currenttime, while the start
// column stays empty.
TEST_F(SessionClockTest, aSingleRaceStartsCountingAtOneAndNeverWritesTheStartTime) {
    openScreen();
    logic->autokoderace();
    logic->mulaiMain();
    passSeconds(1);
    logic->tickSessionClock();
    const SessionColumns s = session();
    EXPECT_EQ(s.wkt, 1);
    EXPECT_EQ(s.sisawkt, 599);
    EXPECT_EQ(s.wktMulai, "");
    EXPECT_EQ(s.currentTime, "09:00:01");
}

TEST_F(SessionClockTest, longSessionsDoNotOverflowTheCounter) {
    // 547 minutes are more seconds than a 16-bit counter holds.
    openScreen();
    logic->setText("txt_durasi", "600");
    logic->autokoderace();
    logic->mulaiMain();
    passSeconds(32768);
    logic->tickSessionClock();
    const SessionColumns s = session();
    // 36000 s for 600 minutes, minus 32768, leaves 3232, and the clock keeps ticking.
    EXPECT_EQ(s.wkt, 32768);
    EXPECT_EQ(s.sisawkt, 36000 - 32768);
    EXPECT_TRUE(logic->state().clockTicking);
}

TEST_F(SessionClockTest, withoutAnActiveSessionTheTickOnlyUpdatesTheTitle) {
    openScreen();
    logic->autokoderace();
    logic->mulaiMain();
    // With the session row inactive and the session id naming nothing, the tick writes nothing and
    // only the title moves.
    store::execute(db(), "UPDATE t_penyisihan SET aktif = '0', wkt = 5");
    app.activeSessionId = "nothing";
    logic->tickSessionClock();
    EXPECT_EQ(logic->state().title, "00:00:01");
    EXPECT_EQ(value("SELECT wkt FROM t_penyisihan").toInt(), 5);
    EXPECT_TRUE(logic->state().clockTicking);  // the next tick tries again
}

// Turning watching on asks first; a "no" adds a cancellation note and leaves the watch off and
// deletion enabled. The next call, with no scripted answer left, is expected to turn watching on,
// which disables both delete buttons until watching is turned off again.
TEST_F(SessionClockTest, watchingAGroupNeedsAYesAndLocksHistoryDeletion) {
    messages.yesNoAnswers = {false};
    logic->setWatchingGroup(true);
    ASSERT_EQ(messages.shown.size(), 2u);
    EXPECT_EQ(messages.shown[0].text,
              "Hanya Diaktifkan Apabila Sedang Berlangsung Lomba Kelompok\r"
              "Apa Kamu Ingin Mengaktifkannya?");
    EXPECT_EQ(messages.shown[0].title, "Pertanyaan");
    EXPECT_EQ(messages.shown[1].text, "Terjadi Pembatalan");
    EXPECT_EQ(messages.shown[1].title, "Konfirmasi");
    EXPECT_FALSE(logic->state().watchTicking);
    EXPECT_TRUE(logic->state().deleteAllButtonEnabled);

    logic->setWatchingGroup(true);
    EXPECT_TRUE(logic->state().watchTicking);
    EXPECT_FALSE(logic->state().deleteAllButtonEnabled);
    EXPECT_FALSE(logic->state().deleteChosenRowEnabled);
    logic->setWatchingGroup(false);
    EXPECT_FALSE(logic->state().watchTicking);
    EXPECT_TRUE(logic->state().deleteAllButtonEnabled);
    EXPECT_TRUE(logic->state().deleteChosenRowEnabled);
}

// Pause writes "P" and resume writes "R" into kendali; stop asks first, so a "no" leaves "R", and
// the next call, with no answer left, writes "S".
TEST_F(SessionClockTest, raceControlWritesTheLetterOfTheRunningSession) {
    openScreen();
    logic->autokoderace();
    logic->mulaiMain();
    logic->pauseRace();
    EXPECT_EQ(value("SELECT kendali FROM t_penyisihan").toString(), "P");
    logic->resumeRace();
    EXPECT_EQ(value("SELECT kendali FROM t_penyisihan").toString(), "R");
    messages.yesNoAnswers = {false};
    logic->stopRace();
    EXPECT_EQ(value("SELECT kendali FROM t_penyisihan").toString(), "R");
    logic->stopRace();
    EXPECT_EQ(value("SELECT kendali FROM t_penyisihan").toString(), "S");
}

TEST(SessionClockRule, theCountComesFromTheStoredStartWhateverTheTicksMissed) {
    struct Case {
        int32_t previous;
        std::optional<qint64> elapsedUs;
        int minutes;
        int32_t counter;
        int32_t sisawkt;
        bool writeStart;
        bool writeCurrent;
        bool stop;
    };
    // Traced from the table: the counter is the elapsed time floored to whole seconds (-19.5 s
    // gives -20, 9.999999 s gives 9), and sisawkt is minutes × 60 minus the counter, held at 0 at
    // or past the end, which also sets stop. The start is written when the count goes from below 0
    // to 0 or more, and currenttime whenever the counter is above 0; without a stored start the
    // counter adds one to the previous value.
    const Case cases[] = {
        {-20, -19'000'000, 10, -19, 619, false, false, false},
        {-20, -19'500'000, 10, -20, 620, false, false, false},  // rounded down
        {-1, 0, 10, 0, 600, true, false, false},
        {-2, 1'200'000, 10, 1, 599, true, true, false},  // a late tick passed 0
        {4, 9'999'999, 10, 9, 591, false, true, false},  // a missed tick does not drift
        {598, 600'000'000, 10, 600, 0, false, true, true},
        {590, 621'000'000, 10, 621, 0, false, true, true},  // late past the end: never below 0
        {3, std::nullopt, 10, 4, 596, false, true, false},  // no stored start: one per tick
        {10, 10'000'000, 10, 10, 590, false, true, false},  // paused: the count stands
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.previous);
        const admin::ClockStep step = admin::clockStep(c.previous, c.elapsedUs, c.minutes);
        EXPECT_EQ(step.counter, c.counter);
        EXPECT_EQ(step.sisawkt, c.sisawkt);
        EXPECT_EQ(step.writeStart, c.writeStart);
        EXPECT_EQ(step.writeCurrent, c.writeCurrent);
        EXPECT_EQ(step.stop, c.stop);
    }
}

TEST(SessionClockRule, aSessionRunsFromItsStartUntilItsTimeIsUpOrItIsStopped) {
    struct Case {
        const char* kendali;
        std::optional<qint64> elapsedUs;
        int32_t wkt;
        bool running;
    };
    // With lama 10, a session runs from a stored start, the countdown included, until 600 s have
    // passed, through pause "P" and resume "R", and ends on "S" or "W"; without a stored start it
    // does not run, whatever wkt holds.
    const Case cases[] = {
        {"", -5'000'000, 0, true},                                     // counting down to the start
        {"", 30'000'000, 30, true},                                    // racing
        {"P", 30'000'000, 30, true},                                   // paused
        {"R", 599'000'000, 599, true}, {"", 600'000'000, 600, false},  // time up
        {"S", 30'000'000, 30, false},  {"W", 30'000'000, 30, false},
        {"", std::nullopt, 0, false},   // set up, never started
        {"", std::nullopt, 45, false},  // left by a clock without a stored start
    };
    for (const Case& c : cases) {
        store::SessionClockRow row;
        row.lama = 10;
        row.kendali = c.kendali;
        row.elapsedUs = c.elapsedUs;
        row.wkt = c.wkt;
        EXPECT_EQ(admin::sessionRunning(row), c.running) << c.kendali << " " << c.wkt;
    }
}

TEST_F(SessionClockTest, aMissedTickNeverMakesTheClockLate) {
    openScreen();
    logic->autokoderace();
    logic->mulaiMain();
    passSeconds(5);  // the program was too busy to tick
    // Five seconds in one tick give 5 at once rather than a single step.
    logic->tickSessionClock();
    const SessionColumns s = session();
    EXPECT_EQ(s.wkt, 5);
    EXPECT_EQ(s.sisawkt, 595);
}

// Trace: a 20 s countdown and 25 ticks give wkt 5; seven unseen seconds make 12 s raced, so 600 −
// 12 = 588 s are left, shown as 00:09:48 in the offer.
TEST_F(SessionClockTest, aRestartedServerTakesTheClockOverFromTheStoredStart) {
    startGroupRace(20);
    for (int i = 0; i < 25; ++i) {
        passSeconds(1);
        logic->tickSessionClock();
    }
    ASSERT_EQ(session().wkt, 5);

    passSeconds(7);  // killed: nobody counts for seven seconds
    messages.yesNoAnswers = {true};
    restartProgram(Role::Server);
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text,
              "Lomba G-0001 Masih Berlangsung (Sisa Waktu 00:09:48).\r"
              "Ambil Alih Jam Lomba di Komputer Ini?");
    EXPECT_EQ(messages.shown[0].title, "Pertanyaan");
    // The accepted offer makes this program tick and own the session.
    EXPECT_TRUE(logic->state().clockTicking);
    EXPECT_EQ(app.activeSessionId, "G-0001");
    passSeconds(1);
    logic->tickSessionClock();
    SessionColumns s = session();
    // One more second counts from the stored start: 13 raced, 587 left.
    EXPECT_EQ(s.wkt, 13);
    EXPECT_EQ(s.sisawkt, 587);
    EXPECT_EQ(s.wktMulai, "09:00:20");  // written by the first program, kept

    // The race controls reach the session after the takeover.
    logic->pauseRace();
    EXPECT_EQ(value("SELECT kendali FROM t_penyisihan").toString(), "P");
    passSeconds(1);
    logic->tickSessionClock();
    // Paused, the count holds at 13 though a second passed.
    EXPECT_EQ(session().wkt, 13);
    logic->resumeRace();
    EXPECT_EQ(value("SELECT kendali FROM t_penyisihan").toString(), "R");
    messages.yesNoAnswers = {true};
    logic->stopRace();
    EXPECT_EQ(value("SELECT kendali FROM t_penyisihan").toString(), "S");
    EXPECT_FALSE(logic->state().clockTicking);
    // The confirmed stop also ends the pupils' records.
    EXPECT_EQ(status("a1"), "S");
}

TEST_F(SessionClockTest, noTakeoverIsOfferedForARaceThatEndedOrOnASingleMachine) {
    // A race whose 600 s ran out while no program counted is no longer running, so no offer is
    // made and nothing ticks.
    startGroupRace(0);
    passSeconds(600);  // the time is up while nobody counts
    restartProgram(Role::Server);
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_FALSE(logic->state().clockTicking);

    // A fresh stored start together with the stop letter still gets no offer.
    store::execute(db(), "UPDATE t_penyisihan SET clock_start = NOW(3), kendali = 'S'");
    restartProgram(Role::Server);
    EXPECT_TRUE(messages.shown.empty());

    store::execute(db(), "UPDATE t_penyisihan SET kendali = ''");
    // The session runs again, but the single role is not offered a takeover.
    restartProgram(Role::Single);
    EXPECT_TRUE(messages.shown.empty());

    // Declined: this program counts and writes nothing, and the teacher is told that the
    // race ends on time anyway.
    messages.yesNoAnswers = {false};
    restartProgram(Role::Server);
    ASSERT_EQ(messages.shown.size(), 2u);
    // The declining branch adds an informational note, and the session clock stays off.
    EXPECT_EQ(messages.shown[1].text,
              "Lomba G-0001 Tetap Berjalan dan Berakhir Tepat Waktu.\rLogin Lagi sebagai "
              "Server untuk Mengambil Alih Jeda dan Hentikan Lomba.");
    EXPECT_EQ(messages.shown[1].title, "Informasi");
    EXPECT_FALSE(logic->state().clockTicking);
    EXPECT_FALSE(logic->sessionClock().running());
}

TEST_F(SessionClockTest, aSingleMachinesRaceLeftRunningIsNeitherOfferedNorStoppedByAGroupRace) {
    addParticipant("b1", "B1");
    openScreen();
    logic->autokoderace();
    logic->mulaiMain();  // R-0001, left by "X" and "Logout" while its time runs
    passSeconds(5);
    logic->tickSessionClock();
    logic->logout();
    messages.clear();

    // R-0001 has no group code, so restarting as server offers nothing, as the single-race case of
    // runningGroupRace expects.
    restartProgram(Role::Server);
    EXPECT_TRUE(messages.shown.empty()) << messages.texts().join('|').toStdString();
    EXPECT_FALSE(logic->sessionClock().running());

    // "Mulai Main" of a group race asks only its own enrolment question.
    logic->autokoderacegroup();
    picked = {"b1"};
    messages.yesNoAnswers = {true};
    messages.inputAnswers = {"0"};
    logic->mulaiMain();
    ASSERT_FALSE(messages.shown.empty());
    // The first message is the enrolment question, not a question about ending R-0001, and the
    // session row now carries G-0001 with b1 enrolled at "M".
    EXPECT_EQ(messages.shown[0].text,
              "Apakah Kamu Ingin Mendaftarkan Peserta Lomba Pada Sesi ini?");
    EXPECT_EQ(value("SELECT id_race_det FROM t_penyisihan").toString(), "G-0001");
    EXPECT_EQ(status("b1"), "M");
}

TEST_F(SessionClockTest, aLogoutDuringAGroupRaceAsksFirstBecauseNobodyCouldPauseOrStopIt) {
    int logouts = 0;
    const auto countLogouts = [&] {
        // Each new logic object needs its own connection, which is why countLogouts is called
        // again after makeLogic.
        QObject::connect(logic.get(), &admin::AdminLogic::logoutRequested, [&] { ++logouts; });
    };
    // Nothing runs: out at once.
    app.role = Role::Server;
    countLogouts();
    openScreen();
    logic->logout();
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_EQ(logouts, 1);

    logouts = 0;
    makeLogic();
    countLogouts();
    startGroupRace(0);
    passSeconds(3);
    logic->tickSessionClock();
    messages.yesNoAnswers = {false};
    // During a group race logout asks first; "no" emits nothing and leaves the clock running, and
    // "yes" emits the request and stops the clock.
    logic->logout();
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text,
              "Lomba G-0001 Masih Berlangsung dan Berakhir Tepat Waktu.\rJeda dan Hentikan "
              "Lomba Baru Bisa Setelah Komputer Server Login Lagi.\rTetap Logout?");
    EXPECT_EQ(messages.shown[0].kind, "ask");
    EXPECT_EQ(logouts, 0);
    EXPECT_TRUE(logic->sessionClock().running());
    EXPECT_TRUE(logic->state().clockTicking);

    messages.yesNoAnswers = {true};
    logic->logout();
    EXPECT_EQ(logouts, 1);
    EXPECT_FALSE(logic->sessionClock().running());
}

TEST_F(SessionClockTest, aPauseFreezesTheClockAndTheResumeContinuesFromTheSameTime) {
    openScreen();
    logic->autokoderace();
    logic->mulaiMain();
    passSeconds(10);
    logic->tickSessionClock();
    // Paused after 10 s: thirty ticks over thirty seconds leave wkt 10 and sisawkt 590, and the
    // ticker keeps running.
    logic->pauseRace();
    for (int i = 0; i < 30; ++i) {
        passSeconds(1);
        logic->tickSessionClock();
    }
    SessionColumns s = session();
    EXPECT_EQ(s.wkt, 10);
    EXPECT_EQ(s.sisawkt, 590);
    EXPECT_TRUE(logic->state().clockTicking);

    // A second pause keeps the first moment; the resume continues at 590 seconds left.
    logic->pauseRace();
    logic->resumeRace();
    logic->tickSessionClock();
    // The resumed clock starts again at 590 left, so the paused time is not counted; one more
    // second gives 11 and 589.
    EXPECT_EQ(session().sisawkt, 590);
    passSeconds(1);
    logic->tickSessionClock();
    s = session();
    EXPECT_EQ(s.wkt, 11);
    EXPECT_EQ(s.sisawkt, 589);
}

TEST_F(SessionClockTest, aStopEndsEveryRecordOfTheSessionAndRefusesANewLogin) {
    startGroupRace(0);
    passSeconds(30);
    logic->tickSessionClock();
    // The three records are in three states: a1 finished, a2 racing, a3 never logged in.
    store::execute(db(),
                   "UPDATE t_race SET Status = 'S', keterangan = 'Finish' "
                   "WHERE id_peserta = 'a1'");
    store::execute(db(),
                   "UPDATE t_race SET Status = 'Race', keterangan = 'Race' "
                   "WHERE id_peserta = 'a2'");
    messages.yesNoAnswers = {true};
    logic->stopRace();
    EXPECT_EQ(messages.shown[0].text, "Apakah Kamu Ingin Menghentikan Lomba?");
    EXPECT_EQ(value("SELECT kendali FROM t_penyisihan").toString(), "S");
    for (const char* id : {"a1", "a2", "a3"}) {
        EXPECT_EQ(status(id), "S") << id;
    }
    // The stop keeps the finished record's keterangan and marks the other two "Dihentikan".
    EXPECT_EQ(keterangan("a1"), "Finish");
    EXPECT_EQ(keterangan("a2"), "Dihentikan");
    EXPECT_EQ(keterangan("a3"), "Dihentikan");
    EXPECT_FALSE(logic->state().clockTicking);
    EXPECT_FALSE(logic->sessionClock().running());
    // Nobody logs into the stopped race again (a login claims only a record at "M").
    EXPECT_EQ(store::claimRaceRecord(db(), "G-0001", "a3"), 0);
    // The results list shows the stopped race.
    int listed = 0;
    for (const auto& row : logic->results().rows()) {
        listed += row.raceCode == "G-0001" ? 1 : 0;
    }
    // All three records of the stopped race are still listed.
    EXPECT_EQ(listed, 3);
}

TEST_F(SessionClockTest, mulaiMainWhileARaceRunsAsksAndEndsItOnlyOnYes) {
    startGroupRace(0);
    passSeconds(30);
    logic->tickSessionClock();
    addParticipant("b1", "B1");

    logic->autokoderacegroup();
    ASSERT_EQ(logic->state().raceCode, "G-0002");
    picked = {"b1"};
    messages.yesNoAnswers = {false};
    // While G-0001 runs, mulaiMain for G-0002 asks first; "no" leaves the session, the records and
    // the running clock untouched and enrols nobody.
    logic->mulaiMain();
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text,
              "Lomba G-0001 Masih Berlangsung.\rHentikan Lomba Itu dan Mulai Lomba Baru?");
    EXPECT_EQ(value("SELECT id_race_det FROM t_penyisihan").toString(), "G-0001");
    EXPECT_EQ(status("a1"), "M");
    EXPECT_EQ(value("SELECT COUNT(*) FROM t_race WHERE id_peserta = 'b1'").toInt(), 0);
    EXPECT_TRUE(logic->sessionClock().running());

    messages.clear();
    // Two yes answers then end G-0001 on every record and let the new race be enrolled; the
    // countdown of 10 starts at -10, and one second later wkt is -9.
    messages.yesNoAnswers = {true, true};  // end the running race; enrol the new one
    messages.inputAnswers = {"10"};
    logic->mulaiMain();
    for (const char* id : {"a1", "a2", "a3"}) {
        EXPECT_EQ(status(id), "S") << id;
        EXPECT_EQ(keterangan(id), "Dihentikan") << id;
    }
    EXPECT_EQ(value("SELECT id_race_det FROM t_penyisihan").toString(), "G-0002");
    EXPECT_EQ(status("b1"), "M");
    EXPECT_EQ(app.elapsedSeconds, -10);
    passSeconds(1);
    logic->tickSessionClock();
    EXPECT_EQ(session().wkt, -9);
}

}  // namespace
}  // namespace zun::testing
