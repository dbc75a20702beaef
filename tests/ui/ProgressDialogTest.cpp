// "Perkembangan Siswa" from the teacher's screen, against the real server: the button opens the
// window beside "Kontrol Paket", which renders what its logic read; picking a class and a
// pupil in the window reads again.
#include <QApplication>
#include <QComboBox>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>

#include "store/Sql.h"
#include "support/AdminScreenFixture.h"
#include "ui/ProgressDialog.h"

namespace zun::testing {
namespace {

// Seeds three pupils, two in class 5A and one in 5B, each with one finished race of 40 answers,
// and then builds the admin screen over them.
class ProgressDialogTest : public AdminScreenTest {
  protected:
    void SetUp() override {
        AdminScreenTest::SetUp();
        // When the base setup skipped the test, seeding and building the screen are both left out.
        if (IsSkipped())
            return;
        for (const auto& [id, name, school] :
             {std::tuple{"u1", "Ani", "5A"}, std::tuple{"u2", "Budi", "5A"},
              std::tuple{"u3", "Citra", "5B"}}) {
            // INSERT IGNORE lets the setup go on when a pupil row with the same key already
            // exists.
            store::execute(db(),
                           "INSERT IGNORE INTO t_peserta (id_peserta, pass, nama, kelas) "
                           "VALUES (?, '', ?, ?)",
                           {id, name, school});
            store::execute(db(),
                           "INSERT INTO t_race (id_race_det, id_peserta, tgl_race, ijin, Status, "
                           "keterangan, totalsoal) VALUES ('G-0001', ?, '2026-01-05', 1, 'S', "
                           "'Finish', 30)",
                           {id});
            // Even i are fraction sums and odd i are whole sums, so each pupil gets 20 of each.
            // Only Budi's 20 fraction answers are wrong, with nilai 0. given_wkt grows by 5 with
            // each answer, from 5 to 200.
            for (int i = 0; i < 40; ++i) {
                // Budi gets every fraction sum wrong the same way; the whole sums are right.
                const bool fraction = i % 2 == 0;
                const bool right = !fraction || QString(id) != "u2";
                store::execute(db(),
                               "INSERT INTO t_det_race (id_race_det, id_peserta, soal, jwbsiswa, "
                               "`key`, nilai, given_wkt) VALUES ('G-0001', ?, ?, ?, ?, ?, ?)",
                               {id, fraction ? "1 / 2+1 / 3" : "12+7",
                                right ? (fraction ? "5 / 6" : "19") : "2 / 5",
                                fraction ? "5 / 6" : "19", right ? 2 : 0, 5 * (i + 1)});
            }
        }
        makeScreen();
    }
};

// Budi is the only pupil with a kind at 0%, which is why the help table has one row. His 20
// identical wrong answers are counted as one shape, ×20.
TEST_F(ProgressDialogTest, theButtonOpensTheClassAndPupilViewsAndTheClassChoiceReadsAgain) {
    auto* button = screen->findChild<QPushButton*>("cmdperkembangan");
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->text(), "Perkembangan Siswa...");
    button->click();
    auto* dialog = screen->findChild<ui::ProgressDialog*>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << "the session clock keeps running";
    EXPECT_EQ(dialog->windowTitle(), "Perkembangan Siswa");

    auto* help = dialog->findChild<QTableWidget*>("tblbantuan");
    ASSERT_NE(help, nullptr);
    ASSERT_EQ(help->rowCount(), 1);
    EXPECT_EQ(help->item(0, 0)->text(), "Budi");
    EXPECT_EQ(help->item(0, 2)->text(), "Pecahan (+) 0% benar dari 20 soal");
    auto* shapes = dialog->findChild<QTableWidget*>("tblbentuk");
    ASSERT_GE(shapes->rowCount(), 1);
    EXPECT_EQ(shapes->item(0, 0)->text(), "n / n+n / n");
    EXPECT_TRUE(shapes->item(0, 3)->text().startsWith("1 / 2+1 / 3 → 2 / 5 (kunci 5 / 6) ×20"))
        << shapes->item(0, 3)->text().toStdString();

    auto* pupils = dialog->findChild<QListWidget*>("lstsiswa");
    ASSERT_EQ(pupils->count(), 3);
    // Row 1 is Budi, whose two kinds are whole sums and fractions. The fraction row shows 0%
    // because every one of his fraction answers was wrong.
    pupils->setCurrentRow(1);
    auto* kinds = dialog->findChild<QTableWidget*>("tbljenis");
    ASSERT_EQ(kinds->rowCount(), 2);
    EXPECT_EQ(kinds->item(1, 0)->text(), "Pecahan (+)");
    EXPECT_EQ(kinds->item(1, 2)->text(), "0%");
    EXPECT_EQ(kinds->item(0, 3)->text(), "12,0") << "one answer each 5 s";

    auto* school = dialog->findChild<QComboBox*>("cbokelas");
    ASSERT_EQ(school->count(), 3);  // every class, 5A, 5B
    // Index 2 is 5B, which holds only Citra. She has no wrong answers, so the pupil list shrinks
    // to one and the help table empties.
    school->setCurrentIndex(2);
    EXPECT_EQ(pupils->count(), 1);
    EXPECT_EQ(help->rowCount(), 0);
    // No message was raised at any step of the test.
    EXPECT_TRUE(messages.shown.empty());
}

}  // namespace
}  // namespace zun::testing
