#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QTemporaryDir>

#include "config/Connection.h"
#include "config/ConnectionSettings.h"
#include "config/Ini.h"
#include "entry/EntryScreen.h"
#include "entry/RememberedCredentials.h"
#include "support/FakeMessages.h"
#include "ui/EntryScreenWidget.h"

namespace zun::ui {
namespace {

template <typename W>
W* child(QWidget& screen, const char* name) {
    W* w = screen.findChild<W*>(QString::fromLatin1(name));
    EXPECT_NE(w, nullptr) << name;
    return w;
}

void choose(QComboBox* box, const QString& text) {
    box->setCurrentIndex(box->findText(text));
    emit box->textActivated(text);
}

class EntryScreenWidgetTest : public ::testing::Test {
  protected:
    // A pupil's lab machine where a pupil logged in before.
    void SetUp() override {
        ASSERT_TRUE(home.isValid());
        config::createConfigIfMissing(home.path());
        entry::simpanini_temp(home.path(), QStringLiteral("budi"), QStringLiteral("rahasia"));
    }

    QTemporaryDir home;
    testing::FakeMessages messages;
    config::Connection conn{messages, home.path()};
    std::unique_ptr<store::DbGateway> gateway = store::DbGateway::synchronous(conn);
    AppState app;
};

// The address box of a client starts empty (never this machine's 127.0.0.1, which it would
// refuse), under the list of servers heard; "Ingat ID saya" shows with it, not ticked.
TEST_F(EntryScreenWidgetTest, aClientStartsWithAnEmptyAddressUnderTheServersHeard) {
    ASSERT_EQ(config::bacaini("Koneksi", "IPserver", config::configIniPath(home.path())),
              QStringLiteral("127.0.0.1"));
    app.role = Role::Client;  // shown again after that pupil's race
    entry::EntryScreen logic({messages, *gateway, app, home.path()});
    logic.load();
    EntryScreenWidget screen(logic);

    EXPECT_EQ(child<QLineEdit>(screen, "Text1")->text(), QStringLiteral("budi"));
    EXPECT_TRUE(child<QLineEdit>(screen, "Text2")->text().isEmpty());

    choose(child<QComboBox>(screen, "cmbmode"), entry::EntryScreen::kModeGroup);
    choose(child<QComboBox>(screen, "cmbstatus"), entry::EntryScreen::kStatusClient);
    auto* address = child<QLineEdit>(screen, "ipserver");
    auto* servers = child<QComboBox>(screen, "cmbserver");
    auto* keepId = child<QCheckBox>(screen, "chkingat");
    EXPECT_FALSE(address->isHidden());
    EXPECT_TRUE(address->text().isEmpty());
    EXPECT_FALSE(keepId->isHidden());
    EXPECT_FALSE(keepId->isChecked());
    EXPECT_EQ(keepId->text(), QStringLiteral("Ingat ID saya"));

    // The list of servers heard comes before the address box.
    auto* form = screen.findChild<QFormLayout*>();
    ASSERT_NE(form, nullptr);
    int serversRow = -1, addressRow = -1;
    QFormLayout::ItemRole role{};
    form->getWidgetPosition(servers, &serversRow, &role);
    form->getWidgetPosition(address, &addressRow, &role);
    EXPECT_LT(serversRow, addressRow);

    logic.heardServer(QStringLiteral("192.168.1.5"), QStringLiteral("guru-pc"));
    screen.render();
    ASSERT_EQ(servers->count(), 1);
    emit servers->activated(0);
    EXPECT_EQ(address->text(), QStringLiteral("192.168.1.5"));

    keepId->click();
    EXPECT_TRUE(logic.state().chkingat);
    // A server role hides the address box and the choice with it.
    choose(child<QComboBox>(screen, "cmbstatus"), entry::EntryScreen::kStatusServer);
    EXPECT_TRUE(keepId->isHidden());
}

// An address of another machine used before is offered again.
TEST_F(EntryScreenWidgetTest, anAddressElsewhereFromConfigIsOfferedAgain) {
    config::tulisini("Koneksi", "IPserver", "192.168.1.5", config::configIniPath(home.path()));
    entry::EntryScreen logic({messages, *gateway, app, home.path()});
    logic.load();
    EntryScreenWidget screen(logic);
    choose(child<QComboBox>(screen, "cmbmode"), entry::EntryScreen::kModeGroup);
    choose(child<QComboBox>(screen, "cmbstatus"), entry::EntryScreen::kStatusClient);
    EXPECT_EQ(child<QLineEdit>(screen, "ipserver")->text(), QStringLiteral("192.168.1.5"));
}

}  // namespace
}  // namespace zun::ui
