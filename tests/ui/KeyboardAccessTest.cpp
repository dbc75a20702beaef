// Every control of the entry screen and the administrator's "Folder Laporan..." can be reached with
// Tab and used with the keyboard alone, and carries a name for screen readers.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

#include "core/Clock.h"
#include "support/AdminScreenFixture.h"
#include "support/FakeMessages.h"
#include "support/TestDatabase.h"
#include "ui/AdminWidget.h"
#include "ui/EntryScreenWidget.h"

namespace zun::ui {
namespace {

// The object names focus visits, pressing Tab from the widget that has it.
QStringList tabThrough(QWidget* start, int presses) {
    // The start widget itself is never recorded. Each entry is where focus lands after one Tab, so
    // N presses give at most N names.
    QStringList visited;
    start->setFocus();
    for (int i = 0; i < presses; ++i) {
        QWidget* focused = QApplication::focusWidget();
        // Stops early if no widget of the active window has focus.
        if (focused == nullptr) {
            break;
        }
        QTest::keyClick(focused, Qt::Key_Tab);
        if (QApplication::focusWidget() != nullptr) {
            visited << QApplication::focusWidget()->objectName();
        }
    }
    return visited;
}

// Members are built in declaration order, and each uses the ones above it. The widget is only made
// in SetUp, once the logic exists.
class EntryKeyboard : public ::testing::Test {
  protected:
    void SetUp() override {
        widget = std::make_unique<EntryScreenWidget>(screen);
        widget->show();
        // QApplication::focusWidget reports the active window's focus only, so the widget is shown
        // and made active before any Tab is counted.
        QApplication::setActiveWindow(widget.get());
    }
    QTemporaryDir home;
    testing::FakeMessages messages;
    config::Connection conn{messages, home.path()};  // never opened
    std::unique_ptr<store::DbGateway> gateway = store::DbGateway::synchronous(conn);
    AppState app;
    entry::EntryScreen screen{{messages, *gateway, app, home.path()}};
    std::unique_ptr<EntryScreenWidget> widget;
};

TEST_F(EntryKeyboard, tabReachesEveryControlIncludingBuatUserBaru) {
    auto* text1 = widget->findChild<QLineEdit*>("Text1");
    const QStringList visited = tabThrough(text1, 6);
    // Six presses from Text1 go through five other controls and land back on Text1, so in the
    // starting mode the chain is a closed loop of six.
    EXPECT_EQ(visited.mid(0, 6),
              QStringList({"Text2", "cmbmode", "Label3", "cmd_masuk", "cmd_batal", "Text1"}));

    // In a client's group mode the status, the list of servers (first: a pupil picks before
    // typing), the address and the choice to remember the id join in.
    screen.cmbmode_Click(entry::EntryScreen::kModeGroup);
    // The logic changes first, and render then brings the widget up to date so the newly shown
    // controls join the tab chain.
    screen.cmbstatus_Click(entry::EntryScreen::kStatusClient);
    widget->render();
    // Ten presses from Text1 visit ten controls in order, ending at cmd_batal before the loop
    // would wrap.
    EXPECT_EQ(tabThrough(text1, 10),
              QStringList({"Text2", "cmbmode", "cmbstatus", "cmbserver", "ipserver", "cmd_lupakan",
                           "chkingat", "Label3", "cmd_masuk", "cmd_batal"}));
}

TEST_F(EntryKeyboard, enterOrSpaceOnBuatUserBaruOpensTheRegistration) {
    QList<entry::Route> routed;
    QObject::connect(widget.get(), &EntryScreenWidget::routed,
                     [&routed](entry::Route r) { routed << r; });
    auto* label3 = widget->findChild<QLabel*>("Label3");
    // Both Return and Space are sent to the focused label, and each must emit one Registration
    // route.
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Space}) {
        label3->setFocus();
        QTest::keyClick(label3, key);
    }
    EXPECT_EQ(routed,
              QList<entry::Route>({entry::Route::Registration, entry::Route::Registration}));
}

TEST_F(EntryKeyboard, everyControlCarriesAnAccessibleName) {
    for (QWidget* w : widget->findChildren<QWidget*>()) {
        // A widget counts as a control if it is an edit, a drop-down or a button, or if it takes
        // focus by Tab. Only direct children of the screen are checked.
        const bool control = qobject_cast<QLineEdit*>(w) || qobject_cast<QComboBox*>(w) ||
                             qobject_cast<QAbstractButton*>(w) || (w->focusPolicy() & Qt::TabFocus);
        if (control && w->parentWidget() == widget.get()) {
            EXPECT_FALSE(w->accessibleName().isEmpty()) << w->objectName().toStdString();
        }
    }
    EXPECT_EQ(widget->findChild<QLabel*>("Label3")->accessibleName(), "Buat User Baru");
}

class AdminKeyboard : public testing::AdminScreenTest {
  protected:
    void SetUp() override {
        AdminScreenTest::SetUp();
        if (IsSkipped())
            return;
        // The admin screen exists only after makeScreen, and it is shown and made active for the
        // same focus reason as the entry fixture.
        makeScreen();
        screen->show();
        QApplication::setActiveWindow(screen.get());
    }
};

TEST_F(AdminKeyboard, theReportFolderButtonIsReachedByTabAndAnswersSpace) {
    auto* check2 = screen->findChild<QWidget*>("Check2");
    ASSERT_NE(check2, nullptr);
    // Within five Tabs from Check2 the focus must reach cmdfolderlaporan.
    const QStringList visited = tabThrough(check2, 5);
    EXPECT_TRUE(visited.contains("cmdfolderlaporan")) << visited.join(' ').toStdString();

    auto* button = screen->findChild<QAbstractButton*>("cmdfolderlaporan");
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->text(), "Folder Laporan...");
    // The scripted No answers the button's question. Exactly one message is then expected, whose
    // text starts with the phrase checked below.
    messages.yesNoAnswers = {false};
    button->setFocus();
    QTest::keyClick(button, Qt::Key_Space);
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_TRUE(messages.shown[0].text.startsWith("Laporan Tersimpan di "))
        << messages.shown[0].text.toStdString();
}

// Enter walks the number boxes in the order the logic gives, and accepts nothing on the way.
TEST_F(AdminKeyboard, enterInANumberBoxMovesTheFocusOnAsTheLogicOrders) {
    const struct {
        const char* from;
        const char* to;
    } steps[] = {{"txt_durasi", "txt_maxsalah"},
                 {"txt_maxsalah", "txt_maxbypass"},
                 {"txt_maxbypass", "Check1"},
                 {"timelimit", "Command1"}};
    // Each step sets its own starting focus, so a wrong jump in one step does not shift the next.
    for (const auto& step : steps) {
        auto* from = screen->findChild<QWidget*>(step.from);
        ASSERT_NE(from, nullptr) << step.from;
        from->setFocus();
        QTest::keyClick(from, Qt::Key_Return);
        EXPECT_TRUE(screen->findChild<QWidget*>(step.to)->hasFocus()) << step.from;
    }
    // Enter only moves focus and shows nothing, so no value was checked or saved on the way.
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(AdminKeyboard, theBoxesCaptionedBySeparateLabelsCarryTheirNames) {
    for (const char* name :
         {"txt_durasi", "txt_maxsalah", "txt_maxbypass", "timelimit", "cmdload", "txt_koderace"}) {
        auto* w = screen->findChild<QWidget*>(name);
        ASSERT_NE(w, nullptr) << name;
        EXPECT_FALSE(w->accessibleName().isEmpty()) << name;
    }
    EXPECT_EQ(screen->findChild<QWidget*>("txt_durasi")->accessibleName(), "Total Waktu, Menit");
}

TEST_F(AdminKeyboard, theScreenShowsTheMachinesAddresses) {
    auto* label = screen->findChild<QLabel*>("lbalamat");
    ASSERT_NE(label, nullptr);
    EXPECT_TRUE(label->text().startsWith("IP Komputer Ini: ")) << label->text().toStdString();
}

}  // namespace
}  // namespace zun::ui
