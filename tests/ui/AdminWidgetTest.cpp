/*
 * Tests the administrator screen that AdminScreenTest builds over a host and its logic, checking
 * it from the outside through widget texts, object names, rendered pixels and calls into the
 * logic. SetUp lets the base fixture decide whether to skip, keeps a pointer to the host's logic
 * and then builds the screen. The tests cover the model list and the session defaults, the
 * digit-only filter of number boxes, the unique object names, the browser address and its painted
 * code from config.ini, the auto-rotation options, the role-dependent enabling and hiding, and the
 * participant list that opens beside the screen.
 */
#include <QApplication>
#include <QCheckBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableView>

#include "config/ConnectionSettings.h"
#include "config/Ini.h"
#include "support/AdminScreenFixture.h"
#include "ui/ParticipantListDialog.h"

namespace zun::testing {
namespace {

class AdminWidgetTest : public AdminScreenTest {
  protected:
    // When the base fixture skips, no screen is built and logic stays null, so every test body
    // relies on the skip to stop before touching either.
    void SetUp() override {
        AdminScreenTest::SetUp();
        if (IsSkipped())
            return;
        logic = &host->logic();
        makeScreen();
    }

    // The widget found by its on-screen text among the screen's children of type T.
    template <typename T>
    T* find(const QString& text) {
        // The first match in findChildren order wins, so a text shared by two widgets of type T
        // (both "Auto" check boxes, for instance) is ambiguous; nullptr means no match, which is
        // why callers assert before use.
        for (T* w : screen->findChildren<T*>()) {
            if (w->text() == text)
                return w;
        }
        return nullptr;
    }

    // Only a KeyPress is sent, with key code 0 and the character as its text, and sendEvent
    // delivers it synchronously, so the widget's key handling has run by the time this returns.
    void type(QWidget* target, QChar c) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(target, &press);
    }

    // Not owned: it points into the host and is set only when the test is not skipped.
    admin::AdminLogic* logic = nullptr;
};

TEST_F(AdminWidgetTest, theScreenShowsTheModelListAndTheSessionDefaults) {
    EXPECT_EQ(screen->windowTitle(), "Kontrol Paket");
    auto* list = screen->findChild<QListWidget*>();
    ASSERT_NE(list, nullptr);
    // Eight models are listed, and the first is selected when the screen opens.
    EXPECT_EQ(list->count(), 8);
    EXPECT_EQ(list->currentRow(), 0);
    // The minutes box is found by its default text, so this fails as soon as that default changes.
    auto* minutes = find<QLineEdit>("10");
    ASSERT_NE(minutes, nullptr);

    // Only digits reach a number box.
    type(minutes, 'a');
    // A rejected key leaves exactly one message and keeps the box's text unchanged.
    EXPECT_EQ(messages.texts(), QStringList{"Isi Berupa Angka! Coba Lagi!"});
    EXPECT_EQ(minutes->text(), "10");

    // The results grid hides the participant id column.
    auto* grid = screen->resultsGrid();
    // Column 9 holds the id and is hidden, while column 1 carries the header "NAMA".
    EXPECT_TRUE(grid->isColumnHidden(9));
    EXPECT_EQ(grid->model()->headerData(1, Qt::Horizontal).toString(), "NAMA");
}

TEST_F(AdminWidgetTest, eachOfTheScreensOwnNamesLeadsToTheOneElementItNames) {
    // Scripts, the automation hook and the logic's focus order find the elements by these.
    struct Named {
        const char* name;
        const char* caption;  // of a button or check box; null for another element
        const char* kind;     // the element's class otherwise
    };
    // An entry with a caption must be a button whose text matches exactly, including the trailing
    // space of "chkpantau"; an entry without one is checked only by class through inherits.
    const Named named[] = {
        {"Command1", "Mulai Main", nullptr},
        {"Command2", "Logout", nullptr},
        {"Check3", "Auto", nullptr},
        {"Check1", "Auto", nullptr},
        {"Check2", "Hapus History Tertentu", nullptr},
        {"chkserentak", "Wkt Serentak", nullptr},
        {"chkacak", "Acak", nullptr},
        {"chkpantau", "Pantau Race Kelompok ", nullptr},
        {"cmdload", "...", nullptr},
        {"cmdHAPUS", "Hapus Semua", nullptr},
        {"cmdpause", "Jeda Lomba", nullptr},
        {"cmdresume", "Lanjutkan", nullptr},
        {"cmdstop", "Hentikan Lomba", nullptr},
        {"cmdrejoin", "Izinkan Login Ulang", nullptr},
        {"cmdtampillomba", "Tampilkan Lomba", nullptr},
        {"cmdkelas", "Tampilan Kelas", nullptr},
        {"cmdexport", "Ekspor CSV...", nullptr},
        {"cmdhasilkelas", "Hasil Kelas...", nullptr},
        {"cmdperkembangan", "Perkembangan Siswa...", nullptr},
        {"cmdfolderlaporan", "Folder Laporan...", nullptr},
        {"cmdpeserta", "Daftar Peserta / Impor Kelas...", nullptr},
        {"Frame2", nullptr, "QGroupBox"},
        {"Text1", nullptr, "QLineEdit"},
        {"Text2", nullptr, "QLineEdit"},
        {"Text3", nullptr, "QLineEdit"},
        {"txt_sirkuit", nullptr, "QComboBox"},
        {"txt_koderace", nullptr, "QLineEdit"},
        {"txt_durasi", nullptr, "QLineEdit"},
        {"txt_maxsalah", nullptr, "QLineEdit"},
        {"txt_maxbypass", nullptr, "QLineEdit"},
        {"timelimit", nullptr, "QLineEdit"},
        {"List1", nullptr, "QListWidget"},
        {"DataGrid1", nullptr, "QTableView"},
        {"lbl_pengguna", nullptr, "QLabel"},
        {"lbalamat", nullptr, "QLabel"},
        {"lbsidikjari", nullptr, "QLabel"},
    };
    for (const Named& n : named) {
        SCOPED_TRACE(n.name);
        // The search runs through the whole widget tree, so a size of 1 shows the name is unique
        // anywhere below the screen.
        const auto found = screen->findChildren<QWidget*>(QString::fromLatin1(n.name));
        ASSERT_EQ(found.size(), 1);
        if (n.caption != nullptr) {
            auto* button = qobject_cast<QAbstractButton*>(found.front());
            ASSERT_NE(button, nullptr);
            EXPECT_EQ(button->text(), QString::fromUtf8(n.caption));
        } else {
            EXPECT_TRUE(found.front()->inherits(n.kind));
        }
    }
    EXPECT_EQ(screen->resultsGrid()->objectName(), "DataGrid1");
}

TEST_F(AdminWidgetTest, theTeachersScreenShowsTheBrowserPagesAddressWithItsCode) {
    // The race web service of config.ini's section "Web" on this machine.
    config::tulisini(QStringLiteral("Web"), QStringLiteral("Alamat Siswa"),
                     QStringLiteral("kelas5a.lan"), config::configIniPath(scratch->home()));
    // Both keys are written to the scratch home's config.ini before the screen is rebuilt below.
    config::tulisini(QStringLiteral("Web"), QStringLiteral("Port"), QStringLiteral("8181"),
                     config::configIniPath(scratch->home()));
    // Replacing the fixture's screen destroys the one SetUp made, so the widget under test is
    // built with the web address already configured.
    screen = std::make_unique<ui::AdminWidget>(*host);
    auto* join = screen->findChild<QWidget*>(QStringLiteral("browserJoin"));
    ASSERT_NE(join, nullptr);
    EXPECT_FALSE(join->isHidden());
    auto* address = screen->findChild<QLabel*>(QStringLiteral("browserAddress"));
    ASSERT_NE(address, nullptr);
    EXPECT_TRUE(address->text().contains(QStringLiteral("http://kelas5a.lan:8181/")));
    // The code is painted: some of its modules are black, its corners' quiet zone white.
    auto* code = screen->findChild<QWidget*>(QStringLiteral("browserQr"));
    ASSERT_NE(code, nullptr);
    // grab renders the widget off screen, so the check works without showing it; pixel (1,1) lies
    // in the white quiet zone.
    const QImage picture = code->grab().toImage();
    EXPECT_EQ(picture.pixelColor(1, 1), QColor(Qt::white));
    bool black = false;
    // Both loops stop at the first black pixel, since a single black pixel is enough.
    for (int y = 0; y < picture.height() && !black; ++y) {
        for (int x = 0; x < picture.width() && !black; ++x) {
            black = picture.pixelColor(x, y) == QColor(Qt::black);
        }
    }
    EXPECT_TRUE(black);
}

TEST_F(AdminWidgetTest, rotationOptionsFollowTheAutoBox) {
    auto* serentak = find<QCheckBox>("Wkt Serentak");
    ASSERT_NE(serentak, nullptr);
    EXPECT_FALSE(serentak->isEnabled());
    // Turning auto rotation on enables the "Wkt Serentak" box and starts the Rotation timer;
    // turning it off reverses both.
    logic->setAutoRotation(true);
    EXPECT_TRUE(serentak->isEnabled());
    EXPECT_TRUE(host->timerActive(admin::AdminTimer::Rotation));
    logic->setAutoRotation(false);
    EXPECT_FALSE(serentak->isEnabled());
    EXPECT_FALSE(host->timerActive(admin::AdminTimer::Rotation));
}

TEST_F(AdminWidgetTest, theTeachersScreenStaysOnShowDuringTheRaceAndASingleMachineHidesIt) {
    screen->show();
    // A missing widget counts as disabled, so an absent name fails the checks that expect true but
    // would pass the ones that expect false.
    const auto enabled = [this](const char* name) {
        auto* w = screen->findChild<QWidget*>(QString::fromLatin1(name));
        return w != nullptr && w->isEnabled();
    };
    auto* greeting = screen->findChild<QLabel*>("lbl_pengguna");
    ASSERT_NE(greeting, nullptr);
    EXPECT_EQ(greeting->text(), "Hi, admin#Server");
    for (const char* name : {"chkpantau", "cmdpause", "cmdresume", "cmdstop", "cmdrejoin"}) {
        EXPECT_TRUE(enabled(name)) << name;
    }
    EXPECT_FALSE(enabled("cmdtampillomba")) << "no race under way";
    // On a server the hide request leaves the screen visible.
    emit logic->hideRequested();  // as "Mulai Main" opens the race
    EXPECT_TRUE(screen->isVisible());

    // Once the role changes, render() is called so the screen reapplies the role to the greeting
    // and the controls.
    app.role = Role::Single;
    screen->render();
    EXPECT_EQ(greeting->text(), "Hi, admin#Tunggal");
    for (const char* name :
         {"chkpantau", "cmdpause", "cmdresume", "cmdstop", "cmdrejoin", "cmdtampillomba"}) {
        EXPECT_FALSE(enabled(name)) << name;
    }
    emit logic->hideRequested();
    EXPECT_FALSE(screen->isVisible());
}

// "Kontrol Paket" runs on the teacher's account: its class list offers the import, and it
// opens beside the screen so that the session clock keeps ticking.
TEST_F(AdminWidgetTest, theClassListOfTheTeachersScreenOffersTheImport) {
    auto* open = find<QPushButton>("Daftar Peserta / Impor Kelas...");
    ASSERT_NE(open, nullptr);
    // The dialog is found as a child of the screen, so clicking the button parents it there, and
    // it opens without being modal.
    open->click();
    auto* list = screen->findChild<ui::ParticipantListDialog*>();
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(list->isVisible());
    EXPECT_FALSE(list->isModal());
    EXPECT_TRUE(list->logic().state().manage);
    QPushButton* import = nullptr;
    // When more than one button carries the import text, the last one found is kept.
    for (auto* b : list->findChildren<QPushButton*>()) {
        if (b->text() == "Impor Daftar Kelas...")
            import = b;
    }
    ASSERT_NE(import, nullptr);
    EXPECT_TRUE(import->isEnabled());
    list->close();
}

}  // namespace
}  // namespace zun::testing
