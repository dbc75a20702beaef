/*
 * Tests the class results dialog opened from the administrator screen, together with the PDF
 * output of the class results. The fixture stores three participants and race rows under two race
 * codes, builds the screen and calls tampilkanhasil to fill the results grid. The dialog takes its
 * initial race from the selected grid row, lists both codes and reloads when the choice changes.
 * The PDF test builds HTML from race data, writes it to a PDF and, when pdftotext is installed,
 * reads the names back from the file.
 */
#include <QApplication>
#include <QComboBox>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTableView>
#include <QTemporaryDir>
#include <QTextBrowser>

#include "store/Sql.h"
#include "support/AdminScreenFixture.h"
#include "ui/ClassResultsDialog.h"
#include "ui/ClassResultsPrinting.h"

namespace zun::testing {
namespace {

class ClassResultsDialogTest : public AdminScreenTest {
  protected:
    void SetUp() override {
        AdminScreenTest::SetUp();
        if (IsSkipped())
            return;
        // u2 and u3 share G-0002, so that race has two results and G-0001 has one.
        for (const auto& [id, name, code, score] :
             {std::tuple{"u1", "Ani", "G-0001", 6}, std::tuple{"u2", "Budi", "G-0002", 4},
              std::tuple{"u3", "Citra", "G-0002", 8}}) {
            // INSERT IGNORE skips a participant id that already exists, while the race rows are
            // inserted every time.
            store::execute(db(),
                           "INSERT IGNORE INTO t_peserta (id_peserta, pass, nama, kelas) "
                           "VALUES (?, '', ?, '5A')",
                           {id, name});
            store::execute(db(),
                           "INSERT INTO t_race (id_race_det, id_peserta, tgl_race, ijin, Status, "
                           "skor) VALUES (?, ?, '2026-01-05', 1, 'S', ?)",
                           {code, id, score});
        }
        makeScreen();
        // Filling the results grid here lets the test pick a row without first pressing a button.
        host->logic().tampilkanhasil();
    }
};

TEST_F(ClassResultsDialogTest, theButtonOpensTheResultsOfTheChosenRowsRace) {
    QTableView* grid = screen->resultsGrid();
    grid->setCurrentIndex(grid->model()->index(1, 1));  // G-0002, Citra first
    auto* button = screen->findChild<QPushButton*>("cmdhasilkelas");
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->text(), "Hasil Kelas...");
    button->click();
    auto* dialog = screen->findChild<ui::ClassResultsDialog*>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->isVisible());
    // Not modal: the session clock keeps running while the results are looked at.
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    auto* race = dialog->findChild<QComboBox*>("cbokoderace");
    ASSERT_NE(race, nullptr);
    EXPECT_EQ(race->count(), 2);
    EXPECT_EQ(race->currentText(), "G-0002");
    // The row with score 8 comes ahead of the one with 4.
    const auto& rows = dialog->logic().results().rows;
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0].name, "Citra");
    EXPECT_TRUE(dialog->findChild<QTextBrowser*>()->toPlainText().contains("Budi"));

    // Changing the combo box reloads the results for the other race without reopening the dialog.
    race->setCurrentText("G-0001");
    ASSERT_EQ(dialog->logic().results().rows.size(), 1);
    EXPECT_EQ(dialog->logic().results().rows[0].name, "Ani");
    dialog->close();
}

TEST(ClassResultsPdf, theDocumentBecomesAPdfWithEveryName) {
    QTemporaryDir dir;
    store::ClassRaceData data;
    data.raceCode = "G-0007";
    for (const char* name : {"Ani Lestari", "Budi Santoso"}) {
        store::ClassRaceRecord r;
        r.participantId = name;
        r.name = name;
        r.score = 4;
        data.records << r;
    }
    // The C locale keeps the generated text independent of the machine's language settings.
    const QString html = admin::classResultsHtml(admin::buildClassResults(data),
                                                 QDateTime::currentDateTime(), QLocale::c());
    const QString path = dir.filePath("hasil.pdf");
    ASSERT_TRUE(ui::writeClassResultsPdf(html, path));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.read(5) == "%PDF-");
    f.close();

    const QString pdftotext = QStandardPaths::findExecutable("pdftotext");
    // The skip comes after the PDF header check, so the header is always checked, but the text
    // check and the failing-path check below run only when pdftotext exists.
    if (pdftotext.isEmpty()) {
        GTEST_SKIP() << "pdftotext (poppler-utils) is missing: the PDF's text is not checked";
    }
    QProcess p;
    // With "-" as its output file, pdftotext writes the text to standard output, and -layout keeps
    // the words on their lines.
    p.start(pdftotext, {"-layout", path, "-"});
    ASSERT_TRUE(p.waitForFinished(30000));
    const QString text = QString::fromUtf8(p.readAllStandardOutput());
    EXPECT_TRUE(text.contains("Hasil Lomba Kelas")) << text.toStdString();
    EXPECT_TRUE(text.contains("G-0007"));
    EXPECT_TRUE(text.contains("Ani Lestari"));
    EXPECT_TRUE(text.contains("Budi Santoso"));

    // A path inside a folder that does not exist makes the write return false.
    EXPECT_FALSE(ui::writeClassResultsPdf(html, dir.filePath("no/such/folder/x.pdf")));
}

}  // namespace
}  // namespace zun::testing
