// The administrator's screen while a race is under way: the race context of the own race,
// history deletion and the race view reopened.
#include "support/AdminFixture.h"

namespace zun::testing {
namespace {

class RunningRaceTest : public AdminTest {
  protected:
    // A group race of two pupils started on this screen.
    void startGroupRace() {
        app.role = Role::Server;
        addParticipant("a1", "Ani");
        addParticipant("a2", "Budi");
        logic->open();
        // With no group race stored, the next code is G-0001; the picked pupils and the input
        // answer, the countdown in seconds, feed mulaiMain, which must open exactly one race
        // screen.
        logic->autokoderacegroup();
        picked = {"a1", "a2"};
        messages.inputAnswers = {"5"};
        logic->mulaiMain();
        ASSERT_EQ(raceScreens, QStringList{"G-0001"});
        // Clearing the messages leaves each test only its own.
        messages.clear();
    }

    int records(const QString& code) {
        return value("SELECT COUNT(*) FROM t_race WHERE id_race_det = ?", {code}).toInt();
    }
};

// The stale participantName must be replaced by the chosen participant's name, and the chosen
// session id must be the code of the opened screen.
TEST_F(RunningRaceTest, aSingleRaceKnowsThePupilsNameSoItsOwnLineIsFound) {
    addParticipant("u1", "Ulya Rahma");
    logic->open();
    logic->autokoderace();
    app.race.participantName = "someone before";
    logic->mulaiMain();
    ASSERT_EQ(raceScreens.size(), 1) << messages.texts().join('|').toStdString();
    EXPECT_EQ(app.race.participantId, "u1");
    EXPECT_EQ(app.race.participantName, "Ulya Rahma");
    EXPECT_EQ(app.race.chosenSessionId, raceScreens.front());
}

TEST_F(RunningRaceTest, historyOfTheRunningGroupRaceStaysUntilItIsStopped) {
    addParticipant("a9", "Citra");
    // G-0000 gives an earlier group race whose history may be deleted beside the running one.
    addRace("G-0000", "a9");  // an earlier group race
    startGroupRace();
    logic->tampilkanhasil();
    EXPECT_EQ(logic->runningRace(), "G-0001");
    EXPECT_FALSE(logic->deleteAllEnabled());

    // "Hapus Semua" refuses before asking.
    logic->deleteAllRows();
    EXPECT_EQ(messages.texts(),
              QStringList{"Lomba Kelompok Sedang Berlangsung, Histori Tidak Dapat Dihapus"});
    EXPECT_EQ(records("G-0001"), 2);

    // One row of the running race cannot be deleted; a row of an earlier race can.
    logic->setDeleteChosenRow(true);
    const auto& rows = logic->results().rows();
    // rowOf finds a race code's place in the listed rows, and returns -1 when the code is absent.
    const auto rowOf = [&](const QString& code) {
        for (int i = 0; i < rows.size(); ++i) {
            if (rows.at(i).raceCode == code)
                return i;
        }
        return -1;
    };
    messages.clear();
    logic->chooseRow(rowOf("G-0001"));
    EXPECT_EQ(messages.texts(),
              QStringList{"Lomba Ini Sedang Berlangsung, Datanya Tidak Dapat Dihapus"});
    EXPECT_EQ(records("G-0001"), 2);
    messages.clear();
    logic->chooseRow(rowOf("G-0000"));
    EXPECT_EQ(records("G-0000"), 0);
    EXPECT_TRUE(messages.texts().contains("Proses Penghapusan Berhasil"));

    // Stopped: the history may go.
    store::execute(db(), "UPDATE t_penyisihan SET kendali = 'S'");
    logic->tampilkanhasil();
    EXPECT_EQ(logic->runningRace(), "");
    EXPECT_TRUE(logic->deleteAllEnabled());
    messages.clear();
    logic->deleteAllRows();
    EXPECT_TRUE(messages.texts().contains("Hapus Data Berhasil"));
    EXPECT_EQ(records("G-0001"), 0);
}

TEST_F(RunningRaceTest, aRaceWhoseClockEndedAtTimeUpNoLongerBlocksDeletion) {
    startGroupRace();
    logic->tampilkanhasil();
    // Only the own clock stops and the session row is unchanged, so the "own clock ended at
    // time-up" case decides.
    logic->sessionClock().stop();  // as at time-up
    EXPECT_EQ(logic->runningRace(), "");
    EXPECT_TRUE(logic->deleteAllEnabled());
}

// With no running group race the view refuses with a message and opens nothing.
TEST_F(RunningRaceTest, theRaceViewOpensAgainForTheRunningRace) {
    app.role = Role::Server;
    logic->open();
    logic->showRaceView();
    EXPECT_EQ(messages.texts(), QStringList{"Tidak Ada Lomba Kelompok yang Sedang Berlangsung"});
    EXPECT_TRUE(raceScreens.isEmpty());

    // A race another run of the program started: its row and records are all there is.
    addParticipant("u1", "Pak Guru");
    // The record names pupil a1, but the participant name below comes from u1, the user greeted in
    // these tests; the circuit code comes from the record.
    store::execute(db(),
                   "INSERT INTO t_race (id_race_det, id_peserta, tgl_race, ijin, Status, "
                   "kd_sirkuit) VALUES ('G-0007', 'a1', '2026-01-05', 1, 'Race', 'S02')");
    store::execute(db(),
                   "UPDATE t_penyisihan SET id_race_det = 'G-0007', aktif = '1', sisawkt = 300, "
                   "kendali = ''");
    messages.clear();
    logic->showRaceView();
    EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join('|').toStdString();
    EXPECT_EQ(raceScreens, QStringList{"G-0007"});
    EXPECT_EQ(app.race.chosenSessionId, "G-0007");
    EXPECT_EQ(app.race.circuitCode, "S02");
    EXPECT_EQ(app.race.participantName, "Pak Guru");
    EXPECT_TRUE(logic->groupControls().showRace);
}

// The single role hides the administration during a race and has no group control; switching the
// same logic to the server role changes the greeting and stops the hiding.
TEST_F(RunningRaceTest, aSingleMachineHasNoGroupControlsAndGreetsItsUser) {
    logic->open();
    EXPECT_EQ(logic->greeting(), "Hi, u1#Tunggal");
    EXPECT_TRUE(logic->hidesDuringRace());
    const admin::GroupControls controls = logic->groupControls();
    EXPECT_FALSE(controls.watching || controls.raceControl || controls.rejoin || controls.showRace);
    app.role = Role::Server;
    EXPECT_EQ(logic->greeting(), "Hi, u1#Server");
    EXPECT_FALSE(logic->hidesDuringRace());
}

}  // namespace
}  // namespace zun::testing
