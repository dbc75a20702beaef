/*
 * Drives the admin start screen through AdminTest's logic object: circuit codes, single and group
 * race codes, the typed-key filter, and mulaiMain. mulaiMain validates the fields, then enrols
 * either the logged participant in a single race or, in the server role, the picked group. Each
 * test checks the messages shown, with their titles and icons, and what reached t_race and
 * t_penyisihan; the session row in t_penyisihan starts with race code R-0000. The threaded test
 * shows that a start must tolerate a second click while its database requests are still pending.
 */
#include <QSqlQuery>

#include "support/AdminFixture.h"

namespace zun::testing {
namespace {

// The codes are listed sorted. With two or more, the second is selected (B out of A, B, C); with
// one, that one; with none, the code becomes empty.
TEST_F(AdminTest, theCircuitListShowsTheSecondCodeOfSeveral) {
    store::execute(db(), QStringLiteral("DELETE FROM t_det_sirkuit"));
    for (const char* c : {"C", "A", "B"}) {
        store::execute(db(),
                       QStringLiteral("INSERT INTO t_det_sirkuit (kd_sirkuit, skor, pos_X, pos_Y) "
                                      "VALUES (?, 0, 0, 0)"),
                       {QString::fromLatin1(c)});
    }
    logic->loadkodesirkuit();
    EXPECT_EQ(logic->state().circuitCodes, (QStringList{"A", "B", "C"}));
    EXPECT_EQ(logic->state().circuitCode, "B");
    store::execute(db(), QStringLiteral("DELETE FROM t_det_sirkuit WHERE kd_sirkuit <> 'C'"));
    logic->loadkodesirkuit();
    EXPECT_EQ(logic->state().circuitCode, "C");
    store::execute(db(), QStringLiteral("DELETE FROM t_det_sirkuit"));
    logic->loadkodesirkuit();
    EXPECT_EQ(logic->state().circuitCode, "");
}

TEST_F(AdminTest, singleRaceCodesCountPerParticipantAndGroupCodesForEverybody) {
    // R codes count per logged participant. u1's highest is R-0009, so the next is R-0010. u2's
    // R-0042 gives R-0043, and u3, with none, starts at R-0001.
    logic->autokoderace();
    EXPECT_EQ(logic->state().raceCode, "R-0001");
    for (int i = 1; i <= 9; ++i) {
        addRace(QStringLiteral("R-%1").arg(i, 4, 10, QLatin1Char('0')), "u1");
    }
    addRace("R-0042", "u2");
    logic->autokoderace();
    EXPECT_EQ(logic->state().raceCode, "R-0010");
    app.loggedUserId = "u2";
    logic->autokoderace();
    EXPECT_EQ(logic->state().raceCode, "R-0043");
    app.loggedUserId = "u3";
    logic->autokoderace();
    EXPECT_EQ(logic->state().raceCode, "R-0001");

    // Group codes: one sequence over all participants; hand-typed codes without four final
    // digits are skipped.
    logic->autokoderacegroup();
    EXPECT_EQ(logic->state().raceCode, "G-0001");
    addRace("G-0007", "u1");
    addRace("G-0002", "u2");
    addRace("G-final", "u3");
    // G-0007 is the highest G code across all participants, so G-0008 follows. G-final has no four
    // trailing digits and is ignored.
    logic->autokoderacegroup();
    EXPECT_EQ(logic->state().raceCode, "G-0008");

    // The four digits wrap after 9999 and stay there.
    addRace("R-9999", "u3");
    // u3's R-9999 plus one loses its fifth digit, which gives R-0000.
    logic->autokoderace();
    EXPECT_EQ(logic->state().raceCode, "R-0000");
}

TEST_F(AdminTest, theKeyFilterRefusesEverythingButDigitsAndControlKeys) {
    struct Case {
        int code;
        bool accepted;
    } cases[] = {{'a', false}, {'.', false}, {' ', false}, {'~', false}, {'/', false}, {':', false},
                 {'0', true},  {'9', true},  {8, true},    {13, true},   {127, true},  {200, true}};
    // '/' and ':' sit just below and above the digit codes, so they test both edges of the
    // accepted range. Backspace (8), Enter (13), 127 and 200 pass without any message.
    for (const Case& c : cases) {
        messages.clear();
        EXPECT_EQ(logic->acceptNumberKey(c.code), c.accepted) << c.code;
        if (!c.accepted) {
            ASSERT_EQ(messages.shown.size(), 1u);
            EXPECT_EQ(messages.last().text, "Isi Berupa Angka! Coba Lagi!");
            // The refusal has a null title and no icon, unlike the success message later, whose
            // title is empty but not null.
            EXPECT_TRUE(messages.last().title.isNull());
            EXPECT_EQ(messages.last().icon, MessageIcon::None);
        } else {
            EXPECT_TRUE(messages.shown.empty());
        }
    }
    // An empty minutes value is shown back as 1.
    logic->setTimelimit("");
    EXPECT_EQ(logic->state().modelMinutesText, "1");
}

TEST_F(AdminTest, anEmptyFieldStopsTheStartBeforeAnythingIsWritten) {
    logic->open();
    messages.clear();
    // Clearing the bypass limit is enough to stop mulaiMain before any insert, so the session
    // keeps R-0000.
    logic->setText("txt_maxbypass", {});
    logic->mulaiMain();
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.last().text, "Terdapat Isian yang Masing Kosong Periksa Kembali");
    EXPECT_EQ(messages.last().title, "Peringatan");
    EXPECT_EQ(messages.last().icon, MessageIcon::Critical);
    EXPECT_EQ(value("SELECT COUNT(*) FROM t_race").toInt(), 0);
    EXPECT_EQ(value("SELECT id_race_det FROM t_penyisihan").toString(), "R-0000");
}

TEST_F(AdminTest, aSingleRaceIsEnrolledAndItsClockStartsAtZero) {
    logic->open();
    logic->autokoderace();
    messages.clear();
    // Queues the next random draw the logic asks for; with 0.37 the record's nourut comes out 3.
    randoms = {0.37};
    logic->mulaiMain();
    EXPECT_EQ(messages.texts(), QStringList{"Update Berhasil"});
    EXPECT_EQ(messages.last().title, "");
    EXPECT_FALSE(messages.last().title.isNull());
    EXPECT_EQ(messages.last().icon, MessageIcon::Information);

    store::Rows q = store::query(db(),
                                 "SELECT tgl_race, id_race_det, kd_paket, kd_sirkuit, "
                                 "id_peserta, lama, maks_salah, maks_bypass, ijin, nourut, "
                                 "Status FROM t_race");
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toDate(), QDate(2026, 1, 5));
    EXPECT_EQ(q.value(1).toString(), "R-0001");
    EXPECT_EQ(q.value(2).toString(), "T-B-S");
    EXPECT_EQ(q.value(3).toString(), logic->state().circuitCode);
    EXPECT_EQ(q.value(4).toString(), "u1");
    // lama, maks_salah and maks_bypass take the default settings 10, 10 and 20, and the package is
    // the first default model.
    EXPECT_EQ(q.value(5).toInt(), 10);
    EXPECT_EQ(q.value(6).toInt(), 10);
    EXPECT_EQ(q.value(7).toInt(), 20);
    EXPECT_EQ(q.value(8).toInt(), 1);
    EXPECT_EQ(q.value(9).toInt(), 3);
    EXPECT_EQ(q.value(10).toString(), "M");
    EXPECT_FALSE(q.next());
    EXPECT_EQ(value("SELECT COUNT(*) FROM t_penyisihan").toInt(), 1);
    EXPECT_EQ(value("SELECT id_race_det FROM t_penyisihan").toString(), "R-0001");
    EXPECT_EQ(app.activeSessionId, "R-0001");
    // A single race starts its clock at zero, whereas a group starts it at minus the waiting
    // seconds.
    EXPECT_EQ(app.elapsedSeconds, 0);
    EXPECT_TRUE(logic->state().clockTicking);
    EXPECT_EQ(raceScreens, QStringList{"R-0001"});
    // The race screen of this machine gets its participant, code, circuit and package.
    EXPECT_EQ(app.race.participantId, "u1");
    EXPECT_EQ(app.race.raceRecordCode, "R-0001");
    EXPECT_EQ(app.race.chosenSessionId, "R-0001");
    EXPECT_EQ(app.race.circuitCode, logic->state().circuitCode);
    EXPECT_EQ(app.race.packageCode, "T-B-S");
    EXPECT_EQ(app.race.rangeLimit.toDouble(), 20.0);
}

TEST_F(AdminTest, aHandTypedCodeRepeatsAnEarlierRaceOrIsRefused) {
    logic->open();
    addRace("R-0004", "u1", 12);
    // The session's wkt is what setAutoRaceCode(false) copies into elapsedSeconds.
    store::execute(db(), "UPDATE t_penyisihan SET wkt = 77");
    logic->setAutoRaceCode(false);
    EXPECT_FALSE(logic->state().raceCodeReadOnly);
    EXPECT_EQ(app.elapsedSeconds, 77);  // taken from the active session

    logic->setText("txt_koderace", "R-0005");
    messages.clear();
    // A code never used before is refused: no row is written and no race screen opens.
    logic->mulaiMain();
    EXPECT_EQ(messages.texts(),
              QStringList{"Kode Race Yang Diisi Manual Belum Pernah Dipakai Sebelumnya"});
    EXPECT_EQ(value("SELECT COUNT(*) FROM t_race").toInt(), 1);
    EXPECT_TRUE(raceScreens.isEmpty());

    logic->setText("txt_koderace", "R-0004");
    messages.clear();
    // Reusing R-0004 adds no row; it only resets that record's Status to M.
    logic->mulaiMain();
    EXPECT_EQ(messages.texts(), QStringList{"Update Berhasil"});
    EXPECT_EQ(value("SELECT COUNT(*) FROM t_race").toInt(), 1);
    EXPECT_EQ(value("SELECT Status FROM t_race").toString(), "M");
    EXPECT_EQ(value("SELECT skor FROM t_race").toInt(), 12);  // other columns kept

    // Back in automatic mode, the code is regenerated from u1's highest, R-0004, as R-0005.
    logic->setAutoRaceCode(true);
    EXPECT_TRUE(logic->state().raceCodeReadOnly);
    EXPECT_EQ(logic->state().raceCode, "R-0005");
}

TEST_F(AdminTest, aGroupOfThreeIsEnrolledAndTheClockWaitsTheTypedSeconds) {
    app.role = Role::Server;
    logic->open();
    logic->autokoderacegroup();
    // A stop left over from before; the enrolment clears kendali.
    store::execute(db(), "UPDATE t_penyisihan SET kendali = 'S'");
    picked = {"a1", "a2", "a3"};
    messages.clear();
    // Answer for the waiting-seconds input box; 15 puts the clock at -15.
    messages.inputAnswers = {"15"};
    int hidden = 0;
    QObject::connect(logic.get(), &admin::AdminLogic::hideRequested, [&] { ++hidden; });
    logic->mulaiMain();
    ASSERT_EQ(messages.shown.size(), 3u);
    EXPECT_EQ(messages.shown[0].text,
              "Apakah Kamu Ingin Mendaftarkan Peserta Lomba Pada Sesi ini?");
    EXPECT_EQ(messages.shown[0].icon, MessageIcon::Question);
    EXPECT_EQ(messages.shown[1].text, "Update Sebanyak 3 Berhasil Didaftarkan");
    EXPECT_EQ(messages.shown[1].icon, MessageIcon::Information);
    EXPECT_EQ(messages.shown[2].kind, "input");
    EXPECT_EQ(messages.shown[2].text, "Berapa detik waktu tunggu?");
    EXPECT_EQ(value("SELECT COUNT(*) FROM t_race WHERE id_race_det = 'G-0001' AND ijin = 1 "
                    "AND Status = 'M'")
                  .toInt(),
              3);
    // Ordering by id shows the rows were inserted in pick order.
    EXPECT_EQ(value("SELECT GROUP_CONCAT(id_peserta ORDER BY id) FROM t_race").toString(),
              "a1,a2,a3");
    EXPECT_EQ(value("SELECT kendali FROM t_penyisihan").toString(), "");  // old stop cleared
    EXPECT_EQ(app.elapsedSeconds, -15);
    EXPECT_EQ(hidden, 1);
    EXPECT_EQ(raceScreens, QStringList{"G-0001"});
}

TEST_F(AdminTest, aSecondClickOnTheStartWhileItsRequestIsOnItsWayEnrolsTheGroupOnce) {
    // As in the program: the statements run on the gateway's worker, the answers come later.
    logic.reset();
    gateway = store::DbGateway::threaded(home);
    store::DbGateway* const threaded = gateway.get();
    app.role = Role::Server;
    makeLogic();
    logic->open();
    logic->autokoderacegroup();
    // The code arrives asynchronously, so it is checked only after the worker is idle.
    ASSERT_TRUE(threaded->waitIdle(10000));
    EXPECT_EQ(logic->state().raceCode, "G-0001");
    picked = {"a1", "a2", "a3"};
    messages.clear();
    // Two answers are queued, so a wrongful second enrolment would show in the counts instead of
    // stalling on an empty input queue.
    messages.inputAnswers = {"15", "15"};
    logic->mulaiMain();
    logic->mulaiMain();  // clicked again before the database answered
    // Up to ten waits, because each answer may queue the next statement; the loop ends once
    // nothing is pending and the race screen has opened.
    for (int i = 0; i < 10 && (threaded->pending() > 0 || raceScreens.isEmpty()); ++i) {
        ASSERT_TRUE(threaded->waitIdle(10000));  // each answer may ask the next step
    }
    // Once: the question, the confirmation and the waiting seconds.
    EXPECT_EQ(messages.shown.size(), 3u) << messages.last().text.toStdString();
    EXPECT_EQ(value("SELECT COUNT(*) FROM t_race").toInt(), 3);
    EXPECT_EQ(raceScreens, QStringList{"G-0001"});
    EXPECT_EQ(app.elapsedSeconds, -15);
    // The answer is in: the start is taken again (and asks about the race now running).
    messages.yesNoAnswers = {false};
    logic->mulaiMain();
    for (int i = 0; i < 10 && threaded->pending() > 0; ++i) {
        ASSERT_TRUE(threaded->waitIdle(10000));
    }
    ASSERT_EQ(messages.shown.size(), 4u);
    EXPECT_TRUE(messages.last().text.startsWith("Lomba G-0001 Masih Berlangsung"));
    // Destroying the logic first keeps it from outliving the threaded gateway it was built with.
    logic.reset();  // before its gateway
}

TEST_F(AdminTest, aWaitThatIsNotANumberOrACancelledBoxWaitsTwentySeconds) {
    app.role = Role::Server;
    logic->open();
    picked = {"a1"};
    // Letters and a cancelled box (a null string) both fall back to a 20-second wait; a new group
    // code is generated before each start.
    for (const QString& answer : {QString("abc"), QString()}) {
        messages.inputAnswers = {answer};
        logic->autokoderacegroup();
        logic->mulaiMain();
        EXPECT_EQ(app.elapsedSeconds, -20) << answer.toStdString();
    }
}

TEST_F(AdminTest, aDeclinedQuestionOrAnEmptyGroupWritesNothing) {
    app.role = Role::Server;
    logic->open();
    logic->autokoderacegroup();
    messages.yesNoAnswers = {false};
    picked = {"a1"};
    // Declining the question, then starting with nobody picked, both leave t_race empty and the
    // session at R-0000.
    logic->mulaiMain();
    picked.clear();
    logic->mulaiMain();
    EXPECT_EQ(value("SELECT COUNT(*) FROM t_race").toInt(), 0);
    EXPECT_EQ(value("SELECT id_race_det FROM t_penyisihan").toString(), "R-0000");
    EXPECT_TRUE(raceScreens.isEmpty());
}

TEST_F(AdminTest, aDatabaseFailureDuringGroupEnrolmentEnrolsNobody) {
    app.role = Role::Server;
    logic->open();
    logic->autokoderacegroup();
    // The third id does not fit its column: the server refuses the third row.
    picked = {"a1", "a2", QString(300, QLatin1Char('x'))};
    messages.clear();
    logic->mulaiMain();
    // Two messages: the enrolment question, then the failure.
    ASSERT_EQ(messages.shown.size(), 2u);
    EXPECT_EQ(messages.last().icon, MessageIcon::Critical);
    EXPECT_TRUE(messages.last().text.startsWith("Pendaftaran Peserta Gagal"));
    EXPECT_EQ(value("SELECT COUNT(*) FROM t_race").toInt(), 0);
    EXPECT_EQ(value("SELECT id_race_det FROM t_penyisihan").toString(), "R-0000");
    EXPECT_TRUE(raceScreens.isEmpty());
    EXPECT_FALSE(logic->state().clockTicking);

    // The screen stays usable: the next try succeeds.
    picked = {"a1", "a2"};
    // After the failure the same screen enrols two participants.
    logic->mulaiMain();
    EXPECT_EQ(value("SELECT COUNT(*) FROM t_race").toInt(), 2);
}

TEST_F(AdminTest, anEmptySessionTableGetsItsRowAtTheStart) {
    // With t_penyisihan emptied, the start inserts the session row, marked aktif '1', instead of
    // updating one.
    store::execute(db(), "DELETE FROM t_penyisihan");
    logic->open();
    logic->autokoderace();
    logic->mulaiMain();
    EXPECT_EQ(value("SELECT COUNT(*) FROM t_penyisihan").toInt(), 1);
    EXPECT_EQ(value("SELECT id_race_det FROM t_penyisihan WHERE aktif = '1'").toString(), "R-0001");
    EXPECT_EQ(app.activeSessionId, "R-0001");
}

}  // namespace
}  // namespace zun::testing
