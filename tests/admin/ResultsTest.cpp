/*
 * Drives the results part of the administrator logic against the fixture's database: listing races
 * per role, writing and opening a participant's text report, deleting one row or all history,
 * letting a participant rejoin, and exporting the list to CSV. The fixture supplies the logic
 * object, the app state, the recorded message boxes with their scripted yes/no answers, and the
 * list of paths asked to open, with openSucceeds deciding whether opening works. Each test fills
 * the tables with addParticipant, addRace and addAnswer, calls tampilkanhasil to load the list,
 * and then acts on a row index of that list.
 */
#include <QFile>

#include "admin/ReportFolder.h"
#include "support/AdminFixture.h"

namespace zun::testing {
namespace {

class ResultsTest : public AdminTest {
  protected:
    // The base SetUp may skip the test, and then no participants are added.
    void SetUp() override {
        AdminTest::SetUp();
        if (IsSkipped())
            return;
        addParticipant("u1", "Ani", "SD 1");
        addParticipant("u2", "Budi", "SD 2");
    }
    QString reportFolder() const { return QDir(home).filePath("Documents/Laporan ZUN"); }
    int rowsOf(const QString& table) {
        return value("SELECT COUNT(*) FROM " + table).toInt();  // fixed table names only
    }
};

// The server role lists only G codes and the single role only R codes, with codes in ascending
// order and, within one code, the higher score first: G-0001 shows u2 with 8 before u1 with 4.
TEST_F(ResultsTest, eachRoleListsItsKindOfRaceInItsOrder) {
    addRace("G-0002", "u1", 10);
    addRace("G-0001", "u1", 4);
    addRace("G-0001", "u2", 8);
    addRace("R-0001", "u1", 2);
    addRace("R-0001", "u2", 6);
    app.role = Role::Server;
    logic->tampilkanhasil();
    QStringList listed;
    for (const auto& r : logic->results().rows())
        listed << r.raceCode + "/" + r.participantId;
    EXPECT_EQ(listed, (QStringList{"G-0001/u2", "G-0001/u1", "G-0002/u1"}));

    app.role = Role::Single;
    logic->tampilkanhasil();
    listed.clear();
    for (const auto& r : logic->results().rows())
        listed << r.raceCode + "/" + r.name;
    EXPECT_EQ(listed, (QStringList{"R-0001/Budi", "R-0001/Ani"}));

    const auto& model = logic->results();
    // The ten columns of the results, then whether the participant's screen is connected.
    EXPECT_EQ(model.columnCount(), 11);
    EXPECT_EQ(model.headerData(10, Qt::Horizontal).toString(), "KONEKSI");
    EXPECT_EQ(model.headerData(0, Qt::Horizontal).toString(), "KODE");
    EXPECT_EQ(model.headerData(8, Qt::Horizontal).toString(), "KEC");
    EXPECT_EQ(admin::ResultsTableModel::widthTwips(1), 1500);
    EXPECT_EQ(admin::ResultsTableModel::widthTwips(9), 0);
    // Row 0 is the top single race, u2 with score 6, so column 7 holds the score given to addRace.
    EXPECT_EQ(model.data(model.index(0, 2)).toString(), "2026-01-05");
    EXPECT_EQ(model.data(model.index(0, 7)).toString(), "6");
}

// chooseRow writes "<code>-<name>.txt" into the report folder and keeps its path and two report
// lines for the two answers in the state. On success it opens the file and then the folder without
// any message.
TEST_F(ResultsTest, choosingARowWritesTheReportIntoTheReportFolderAndOpensIt) {
    addRace("R-0003", "u1", 2);
    addAnswer("R-0003", "u1", "1+1", "2", "2 atau 2", 2, "Benar");
    addAnswer("R-0003", "u1", "2+2", "-", "-", 0, "bypass");
    logic->tampilkanhasil();
    logic->chooseRow(0);
    const QString path = QDir(reportFolder()).filePath("R-0003-Ani.txt");
    EXPECT_EQ(logic->state().reportPath, path);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray text = f.readAll();
    EXPECT_TRUE(text.startsWith("VORTANIX\r\n"));
    EXPECT_TRUE(text.contains("2).\t2+2\tjwb: -\t (bypass)\tkey: -\r\n"));
    EXPECT_EQ(logic->state().reportLines.size(), 2);
    EXPECT_EQ(opened, (QStringList{path, reportFolder()}));
    EXPECT_TRUE(messages.shown.empty());
}

// A race with no answer rows writes nothing and shows only the one message.
TEST_F(ResultsTest, aRaceWithoutAnswersIsNotReportedAndAFailedOpenIsExplained) {
    addRace("R-0003", "u1", 2);
    logic->tampilkanhasil();
    logic->chooseRow(0);
    EXPECT_EQ(messages.texts(), QStringList{"Tidak Bisa Dicetak Karena Tidak Ada Nilai"});
    EXPECT_FALSE(QFile::exists(QDir(reportFolder()).filePath("R-0003-Ani.txt")));

    messages.clear();
    addAnswer("R-0003", "u1", "1+1", "2", "2 atau 2", 2, "Benar");
    openSucceeds = false;
    // No program opens text files: the question says where the report is and offers its
    // folder; no is the end of it.
    const QString written = QDir(reportFolder()).filePath("R-0003-Ani.txt");
    // Message lines are joined with "\r", and the path is shown with native separators.
    const QString question = "Laporan Tersimpan di " + QDir::toNativeSeparators(written) +
                             "\rTidak Ada Program untuk Membukanya di Komputer Ini.\r"
                             "Buka Folder Laporan?";
    opened.clear();
    // With the open failing, the file is still written and the question offers the folder; "no"
    // ends it after the single attempt on the file.
    messages.yesNoAnswers = {false};
    logic->chooseRow(0);
    EXPECT_EQ(messages.texts(), QStringList{question});
    EXPECT_EQ(messages.last().kind, "ask");
    EXPECT_EQ(messages.last().title, "Laporan");
    EXPECT_EQ(opened, QStringList{written});
    EXPECT_TRUE(QFile::exists(written));

    // Yes opens the folder; when that fails too, the report's place is told once more.
    messages.clear();
    opened.clear();
    // On "yes" the folder open is tried too, and its failure adds a second, exclamation message
    // that repeats the report's place; no system error text is passed through.
    messages.yesNoAnswers = {true};
    logic->chooseRow(0);
    EXPECT_EQ(opened, (QStringList{written, reportFolder()}));
    ASSERT_EQ(messages.shown.size(), 2u);
    EXPECT_EQ(messages.last().text, "Folder Laporan Tidak Dapat Dibuka.\rLaporan Tersimpan di " +
                                        QDir::toNativeSeparators(written));
    EXPECT_EQ(messages.last().icon, MessageIcon::Exclamation);
    for (const auto& m : messages.shown) {
        EXPECT_FALSE(m.text.contains("No associated application")) << m.text.toStdString();
    }
}

// showReportFolder creates the folder before asking and shows its cleaned path with native
// separators. It opens the folder only on "yes", with no further message, and adds a second
// message when that open fails.
TEST_F(ResultsTest, theReportFolderButtonSaysWhereReportsGoAndOpensTheFolderOnYes) {
    const QString where = QDir::toNativeSeparators(QDir::cleanPath(reportFolder()));
    messages.yesNoAnswers = {false};
    logic->showReportFolder();
    EXPECT_EQ(messages.texts(),
              QStringList{"Laporan Tersimpan di " + where + "\rBuka Folder Laporan?"});
    EXPECT_TRUE(QFileInfo(reportFolder()).isDir()) << "made before it is named";
    EXPECT_TRUE(opened.isEmpty());

    messages.clear();
    messages.yesNoAnswers = {true};
    logic->showReportFolder();
    EXPECT_EQ(opened, QStringList{QDir::cleanPath(reportFolder())});
    EXPECT_EQ(messages.shown.size(), 1u);

    messages.clear();
    openSucceeds = false;
    messages.yesNoAnswers = {true};
    logic->showReportFolder();
    ASSERT_EQ(messages.shown.size(), 2u);
    EXPECT_EQ(messages.last().text,
              "Folder Laporan Tidak Dapat Dibuka.\rLaporan Tersimpan di " + where);
}

// A plain file named Documents keeps the preferred folder from being made, so the report lands in
// the fallback folder directly under home.
TEST_F(ResultsTest, theReportGoesToTheFallbackFolderWhenThePreferredOneCannotBeMade) {
    // A file where the documents folder should be.
    QFile blocker(QDir(home).filePath("Documents"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    addRace("R-0003", "u1", 2);
    addAnswer("R-0003", "u1", "1+1", "2", "2 atau 2", 2, "Benar");
    logic->tampilkanhasil();
    logic->chooseRow(0);
    EXPECT_TRUE(QFile::exists(QDir(home).filePath("Laporan ZUN/R-0003-Ani.txt")));
}

// Whatever the code or name hold, reportFilePath keeps the file directly inside the given folder;
// the exact names show "/" replaced by "_", so "../x" becomes ".._x".
TEST_F(ResultsTest, aHostileNameOrCodeCannotWriteOutsideTheReportFolder) {
    const QStringList names = {"../../escape", "a/b\\c", QString::fromLatin1("nul\0x", 5), "..",
                               "\x01\x1f"};
    for (const QString& name : names) {
        const QString path = admin::reportFilePath(reportFolder(), "../R-0001", name);
        EXPECT_EQ(QFileInfo(path).absolutePath(), QDir(reportFolder()).absolutePath())
            << name.toStdString();
        EXPECT_FALSE(QFileInfo(path).fileName().contains('/'));
    }
    EXPECT_EQ(admin::reportFileName("R-0001", "../x"), "R-0001-.._x.txt");
    EXPECT_EQ(admin::reportFileName("R-0001", "Dodo"), "R-0001-Dodo.txt");

    // Through the whole chooseRow path, a participant named with three parent steps still yields
    // exactly one file in the report folder and none above it.
    addParticipant("evil", "../../../escape");
    addRace("R-0009", "evil", 2);
    addAnswer("R-0009", "evil", "1+1", "2", "2 atau 2", 2, "Benar");
    logic->tampilkanhasil();
    logic->chooseRow(0);
    EXPECT_EQ(QDir(reportFolder()).entryList(QDir::Files),
              QStringList{"R-0009-.._.._.._escape.txt"});
    EXPECT_FALSE(QFile::exists(QDir(home).filePath("escape.txt")));
}

TEST_F(ResultsTest, deletingOneRaceLeavesTheOtherParticipantsRaceOfTheSameCodeAlone) {
    addRace("R-0002", "u1", 2);
    addRace("R-0002", "u2", 4);
    addAnswer("R-0002", "u1", "1+1", "2", "2 atau 2", 2, "Benar");
    addAnswer("R-0002", "u2", "1+2", "3", "3 atau 3", 2, "Benar");
    logic->tampilkanhasil();
    // With setDeleteChosenRow(true), chooseRow deletes instead of reporting; row 1 is u1, listed
    // after u2's higher score.
    logic->setDeleteChosenRow(true);
    messages.yesNoAnswers = {false};
    logic->chooseRow(1);  // Ani, lower score
    // A "no" cancels with a message and keeps both records.
    EXPECT_EQ(messages.last().text, "Kamu Membatalkan Proses Penghapusan");
    EXPECT_EQ(rowsOf("t_race"), 2);

    messages.clear();
    // The next chooseRow, with no scripted answer left, is expected to delete: only u1's rows
    // leave both tables although u2 shares R-0002, and the list reloads to one row.
    logic->chooseRow(1);
    EXPECT_EQ(messages.texts(),
              (QStringList{"Apakah Kamu Ingin Menghapus", "Proses Penghapusan Berhasil"}));
    EXPECT_EQ(messages.shown[1].title, "Informasi");
    EXPECT_EQ(value("SELECT GROUP_CONCAT(id_peserta) FROM t_race").toString(), "u2");
    EXPECT_EQ(value("SELECT GROUP_CONCAT(id_peserta) FROM t_det_race").toString(), "u2");
    EXPECT_EQ(logic->results().rows().size(), 1);
    EXPECT_EQ(logic->state().raceCode, "R-0001");  // u1 has no race left
}

// deleteAllRows removes only the history of the current role's kind from both tables: the server
// role takes the G rows and keeps R-0001, and the single role then takes the rest.
TEST_F(ResultsTest, deletingAllHistoryKeepsTheOtherRolesRaces) {
    addRace("R-0001", "u1", 2);
    addRace("G-0001", "u1", 2);
    addRace("G-0001", "u2", 2);
    addAnswer("R-0001", "u1", "1+1", "2", "2", 2, "Benar");
    addAnswer("G-0001", "u2", "1+1", "2", "2", 2, "Benar");
    app.role = Role::Server;
    // A "no" cancels with an exclamation message and deletes nothing.
    messages.yesNoAnswers = {false};
    logic->deleteAllRows();
    EXPECT_EQ(messages.last().text, "Penghapusan Data Dibatalkan");
    EXPECT_EQ(messages.last().icon, MessageIcon::Exclamation);
    EXPECT_EQ(rowsOf("t_race"), 3);

    messages.clear();
    logic->deleteAllRows();
    EXPECT_EQ(messages.last().text, "Hapus Data Berhasil");
    EXPECT_EQ(value("SELECT GROUP_CONCAT(id_race_det) FROM t_race").toString(), "R-0001");
    EXPECT_EQ(value("SELECT GROUP_CONCAT(id_race_det) FROM t_det_race").toString(), "R-0001");
    EXPECT_EQ(logic->state().raceCode, "G-0001");

    app.role = Role::Single;
    logic->deleteAllRows();
    EXPECT_EQ(rowsOf("t_race"), 0);
    EXPECT_EQ(rowsOf("t_det_race"), 0);
}

// allowRejoin takes a listed row: row 1 is u2, with the lower score, whose Status goes back to "M"
// while u1 stays at "Race".
TEST_F(ResultsTest, aCrashedParticipantIsLetBackIntoTheRace) {
    addRace("G-0001", "u1", 4);
    addRace("G-0001", "u2", 2);
    store::execute(db(), "UPDATE t_race SET Status = 'Race'");
    app.role = Role::Server;
    logic->tampilkanhasil();
    logic->allowRejoin(1);  // Budi
    EXPECT_EQ(value("SELECT Status FROM t_race WHERE id_peserta = 'u2'").toString(), "M");
    EXPECT_EQ(value("SELECT Status FROM t_race WHERE id_peserta = 'u1'").toString(), "Race");
}

// The name holds a separator, quotes and a leading "="; the export quotes that field, doubles the
// inner quotes and puts "'" before it. Rows follow the list order, higher score first.
TEST_F(ResultsTest, theListedResultsExportToCsv) {
    addParticipant("u3", "=cmd, \"x\"");
    addRace("R-0001", "u3", 6);
    addRace("R-0001", "u1", 2);
    store::execute(db(), "UPDATE t_race SET kecepatan = 0.85 WHERE id_peserta = 'u1'");
    logic->tampilkanhasil();
    const QString path = QDir(home).filePath("hasil.csv");
    const auto written = [&path] {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    // csvDialectFor('.') gives "," between fields and "." in numbers.
    ASSERT_TRUE(logic->exportCsv(path, admin::csvDialectFor(u'.')));
    EXPECT_EQ(written(),
              "\xEF\xBB\xBFKODE,NAMA,TGL,JSOAL,B,S,P,SKOR,KEC,ID\r\n"
              "R-0001,\"'=cmd, \"\"x\"\"\",2026-01-05,0,0,0,0,6,0,u3\r\n"
              "R-0001,Ani,2026-01-05,0,0,0,0,2,0.85,u1\r\n");

    // For a spreadsheet with a decimal comma: ";" between fields, "," in numbers.
    ASSERT_TRUE(logic->exportCsv(path, admin::csvDialectFor(u',')));
    EXPECT_EQ(written(),
              "\xEF\xBB\xBFKODE;NAMA;TGL;JSOAL;B;S;P;SKOR;KEC;ID\r\n"
              "R-0001;\"'=cmd, \"\"x\"\"\";2026-01-05;0;0;0;0;6;0;u3\r\n"
              "R-0001;Ani;2026-01-05;0;0;0;0;2;0,85;u1\r\n");
}

// The grid writes a speed's fraction with the separator of the numbers on every other screen.
TEST_F(ResultsTest, theGridShowsTheSpeedWithTheConfiguredDecimalSeparator) {
    addRace("R-0001", "u1", 2);
    store::execute(db(), "UPDATE t_race SET kecepatan = 0.85");
    logic->tampilkanhasil();
    admin::ResultsTableModel& grid = logic->results();
    ASSERT_EQ(grid.rowCount(), 1);
    // Column 8 is the speed; setDecimalPoint changes only how later data calls format it, so the
    // same index reads both ways.
    const QModelIndex speed = grid.index(0, 8);
    grid.setDecimalPoint(u',');
    EXPECT_EQ(grid.data(speed).toString(), "0,85");
    grid.setDecimalPoint(u'.');
    EXPECT_EQ(grid.data(speed).toString(), "0.85");
}

}  // namespace
}  // namespace zun::testing
