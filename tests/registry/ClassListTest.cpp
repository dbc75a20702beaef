/*
 * Checks how class-list text becomes participant rows, which problems stop a list, how passwords
 * are made, and how ClassListImport stores a previewed list. The parse tests call parseClassList
 * directly with a counting password maker, so generated passwords are predictable. The database
 * tests build a ClassListImport over a gateway and follow the order load or loadText, then
 * preview, then importAll, collecting the messages shown. Each database test starts with one
 * stored participant, guru, so a count of one means nothing was stored.
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "config/ConnectionSettings.h"
#include "config/Ini.h"
#include "registry/ClassList.h"
#include "registry/ClassListImport.h"
#include "store/Participants.h"
#include "store/Passwords.h"
#include "store/Sql.h"
#include "support/TestDatabase.h"

namespace zun::registry {
namespace {

// Passwords made for rows without one: P1, P2, ...
std::function<QString()> counting() {
    // The counter is held in a shared_ptr so every copy of the returned function advances the same
    // count; each call to counting() starts again at P1, which is why every test expects P1 for
    // its first made password.
    auto n = std::make_shared<int>(0);
    return [n] { return QStringLiteral("P%1").arg(++*n); };
}

// Keeps only the problem texts, so lists compare directly and a failed check can print them.
QStringList problemTexts(const ClassList& list) {
    QStringList out;
    for (const auto& p : list.problems)
        out << p.text;
    return out;
}

// Without a heading row, cells are read by position as id, name, class, colour and password; the
// blank line is skipped and the quoted cell keeps its comma.
TEST(ClassList, aPlainFileWithoutHeadingsReadsIdNameClassColourPassword) {
    const ClassList list = parseClassList(
        "ani,Ani Lestari,5A,3,rahasia\n"
        "budi , Budi Santoso , 5A\n"
        "\n"
        "citra,\"Dewi, Citra\",5B,,\n",
        counting());
    EXPECT_TRUE(list.problems.isEmpty()) << problemTexts(list).join('\n').toStdString();
    ASSERT_EQ(list.rows.size(), 3);
    EXPECT_EQ(list.rows[0].participant.id, "ani");
    EXPECT_EQ(list.rows[0].participant.warna.toInt(), 3);
    EXPECT_EQ(list.rows[0].password, "rahasia");
    EXPECT_FALSE(list.rows[0].passwordGenerated);
    EXPECT_EQ(list.rows[1].participant.id, "budi");  // blanks around cells dropped
    EXPECT_EQ(list.rows[1].participant.nama, "Budi Santoso");
    // An empty colour cell is held as a null value rather than zero, so the participant is stored
    // with no colour.
    EXPECT_TRUE(list.rows[1].participant.warna.isNull());
    // Budi's row has no password cell, so the counting maker gives P1; citra's empty password cell
    // also gets a made one, P2.
    EXPECT_EQ(list.rows[1].password, "P1");
    EXPECT_TRUE(list.rows[1].passwordGenerated);
    EXPECT_EQ(list.rows[2].line, 4);
    EXPECT_EQ(list.rows[2].participant.nama, "Dewi, Citra");
    EXPECT_EQ(list.rows[2].password, "P2");
    EXPECT_TRUE(list.importable());
}

// A heading names the columns in any order, here class, name, id and password, and semicolons are
// taken as separators; the bytes before the heading and the CRLF line ends do not spoil the cells.
TEST(ClassList, aHeadingLineSetsTheOrderAndSemicolonsSeparateSpreadsheetExports) {
    const ClassList list = parseClassList(
        "\xEF\xBB\xBFKelas;Nama;ID;Password\r\n"
        "6A;Eko;eko;\r\n"
        "6A;Fajar;fajar;f-pw\r\n",
        counting());
    EXPECT_TRUE(list.problems.isEmpty()) << problemTexts(list).join('\n').toStdString();
    ASSERT_EQ(list.rows.size(), 2);
    EXPECT_EQ(list.rows[0].participant.id, "eko");
    EXPECT_EQ(list.rows[0].participant.kelas, "6A");
    // An empty password cell under a heading counts as missing, so eko gets the made P1.
    EXPECT_EQ(list.rows[0].password, "P1");
    EXPECT_EQ(list.rows[1].password, "f-pw");
    EXPECT_EQ(list.rows[1].line, 3);
}

TEST(ClassList, badRowsAndRepeatedIdsAreReportedByLine) {
    const ClassList list = parseClassList(
        "ani,Ani,5A\n"            // 1 good
        ",Tanpa Id,5A\n"          // 2 no id
        "budi,,5A\n"              // 3 no name
        "citra,Citra,5A,merah\n"  // 4 colour not a number
        "dodo,Dodo\n"             // 5 too few cells
        "eko,Eko,5A,1,pw,x,y\n"   // 6 too many cells
        "ANI,Ani Lagi,5B\n"       // 7 same id as line 1 (letter case ignored)
        "gita,Gita,5A,10\n"       // 8 colour code past the ten
        "hana,Hana,5A,-1\n"       // 9 colour code below the ten
        "indah,Indah,5A,9\n"      // 10 good
        "fajar,\"Fajar,5A\n",     // 11 quote never closed
        counting());
    // A repeated id is matched without letter case and names the earlier line; a row must have 3
    // to 5 cells, and a colour must be an integer from 0 to 9.
    EXPECT_EQ(problemTexts(list), QStringList({"Baris 2: User ID kosong", "Baris 3: nama kosong",
                                               "Baris 4: kode warna \"merah\" bukan bilangan bulat",
                                               "Baris 5: jumlah kolom 2, seharusnya 3 sampai 5",
                                               "Baris 6: jumlah kolom 7, seharusnya 3 sampai 5",
                                               "Baris 7: User ID ANI sudah ada di baris 1",
                                               "Baris 8: kode warna 10 di luar 0 sampai 9",
                                               "Baris 9: kode warna -1 di luar 0 sampai 9",
                                               "Baris 11: tanda kutip tidak ditutup"}));
    EXPECT_FALSE(list.importable());
}

TEST(ClassList, anEmptyFileOrUnknownHeadingsAreNotImportable) {
    // A file of only blank lines gives one problem for the whole file instead of one per line.
    EXPECT_EQ(problemTexts(parseClassList("\n\n", counting())),
              QStringList{"Berkas tidak berisi peserta"});
    const ClassList list = parseClassList("id,nama,kelas,pasword\nani,Ani,5A,x\n", counting());
    EXPECT_EQ(problemTexts(list), QStringList{"Baris 1: kolom \"pasword\" tidak dikenal"});
    EXPECT_FALSE(list.importable());
}

// The same minimum as registration, for every password the file gives; a row below it is a
// problem of its line, so the whole file is refused.
TEST(ClassList, aGivenPasswordShorterThanTheMinimumIsAProblemOfItsLine) {
    // Each case gives the minimum length, the file text and the exact problems expected; an empty
    // problem list means the file must be importable.
    struct Case {
        int shortest;
        const char* file;
        QStringList problems;
    };
    const Case cases[] = {
        {4,
         "ani,Ani,5A,,1\nbudi,Budi,5A,,abcd\ncitra,Citra,5A,,abc\n",
         {"Baris 1: password terlalu pendek, minimal 4 karakter",
          "Baris 3: password terlalu pendek, minimal 4 karakter"}},
        {6,
         "id;nama;password\nani;Ani;abcde\nbudi;Budi;abcdef\n",
         {"Baris 2: password terlalu pendek, minimal 6 karakter"}},
        // No password in the file: one is made, and it is not checked against the file's rule.
        {4, "ani,Ani,5A\n", {}},
    };
    for (const Case& c : cases) {
        // The third argument is the minimum length: in the first case "1" and "abc" fall below 4,
        // while "abcd" meets it exactly.
        const ClassList list = parseClassList(QString::fromUtf8(c.file), counting(), c.shortest);
        EXPECT_EQ(problemTexts(list), c.problems) << c.file;
        EXPECT_EQ(list.importable(), c.problems.isEmpty()) << c.file;
    }
    // generatePassword gives the length asked for when it is long enough, but asking for 1 still
    // gives 8 characters.
    EXPECT_EQ(generatePassword(12).size(), 12);
    EXPECT_EQ(generatePassword(1).size(), 8);
}

TEST(ClassList, generatedPasswordsAreUnambiguousAndDiffer) {
    QStringList seen;
    for (int i = 0; i < 50; ++i) {
        // With no length given, each password is 8 characters long.
        const QString p = generatePassword();
        EXPECT_EQ(p.size(), 8);
        // Only letters without I, L and O, and digits 2 to 9, may appear.
        EXPECT_FALSE(p.contains(QRegularExpression("[^A-HJKMNP-Z2-9]"))) << p.toStdString();
        seen << p;
    }
    // Finding all 50 left after removing duplicates shows that no two draws were the same.
    seen.removeDuplicates();
    EXPECT_EQ(seen.size(), 50);
}

// The sheet is HTML, so an id and a name holding < and & must appear escaped, while the password
// appears as given.
TEST(ClassList, theLoginSheetListsEveryRowWithItsPasswordEscaped) {
    ClassListRow row;
    row.participant = {"a<b", "Ani & Co", "5A", {}, {}};
    row.password = "K7P2QMZX";
    const QString html = loginSheetHtml({row});
    EXPECT_TRUE(html.contains("a&lt;b"));
    EXPECT_TRUE(html.contains("Ani &amp; Co"));
    EXPECT_TRUE(html.contains("K7P2QMZX"));
}

// Import tests against a test database; DbTest may skip when no database is reachable, and SetUp
// then returns before touching it.
class ClassListImportDb : public testing::DbTest {
  protected:
    void SetUp() override {
        DbTest::SetUp();
        if (IsSkipped())
            return;
        // guru is stored before every test, so GURU in a file clashes with a stored id.
        store::insertParticipant(db(), {"guru", "Guru", "", 9, "UMUM"}, "guru-pw");
        import = std::make_unique<ClassListImport>(gatewayOver(*conn), messages, counting());
    }
    // Counts every participant, guru included.
    int participants() { return store::scalar(db(), "SELECT COUNT(*) FROM t_peserta").toInt(); }
    // Reads the raw pass column so a test can check that it holds a hash, not the plain text.
    QString storedHash(const QString& id) {
        return store::scalar(db(), "SELECT pass FROM t_peserta WHERE id_peserta = ?", {id})
            .toString();
    }
    std::unique_ptr<ClassListImport> import;
};

TEST_F(ClassListImportDb, aGoodFileStoresEveryRowWithHashedPasswordsAndKeepsTheSheet) {
    // The file is written into a temporary directory, so load reads it from disk and fileName
    // gives only its base name.
    QTemporaryDir dir;
    const QString path = dir.filePath("5a.csv");
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("id,nama,kelas,warna,password\nani,Ani,5A,2,rahasia\nbudi,Budi,5A,,\n");
    f.close();

    // load reads and previews the file; importAll is expected to store only after the preview
    // reports importable.
    ASSERT_TRUE(import->load(path));
    EXPECT_EQ(import->fileName(), "5a.csv");
    EXPECT_TRUE(import->preview().importable());
    EXPECT_EQ(import->importAll(), ImportOutcome::Imported);
    // The message counts the two imported rows, not the three in the table.
    EXPECT_EQ(messages.texts(), QStringList{"2 Peserta Berhasil Diimpor"});
    EXPECT_EQ(participants(), 3);

    const auto ani = store::findParticipant(db(), "ani");
    ASSERT_TRUE(ani.has_value());
    EXPECT_EQ(ani->nama, "Ani");
    EXPECT_EQ(ani->kelas, "5A");
    EXPECT_EQ(ani->warna.toInt(), 2);
    EXPECT_TRUE(store::findParticipant(db(), "budi")->warna.isNull());
    // Stored as registration stores them: hashed, and good for logging in.
    EXPECT_TRUE(store::isPasswordHash(storedHash("ani")));
    EXPECT_TRUE(store::isPasswordHash(storedHash("budi")));
    // Logging in with the plain passwords, one given and one made, shows the stored hashes match
    // what login checks.
    EXPECT_TRUE(store::findByCredentials(db(), "ani", "rahasia").has_value());
    EXPECT_TRUE(store::findByCredentials(db(), "budi", "P1").has_value());

    // imported() keeps each stored row with its plain password, so a login sheet can still be
    // printed; budi's is the made P1.
    ASSERT_EQ(import->imported().size(), 2);
    EXPECT_EQ(import->imported()[1].password, "P1");
    EXPECT_TRUE(import->imported()[1].passwordGenerated);
}

TEST_F(ClassListImportDb, idsTheDatabaseHoldsAreReportedByLineAndNothingIsStored) {
    // loadText takes text instead of a file; the preview checks each id against the database
    // without letter case, and against the earlier lines.
    ASSERT_TRUE(import->loadText("ani,Ani,5A\nGURU,Guru Baru,5A\nbudi,Budi,5A\nani,Ani 2,5A\n"));
    const QStringList problems = problemTexts(import->preview());
    // A clash with the database names the id as it is stored, guru, while a repeat within the file
    // names the earlier line.
    EXPECT_EQ(problems, QStringList({"Baris 2: User ID GURU sudah terdaftar (guru)",
                                     "Baris 4: User ID ani sudah ada di baris 1"}));
    // With problems in the preview, importAll stores nothing and only guru remains.
    EXPECT_EQ(import->importAll(), ImportOutcome::NotImportable);
    EXPECT_EQ(participants(), 1);
    EXPECT_FALSE(store::findParticipant(db(), "ani").has_value());
}

TEST_F(ClassListImportDb, badRowsStopTheWholeImport) {
    ASSERT_TRUE(import->loadText("ani,Ani,5A\nbudi,Budi,5A,biru\ncitra,Citra,5A\n"));
    // The row with the bad colour is left out of the preview rows, so two remain, yet its one
    // problem still stops the other two from being stored.
    EXPECT_EQ(import->preview().rows.size(), 2);
    EXPECT_EQ(problemTexts(import->preview()),
              QStringList{"Baris 2: kode warna \"biru\" bukan bilangan bulat"});
    EXPECT_EQ(import->importAll(), ImportOutcome::NotImportable);
    EXPECT_EQ(participants(), 1);
}

TEST_F(ClassListImportDb, anIdRegisteredAfterThePreviewUndoesTheRowsAlreadyStored) {
    ASSERT_TRUE(import->loadText("ani,Ani,5A\nbudi,Budi,5A\ncitra,Citra,5A\n"));
    ASSERT_TRUE(import->preview().importable());
    // Another machine registers the third id between the preview and the import: the
    // first two inserts succeed, the third is refused, and the first two must go again.
    store::insertParticipant(db(), {"Citra", "Citra Lain", "5C", {}, {}}, "x");
    // An insert refused by a new clash makes importAll return Refused and removes the rows already
    // inserted, so only guru and the new Citra remain.
    EXPECT_EQ(import->importAll(), ImportOutcome::Refused);
    EXPECT_EQ(messages.last().text,
              "Ada User ID yang Baru Saja Terdaftar, Tidak Ada Peserta yang Diimpor");
    EXPECT_FALSE(store::findParticipant(db(), "ani").has_value());
    EXPECT_FALSE(store::findParticipant(db(), "budi").has_value());
    EXPECT_EQ(participants(), 2);
    EXPECT_EQ(problemTexts(import->preview()),
              QStringList{"Baris 3: User ID citra sudah terdaftar (Citra)"});
    // Nothing counts as imported once the stored rows are undone.
    EXPECT_TRUE(import->imported().isEmpty());
}

TEST_F(ClassListImportDb, theMinimumOfTheSettingsHoldsForEveryRowAndMadePasswordsMeetIt) {
    // Writing 10 as the password length into the scratch home's config.ini makes 10 the minimum
    // for this import.
    config::tulisini(QStringLiteral("Pendaftaran"), QStringLiteral("Panjang Password"),
                     QStringLiteral("10"), config::configIniPath(scratch->home()));
    // Built without a password maker, the import uses its own, so the length of a made password
    // shows it follows the setting.
    ClassListImport real(gatewayOver(*conn), messages);  // the program's own password maker
    // rahasia123 has 11 characters and passes, and "1" is too short; budi's password is made, so
    // it is not checked.
    ASSERT_TRUE(real.loadText("ani,Ani,5A,,rahasia123\nbudi,Budi,5A\ncitra,Citra,5A,,1\n"));
    EXPECT_EQ(problemTexts(real.preview()),
              QStringList{"Baris 3: password terlalu pendek, minimal 10 karakter"});
    EXPECT_EQ(real.importAll(), ImportOutcome::NotImportable);
    EXPECT_EQ(participants(), 1);

    ASSERT_TRUE(real.loadText("ani,Ani,5A,,rahasia123\nbudi,Budi,5A\n"));
    ASSERT_TRUE(real.preview().importable());
    // The password made for budi has exactly the minimum, 10 characters.
    EXPECT_EQ(real.preview().rows[1].password.size(), 10);
    EXPECT_EQ(real.importAll(), ImportOutcome::Imported);
    EXPECT_EQ(participants(), 3);
}

TEST_F(ClassListImportDb, anUnreadableFileSaysWhichFile) {
    // A missing file makes load return false and puts the path in the message, and the preview has
    // no rows.
    EXPECT_FALSE(import->load("/nonexistent/kelas.csv"));
    EXPECT_EQ(messages.texts(), QStringList{"Berkas Tidak Dapat Dibaca: /nonexistent/kelas.csv"});
    EXPECT_TRUE(import->preview().rows.isEmpty());
}

// The pupils' account may look ids up but add no participant: the import is refused and the
// teacher reads the server's reason instead of a bare failure.
TEST_F(ClassListImportDb, anImportTheServerRefusesTellsTheServersReason) {
    // The pupils' account can read ids for the preview but cannot insert.
    auto pupils = pupilConnection();
    ClassListImport refused(gatewayOver(*pupils), messages, counting());
    ASSERT_TRUE(refused.loadText("ani,Ani,5A\nbudi,Budi,5A\n"));
    ASSERT_TRUE(refused.preview().importable());
    // Cleared so that the single message checked is the import's own.
    messages.clear();
    // A refusal by the server gives DatabaseError, unlike Refused, which is for ids registered
    // after the preview.
    EXPECT_EQ(refused.importAll(), ImportOutcome::DatabaseError);
    ASSERT_EQ(messages.shown.size(), 1u);
    const QString text = messages.last().text;
    // The message opens with a fixed line, and the server's text follows on the next line.
    EXPECT_TRUE(text.startsWith("Impor Gagal, Tidak Ada Peserta yang Diimpor\n"))
        << text.toStdString();
    // The server's own words: what it denied, and to whom.
    EXPECT_TRUE(text.contains("denied", Qt::CaseInsensitive)) << text.toStdString();
    EXPECT_TRUE(text.contains(pupils->settings().pupilUser)) << text.toStdString();
    EXPECT_EQ(participants(), 1);
    EXPECT_TRUE(refused.imported().isEmpty());
}

}  // namespace
}  // namespace zun::registry
