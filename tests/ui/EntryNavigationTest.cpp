/*
 * Drives Navigation through the screens before a race with real key events, clicks and a test
 * database. The fixture seeds one participant, every t_penyisihan row and one t_race row. It then
 * builds Navigation with counters in place of ending other copies and quitting, installs
 * placeholder screens and shows the entry screen. Each test acts on the current screen, reads
 * nav->current() to see where navigation moved, and checks the shared AppState and the fake
 * messages for side effects. Tests that need the real registration or race screens call
 * installScreens first.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "PlaceholderScreens.h"
#include "core/Clock.h"
#include "store/Participants.h"
#include "store/Sql.h"
#include "support/TestDatabase.h"
#include "ui/EntryScreenWidget.h"
#include "ui/Navigation.h"
#include "ui/ParticipantLoginWidget.h"
#include "ui/RegistrationForm.h"
#include "ui/WaitingRoomWidget.h"

namespace zun::ui {
namespace {

// Types text into a box key by key, as a user does, then optionally presses Enter.
void type(QWidget* w, const QString& text, bool enter = false) {
    // Focus moves to the box first, as a user's click would. sendEvent delivers each event
    // synchronously, so the text is in place when the function returns.
    w->setFocus();
    for (const QChar c : text) {
        // Key code 0 with only the character as text makes the line edit insert it as if that
        // character were typed.
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &press);
    }
    if (enter) {
        // Return carries no text, so the box sees only the key. What Enter does is left to the
        // screen's own handler.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(w, &press);
    }
}

// EXPECT rather than ASSERT lets the test go on and report which name was missing. In that case
// the caller receives nullptr.
template <typename W>
W* child(QWidget* screen, const char* name) {
    W* w = screen->findChild<W*>(QString::fromLatin1(name));
    EXPECT_NE(w, nullptr) << name;
    return w;
}

// Picks an entry of a drop-down as the user would.
void choose(QComboBox* box, const QString& text) {
    // setCurrentIndex alone never emits textActivated, which Qt raises only for user picks, so the
    // signal is emitted by hand to reach the screen's handlers. A text not in the list gives index
    // -1 and leaves the box empty.
    box->setCurrentIndex(box->findText(text));
    emit box->textActivated(text);
}

class EntryNavigation : public testing::DbTest {
  protected:
    void SetUp() override {
        DbTest::SetUp();
        // A skipped base set-up ends here, so no rows or navigation are built for a test that will
        // not run.
        if (IsSkipped())
            return;
        store::insertParticipant(db(),
                                 {QStringLiteral("budi"), QStringLiteral("Budi"),
                                  QStringLiteral("5A"), 1, QStringLiteral("SD")},
                                 QStringLiteral("rahasia"));
        // The update has no where clause, so it applies to every row. The wkt of -4 is what the
        // waiting room later shows as 00:00:04 before the start.
        store::execute(db(), QStringLiteral("update t_penyisihan set id_race_det = 'G-0001', "
                                            "hit_mundur = 'yes', wkt = -4, sisawkt = 600"));
        // This row ties the seeded participant to G-0001, which is what the login screen's
        // cmbpenyisihan offers once connected.
        store::execute(db(), QStringLiteral("insert into t_race (id_race_det, id_peserta, "
                                            "kd_paket, kd_sirkuit, ijin, Status) values "
                                            "('G-0001', 'budi', 'T-B-S', 'S01', 1, 'M')"));
        Navigation::Options options;
        options.databaseName = scratch->settings().databaseName;
        // Both callbacks only count, so the cancel test can see each ran exactly once and other
        // tests can see the program was never quit.
        options.killZUN = [this] { ++killed; };
        options.quit = [this] { ++quits; };
        options.fullScreenWaitingRoom = false;
        // Navigation is given the fixture's messages, connection, AppState and clock, so tests
        // read the effects of each step straight from those members.
        nav = std::make_unique<Navigation>(
            Program{messages, *conn, app, clock, scratch->home(), gatewayOver(*conn), nullptr},
            options);
        installPlaceholders(*nav);
        // Every test starts on the entry screen.
        nav->showEntry();
    }
    void TearDown() override {
        // nav is destroyed before the base tear-down, so its screens go while the database objects
        // set up by DbTest still exist.
        nav.reset();
        DbTest::TearDown();
    }

    // Login writes role, loggedUserId and race.startTime here, and the tests read them back.
    AppState app;
    ManualClock clock;
    // Incremented by the killZUN and quit callbacks set in SetUp.
    int killed = 0;
    int quits = 0;
    std::unique_ptr<Navigation> nav;
};

// Scripts, the automation hook and the end-to-end tests find the elements by the screens' own
// names: each leads to exactly one element, of the kind it names.
TEST_F(EntryNavigation, eachNameOfTheScreensBeforeTheRaceLeadsToTheOneElementItNames) {
    struct Named {
        const char* name;
        const char* kind;
    };
    // ASSERT_EQ inside the lambda returns from the lambda only. A name found zero or several times
    // stops the rest of that screen's list, but the test goes on to the next screen.
    const auto check = [](QWidget* screen, std::initializer_list<Named> names) {
        for (const Named& n : names) {
            SCOPED_TRACE(n.name);
            // findChildren searches all descendants by object name, so a size of exactly 1 proves
            // the name is unique on the screen.
            const auto found = screen->findChildren<QWidget*>(QString::fromLatin1(n.name));
            ASSERT_EQ(found.size(), 1);
            // inherits takes a class name string and also accepts subclasses. On failure the
            // actual class name is printed.
            EXPECT_TRUE(found.front()->inherits(n.kind))
                << found.front()->metaObject()->className();
        }
    };
    QWidget* entry = nav->current();
    ASSERT_TRUE(qobject_cast<EntryScreenWidget*>(entry));
    EXPECT_EQ(entry->objectName(), QStringLiteral("Form2"));
    check(entry, {{"banner", "QLabel"},
                  {"Text1", "QLineEdit"},
                  {"Text2", "QLineEdit"},
                  {"cmbmode", "QComboBox"},
                  {"lbstatus", "QLabel"},
                  {"cmbstatus", "QComboBox"},
                  {"lb_ipserver", "QLabel"},
                  {"ipserver", "QLineEdit"},
                  {"lb_cmbserver", "QLabel"},
                  {"cmbserver", "QComboBox"},
                  {"chkingat", "QCheckBox"},
                  {"cmd_masuk", "QPushButton"},
                  {"cmd_batal", "QPushButton"},
                  {"cmd_lupakan", "QPushButton"},
                  {"Label3", "QLabel"}});
    EXPECT_EQ(child<QPushButton>(entry, "cmd_masuk")->text(), QStringLiteral("Masuk"));
    EXPECT_EQ(child<QPushButton>(entry, "cmd_batal")->text(), QStringLiteral("&Batal"));

    // Switches to the participant login directly, without logging in from the entry screen.
    nav->showParticipantLogin();
    QWidget* login = nav->current();
    ASSERT_TRUE(qobject_cast<ParticipantLoginWidget*>(login));
    EXPECT_EQ(login->objectName(), QStringLiteral("frmLogin"));
    check(login, {{"banner", "QLabel"},
                  {"cmbpenyisihan", "QComboBox"},
                  {"Combo1", "QComboBox"},
                  {"txtUserName", "QLineEdit"},
                  {"txtPassword", "QLineEdit"},
                  {"cmdOK", "QPushButton"},
                  {"cmdCancel", "QPushButton"},
                  {"cmdconnect", "QPushButton"},
                  {"Command1", "QPushButton"},
                  {"Frame1", "QGroupBox"},
                  {"Option1_0", "QRadioButton"},
                  {"Option1_1", "QRadioButton"},
                  {"txtdb", "QLineEdit"},
                  {"txtserver", "QLineEdit"},
                  {"txtport", "QLineEdit"},
                  {"txtuser", "QLineEdit"},
                  {"txtpass", "QLineEdit"}});
    EXPECT_EQ(child<QPushButton>(login, "cmdOK")->text(), QStringLiteral("Login"));
    EXPECT_EQ(child<QPushButton>(login, "cmdCancel")->text(), QStringLiteral("Cancel"));
    EXPECT_EQ(child<QLineEdit>(login, "txtPassword")->echoMode(), QLineEdit::Password);
    EXPECT_EQ(child<QLineEdit>(login, "txtpass")->echoMode(), QLineEdit::Password);
}

TEST_F(EntryNavigation, aPupilTypesTheLoginAndGoesOnToTheAdministratorsScreen) {
    QWidget* entry = nav->current();
    ASSERT_TRUE(qobject_cast<EntryScreenWidget*>(entry));
    EXPECT_EQ(entry->windowTitle(), QStringLiteral("LOGIN"));
    // The status box stays hidden in the starting mode and appears only once the group mode is
    // picked.
    EXPECT_TRUE(child<QComboBox>(entry, "cmbstatus")->isHidden());

    type(child<QLineEdit>(entry, "Text1"), QStringLiteral("budi"), true);
    type(child<QLineEdit>(entry, "Text2"), QStringLiteral("rahasia"));
    EXPECT_EQ(child<QLineEdit>(entry, "Text2")->echoMode(), QLineEdit::Password);
    // Enter in the mode box logs in at once.
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(child<QComboBox>(entry, "cmbmode"), &enter);

    // Joins any messages shown so that a failure prints them.
    EXPECT_TRUE(messages.shown.empty()) << messages.texts().join(u'|').toStdString();
    // Logging in from the starting mode sets the single role and records the typed id.
    EXPECT_EQ(app.role, Role::Single);
    EXPECT_EQ(app.loggedUserId, QStringLiteral("budi"));
    // No administrator's screen is plugged in here: its placeholder leads back.
    ASSERT_NE(nav->current(), entry);
    EXPECT_EQ(nav->current()->objectName(), QStringLiteral("placeholder"));
}

// The client path runs the group mode, the Client status and an address, then connects, logs in
// and waits until the race starts.
TEST_F(EntryNavigation, aClientGoesFromTheEntryScreenThroughTheWaitingRoomToTheRace) {
    QWidget* entry = nav->current();
    type(child<QLineEdit>(entry, "Text1"), QStringLiteral("budi"));
    type(child<QLineEdit>(entry, "Text2"), QStringLiteral("rahasia"));
    choose(child<QComboBox>(entry, "cmbmode"), QStringLiteral("Berkelompok"));
    // Picking the group mode is what reveals the status box.
    EXPECT_FALSE(child<QComboBox>(entry, "cmbstatus")->isHidden());
    choose(child<QComboBox>(entry, "cmbstatus"), QStringLiteral("Client"));
    QLineEdit* address = child<QLineEdit>(entry, "ipserver");
    EXPECT_FALSE(address->isHidden());
    // config.ini names this machine: a client's address box starts empty.
    EXPECT_TRUE(address->text().isEmpty());

    // The test's database answers on this machine: its own address passes, with a warning.
    type(address, QStringLiteral("LOCALHOST"));
    // With LOCALHOST typed, the one-machine warning is the only message and navigation still moves
    // on to the participant login.
    child<QPushButton>(entry, "cmd_masuk")->click();
    EXPECT_EQ(messages.texts(),
              QStringList{entry::EntryScreen::oneMachineText(QStringLiteral("LOCALHOST"))});
    // Cleared so the later empty checks see only messages from the next steps.
    messages.clear();
    auto* login = qobject_cast<ParticipantLoginWidget*>(nav->current());
    ASSERT_TRUE(login);
    EXPECT_EQ(login->windowTitle(), QStringLiteral("Disconnected...."));
    // The login screen arrives filled with the id and server from the entry screen, with the
    // connection not yet opened.
    EXPECT_EQ(child<QLineEdit>(login, "txtUserName")->text(), QStringLiteral("budi"));
    EXPECT_EQ(child<QLineEdit>(login, "txtserver")->text(), QStringLiteral("LOCALHOST"));
    EXPECT_EQ(conn->status(), config::Connection::kDisconnected);

    child<QPushButton>(login, "cmdconnect")->click();
    EXPECT_TRUE(messages.shown.empty()) << messages.texts().join(u'|').toStdString();
    EXPECT_EQ(login->windowTitle(), QStringLiteral("Connected...."));
    // After connecting, the list offers the G-0001 race seeded in SetUp.
    EXPECT_EQ(child<QComboBox>(login, "cmbpenyisihan")->currentText(), QStringLiteral("G-0001"));
    child<QPushButton>(login, "cmdOK")->click();
    EXPECT_TRUE(messages.shown.empty()) << messages.texts().join(u'|').toStdString();

    auto* room = qobject_cast<WaitingRoomWidget*>(nav->current());
    ASSERT_TRUE(room);
    // Each tick is driven by hand. With wkt at -4 the room shows four seconds to the start and
    // lamps[1] lit.
    room->tick();
    EXPECT_EQ(room->logic().state().timeToStart, QStringLiteral("00:00:04"));
    EXPECT_TRUE(room->logic().state().lamps[1]);
    // Setting wkt to 1 on the other account makes the next tick leave the waiting room.
    store::execute(teacherDb(), QStringLiteral("update t_penyisihan set wkt = 1"));
    room->tick();
    // No race screen is plugged in here: its placeholder stands in.
    EXPECT_EQ(nav->current()->objectName(), QStringLiteral("placeholder"));
    EXPECT_EQ(app.race.startTime, QStringLiteral("09:00:00"));
    // None of the steps from entry to race ended the program.
    EXPECT_EQ(quits, 0);
}

TEST_F(EntryNavigation, newUsersRegisterAndComeBackWithTheirCredentialsInTheBoxes) {
    // Real screens replace the placeholders, so Label3's link opens a RegistrationForm.
    installScreens(*nav);
    QWidget* entry = nav->current();
    // Emitting linkActivated stands for a click on the label's link.
    emit child<QLabel>(entry, "Label3")->linkActivated(QStringLiteral("#"));
    auto* form = qobject_cast<RegistrationForm*>(nav->current());
    ASSERT_TRUE(form);
    // The form's signal carries the new id and password, and navigation fills both boxes of the
    // fresh entry screen with them.
    emit form->returnToEntry(QStringLiteral("ani"), QStringLiteral("baru"));
    QWidget* back = nav->current();
    ASSERT_TRUE(qobject_cast<EntryScreenWidget*>(back));
    EXPECT_EQ(child<QLineEdit>(back, "Text1")->text(), QStringLiteral("ani"));
    EXPECT_EQ(child<QLineEdit>(back, "Text2")->text(), QStringLiteral("baru"));
    EXPECT_EQ(quits, 0);
}

TEST_F(EntryNavigation, aClientLoggingIntoARunningRaceLandsOnTheRaceScreenOfTheProgram) {
    installScreens(*nav);
    store::execute(db(), QStringLiteral("update t_penyisihan set hit_mundur = 'no', wkt = 5, "
                                        "sisawkt = 595, wkt_mulai = '08:59:55'"));
    QWidget* entry = nav->current();
    type(child<QLineEdit>(entry, "Text1"), QStringLiteral("budi"));
    type(child<QLineEdit>(entry, "Text2"), QStringLiteral("rahasia"));
    choose(child<QComboBox>(entry, "cmbmode"), QStringLiteral("Berkelompok"));
    choose(child<QComboBox>(entry, "cmbstatus"), QStringLiteral("Client"));
    type(child<QLineEdit>(entry, "ipserver"), QStringLiteral("LOCALHOST"));
    child<QPushButton>(entry, "cmd_masuk")->click();
    QWidget* login = nav->current();
    ASSERT_TRUE(qobject_cast<ParticipantLoginWidget*>(login))
        << messages.texts().join(u'|').toStdString();
    // The address typed is LOCALHOST, so the warning seen in the previous test appears here too.
    messages.clear();  // the one-machine warning
    child<QPushButton>(login, "cmdconnect")->click();
    child<QPushButton>(login, "cmdOK")->click();
    EXPECT_TRUE(messages.shown.empty()) << messages.texts().join(u'|').toStdString();
    ASSERT_NE(nav->current(), login);
    EXPECT_EQ(nav->current()->objectName(), QStringLiteral("Form1"));
    EXPECT_EQ(app.race.startTime, QStringLiteral("08:59:55"));
}

TEST_F(EntryNavigation, cancelEndsTheOtherCopiesAndTheProgram) {
    // A single click on cmd_batal triggers both callbacks once: killZUN, then quit.
    child<QPushButton>(nav->current(), "cmd_batal")->click();
    EXPECT_EQ(killed, 1);
    EXPECT_EQ(quits, 1);
}

}  // namespace
}  // namespace zun::ui
