/*
 * Tests the participant-facing dialogs. RegistrationForm's captions depend on its mode, typed text
 * flows into its logic state, Enter moves focus, and its colour drop-down paints each code's
 * colour. With a database, saving or closing the form emits returnToEntry. The participant grid
 * shows its headings and widths and deletes the chosen row. Group picking copies selected ids into
 * the caller's list and warns at the cap. The participant list enables or disables actions
 * depending on which account it runs on.
 */
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableView>

#include "core/Random.h"
#include "store/Participants.h"
#include "support/TestDatabase.h"
#include "ui/GroupPickingDialog.h"
#include "ui/ParticipantListDialog.h"
#include "ui/RegistrationForm.h"

namespace zun::ui {
namespace {

using registry::RegistrationMode;

// Returns the first push button whose caption matches exactly, or nullptr if there is none.
QPushButton* buttonWithText(QWidget& w, const QString& text) {
    for (auto* b : w.findChildren<QPushButton*>()) {
        if (b->text() == text) {
            return b;
        }
    }
    return nullptr;
}

// Compares every pixel for exact equality and stops at the first match.
bool imageHasColour(const QImage& img, const QColor& c) {
    for (int y = 0; y < img.height(); ++y) {
        for (int x = 0; x < img.width(); ++x) {
            if (img.pixelColor(x, y) == c) {
                return true;
            }
        }
    }
    return false;
}

class ParticipantScreens : public ::testing::Test {
  protected:
    testing::FakeMessages messages;
    // Built from messages and then used by gateway, in declaration order. The seeded random keeps
    // any generated value the same from run to run.
    config::Connection conn{messages, QString()};
    std::unique_ptr<store::DbGateway> gateway = store::DbGateway::synchronous(conn);
    SeededRandom random{7};
};

TEST_F(ParticipantScreens, theRegistrationFormShowsTheCaptionsOfItsModeAndPassesTypedTextsOn) {
    RegistrationForm fromEntry(*gateway, messages, random, RegistrationMode::FromEntry);
    EXPECT_EQ(fromEntry.windowTitle(), "Registrasi Pengguna Baru");
    EXPECT_TRUE(buttonWithText(fromEntry, "DAFTAR") && buttonWithText(fromEntry, "TUTUP"));
    EXPECT_TRUE(buttonWithText(fromEntry, "Lihat yang Sudah Daftar"));

    RegistrationForm fromGroup(*gateway, messages, random, RegistrationMode::FromGroupPicking);
    EXPECT_TRUE(buttonWithText(fromGroup, "REGISTRASI") && buttonWithText(fromGroup, "KEMBALI"));

    auto* user = static_cast<QLineEdit*>(fromEntry.element("txt_user"));
    auto* pass = static_cast<QLineEdit*>(fromEntry.element("txt_pass"));
    EXPECT_EQ(pass->echoMode(), QLineEdit::Password);
    user->setFocus();
    // insert stands for typing. The quote and slash reach the logic state unchanged.
    user->insert("o'neil/5");
    EXPECT_EQ(fromEntry.logic().state().txt_user, "o'neil/5");
    auto* warna = static_cast<QComboBox*>(fromEntry.element("cmb_warna"));
    // The colour box is editable, and edited text reaches cmb_warna as well as picks from the list
    // do.
    warna->setEditText("7");
    EXPECT_EQ(fromEntry.logic().state().cmb_warna, "7");
    auto* kategori = static_cast<QComboBox*>(fromEntry.element("cmb_kategori"));
    EXPECT_EQ(kategori->currentText(), "SD");
    // Index 3 of the category list is UMUM, and the change reaches the logic at once.
    kategori->setCurrentIndex(3);
    EXPECT_EQ(fromEntry.logic().state().cmb_kategori, "UMUM");
}

TEST_F(ParticipantScreens, enterInABoxMovesTheFocusInsteadOfSaving) {
    RegistrationForm form(*gateway, messages, random, RegistrationMode::FromEntry);
    form.show();
    QApplication::setActiveWindow(&form);
    for (const char* from : {"txt_nama", "txt_kls", "cmb_warna"}) {
        QWidget* w = form.element(from);
        w->setFocus();
        // Enter goes to the element's focus proxy when it has one, since that widget receives the
        // keys.
        QWidget* target = w->focusProxy() ? w->focusProxy() : w;
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(target, &enter);
        // The expected target comes from the logic's own order, so the widget is checked against
        // it rather than against a list kept here.
        QWidget* expected = form.element(registry::Registration::nextFocus(from));
        ASSERT_NE(expected, nullptr);
        EXPECT_TRUE(expected->hasFocus() ||
                    (expected->focusProxy() && expected->focusProxy()->hasFocus()))
            << from;
    }
    EXPECT_TRUE(messages.shown.empty());  // nothing was saved on the way
}

TEST_F(ParticipantScreens, theColourDropDownListsItsCodesWithTheirColours) {
    RegistrationForm form(*gateway, messages, random, RegistrationMode::FromEntry);
    auto* warna = static_cast<QComboBox*>(form.element("cmb_warna"));
    ASSERT_EQ(warna->count(), 10);
    EXPECT_EQ(warna->itemText(0), "0");
    EXPECT_EQ(warna->itemText(9), "9");
    form.show();
    warna->showPopup();
    // Events are processed so the popup's view is painted before it is grabbed.
    QApplication::processEvents();
    const QImage popup = warna->view()->grab().toImage();
    warna->hidePopup();
    EXPECT_TRUE(imageHasColour(popup, QColor(230, 135, 35)));  // code 5
    EXPECT_TRUE(imageHasColour(popup, QColor(195, 145, 85)));  // code 9
    // When the variable names a folder, the popup image is saved there for inspection.
    if (const QString out = qEnvironmentVariable("ZUN_SAVE_RENDERS"); !out.isEmpty()) {
        popup.save(out + "/colour-popup.png");
    }
}

class ParticipantScreensDb : public testing::DbTest {
  protected:
    void SetUp() override {
        DbTest::SetUp();
        if (IsSkipped()) {
            return;
        }
        // Six participants, one of them with a slash inside its id. Grid and list tests use it to
        // show that ids are kept whole.
        for (const char* id : {"a1", "a2", "a/3", "a4", "a5", "a6"}) {
            store::insertParticipant(db(), {id, QString("Nama ") + id, "", 1, ""}, "pw");
        }
    }
    SeededRandom random{3};
};

TEST_F(ParticipantScreensDb, savingFromTheEntryScreenReturnsThereWithTheNewCredentials) {
    RegistrationForm form(gatewayOver(*conn), messages, RegistrationMode::FromEntry);
    QStringList returned;
    QObject::connect(&form, &RegistrationForm::returnToEntry,
                     [&](const QString& id, const QString& pw) { returned << id << pw; });
    form.show();
    static_cast<QLineEdit*>(form.element("txt_nama"))->insert("Nina");
    static_cast<QLineEdit*>(form.element("txt_user"))->insert("nina7");
    static_cast<QLineEdit*>(form.element("txt_pass"))->insert("Rahasia7");
    static_cast<QPushButton*>(form.element("Command1"))->click();
    // Saving emits the typed id and password, hides the form and stores a row those credentials
    // find.
    EXPECT_EQ(returned, QStringList({"nina7", "Rahasia7"}));
    EXPECT_FALSE(form.isVisible());
    EXPECT_TRUE(store::findByCredentials(db(), "nina7", "Rahasia7"));

    RegistrationForm closing(gatewayOver(*conn), messages, RegistrationMode::FromEntry);
    returned.clear();
    QObject::connect(&closing, &RegistrationForm::returnToEntry,
                     [&](const QString& id, const QString& pw) { returned << id << pw; });
    closing.show();
    closing.close();  // the window's close button works like "TUTUP"
    ASSERT_EQ(returned.size(), 2);
    // Closing without saving still emits returnToEntry, with null strings for both values.
    EXPECT_TRUE(returned[0].isNull() && returned[1].isNull());
    EXPECT_FALSE(closing.isVisible());
}

TEST_F(ParticipantScreensDb, theParticipantGridHasItsHeadingsWidthsAndDeletesTheChosenRow) {
    ParticipantListDialog dialog(gatewayOver(*conn), messages);
    ASSERT_TRUE(dialog.logic().loaddaftarnama());
    QTableView* grid = dialog.grid();
    ASSERT_EQ(grid->model()->rowCount(), 6);
    EXPECT_EQ(grid->model()->headerData(0, Qt::Horizontal).toString(), "USER ID");
    EXPECT_EQ(grid->model()->headerData(1, Qt::Horizontal).toString(), "NAMA PENGGUNA");
    EXPECT_EQ(grid->model()->headerData(2, Qt::Horizontal).toString(), "KODE WARNA");
    EXPECT_EQ(grid->columnWidth(0), 87);
    EXPECT_EQ(grid->columnWidth(1), 267);

    // Row 2 holds the slashed id. After a confirmed delete, a4 moves up into row 2 and that
    // participant is gone from the store.
    grid->selectRow(2);
    messages.yesNoAnswers = {true};
    buttonWithText(dialog, "HAPUS")->click();
    EXPECT_EQ(messages.last().text, "Data Berhasil Dihapus");
    ASSERT_EQ(grid->model()->rowCount(), 5);
    EXPECT_EQ(grid->model()->index(2, 0).data().toString(), "a4");
    EXPECT_FALSE(store::findParticipant(db(), "a/3"));
}

TEST_F(ParticipantScreensDb, clickingInTheGroupListCopiesTheWholeIdsAndWarnsFromFive) {
    QStringList lstgrup;
    GroupPickingDialog dialog(gatewayOver(*conn), messages, lstgrup, nullptr, &random);
    ASSERT_TRUE(dialog.logic().load());
    EXPECT_EQ(dialog.windowTitle(), "Daftar Grup");
    QListWidget* list = dialog.list();
    ASSERT_EQ(list->count(), 6);
    // List entries read id/name. Since the id itself holds a slash, the lstgrup check below proves
    // the whole id is copied, not only the text before the first slash.
    EXPECT_EQ(list->item(2)->text(), "a/3/Nama a/3");
    EXPECT_EQ(list->selectionMode(), QAbstractItemView::MultiSelection);

    for (int i = 0; i < 4; ++i) {
        // Each selection updates lstgrup at once, with no confirm step.
        list->item(i)->setSelected(true);
    }
    EXPECT_EQ(lstgrup, QStringList({"a1", "a2", "a/3", "a4"}));
    EXPECT_TRUE(messages.shown.empty());
    // Selecting a fifth item brings the count to 5, which shows the cap message once and a label
    // reading 5.
    list->item(5)->setSelected(true);
    EXPECT_EQ(lstgrup.size(), 5);
    EXPECT_EQ(messages.texts(),
              QStringList{"Untuk Saat ini dibatasi Maksumum 5 Peserta Per Kelompok"});
    auto labels = dialog.findChildren<QLabel*>();
    const bool countShown =
        std::any_of(labels.begin(), labels.end(), [](QLabel* l) { return l->text() == "5"; });
    EXPECT_TRUE(countShown);

    // Clearing the selection empties lstgrup again.
    list->clearSelection();
    EXPECT_TRUE(lstgrup.isEmpty());
}

// From the entry screen the list runs on the pupils' account: deleting and importing are not
// offered there, and the list says where the teacher finds them. On the teacher's account
// both are offered.
TEST_F(ParticipantScreensDb, importAndDeleteAreOfferedOnTheTeachersAccountOnly) {
    // A connection on the pupils' account: the list loads all six rows but offers neither deleting
    // nor importing.
    auto pupils = pupilConnection();
    auto pupilsGateway = store::DbGateway::synchronous(*pupils);
    ParticipantListDialog readOnly(*pupilsGateway, messages);
    ASSERT_TRUE(readOnly.logic().loaddaftarnama());
    EXPECT_EQ(readOnly.grid()->model()->rowCount(), 6);
    EXPECT_FALSE(buttonWithText(readOnly, "HAPUS")->isEnabled());
    EXPECT_FALSE(buttonWithText(readOnly, "Impor Daftar Kelas...")->isEnabled());
    auto* hint = readOnly.findChild<QLabel*>("lbguru");
    ASSERT_NE(hint, nullptr);
    EXPECT_FALSE(hint->isHidden());
    EXPECT_TRUE(hint->text().contains("Daftar Peserta / Impor Kelas..."));
    ASSERT_NE(buttonWithText(readOnly, "Login Guru..."), nullptr);
    EXPECT_FALSE(buttonWithText(readOnly, "Login Guru...")->isHidden());

    // The teacher's login on the list itself turns both on.
    ASSERT_TRUE(readOnly.logic().loginGuru("a1", "pw"));
    EXPECT_TRUE(buttonWithText(readOnly, "Impor Daftar Kelas...")->isEnabled());
    EXPECT_TRUE(buttonWithText(readOnly, "HAPUS")->isEnabled());
    EXPECT_TRUE(buttonWithText(readOnly, "Login Guru...")->isHidden());
    EXPECT_TRUE(hint->isHidden());

    // On the teacher's connection both actions are enabled from the start, without any login or
    // load.
    ParticipantListDialog teachers(gatewayOver(*conn), messages);
    EXPECT_TRUE(buttonWithText(teachers, "HAPUS")->isEnabled());
    EXPECT_TRUE(buttonWithText(teachers, "Impor Daftar Kelas...")->isEnabled());
    EXPECT_TRUE(teachers.findChild<QLabel*>("lbguru")->isHidden());
    EXPECT_TRUE(buttonWithText(teachers, "Login Guru...")->isHidden());
}

}  // namespace
}  // namespace zun::ui
