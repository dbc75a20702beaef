/*
 * Runs the registration screen inside a full Navigation over a test database. The registration
 * route gets the real form, the other routes get placeholders, and each test starts on the
 * registration screen reached from the entry screen. The tests check that saving or closing the
 * form returns to the entry screen and never calls quit.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>

#include "PlaceholderScreens.h"
#include "core/Clock.h"
#include "store/Participants.h"
#include "support/TestDatabase.h"
#include "ui/EntryScreenWidget.h"
#include "ui/Navigation.h"
#include "ui/RegistrationForm.h"
#include "ui/RegistrationHook.h"

namespace zun::ui {
namespace {

class RegistrationNavigation : public testing::DbTest {
  protected:
    void SetUp() override {
        DbTest::SetUp();
        if (IsSkipped()) {
            return;
        }
        Navigation::Options options;
        options.databaseName = scratch->settings().databaseName;
        // killZUN does nothing and quit only counts, so a test can see that the program would have
        // ended without ending it.
        options.killZUN = [] {};
        options.quit = [this] { ++quits; };
        nav = std::make_unique<Navigation>(
            Program{messages, *conn, app, clock, scratch->home(), gatewayOver(*conn), nullptr},
            options);
        nav->setScreen(entry::Route::Registration, makeRegistrationScreen);
        installPlaceholders(*nav);
        nav->showEntry();
        nav->go(entry::Route::Registration);
        // Lets the navigation finish showing the form before a test reads current().
        QApplication::processEvents();
    }
    void TearDown() override {
        nav.reset();
        DbTest::TearDown();
    }
    RegistrationForm* form() { return qobject_cast<RegistrationForm*>(nav->current()); }
    QString entryText(const char* name) {
        auto* box = nav->current()->findChild<QLineEdit*>(QString::fromLatin1(name));
        // "<missing>" makes an absent box show up in the failure text rather than dereferencing a
        // null pointer.
        return box ? box->text() : QStringLiteral("<missing>");
    }

    AppState app;
    ManualClock clock;
    int quits = 0;
    std::unique_ptr<Navigation> nav;
};

TEST_F(RegistrationNavigation, aSaveGoesBackToTheEntryScreenWithTheNewCredentialsFilledIn) {
    ASSERT_NE(form(), nullptr);
    EXPECT_EQ(form()->logic().state().Command1, "DAFTAR");
    static_cast<QLineEdit*>(form()->element("txt_nama"))->insert("Dewi");
    static_cast<QLineEdit*>(form()->element("txt_user"))->insert("dewi5");
    static_cast<QLineEdit*>(form()->element("txt_pass"))->insert("kunci5");
    static_cast<QPushButton*>(form()->element("Command1"))->click();
    QApplication::processEvents();

    ASSERT_NE(qobject_cast<EntryScreenWidget*>(nav->current()), nullptr);
    EXPECT_EQ(entryText("Text1"), "dewi5");
    EXPECT_EQ(entryText("Text2"), "kunci5");
    // The new participant row can be found with the name and password typed into the form.
    EXPECT_TRUE(store::findByCredentials(db(), "dewi5", "kunci5"));
    EXPECT_EQ(quits, 0);
}

TEST_F(RegistrationNavigation, closingTheRegistrationScreenGoesBackWithoutEndingTheProgram) {
    ASSERT_NE(form(), nullptr);
    form()->close();
    QApplication::processEvents();
    EXPECT_NE(qobject_cast<EntryScreenWidget*>(nav->current()), nullptr);
    EXPECT_EQ(quits, 0);
}

}  // namespace
}  // namespace zun::ui
