#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "entry/EntryScreen.h"
#include "support/FakeMessages.h"

namespace zun::entry {
namespace {

class ServerList : public ::testing::Test {
  protected:
    QTemporaryDir home;
    testing::FakeMessages messages;
    config::Connection conn{messages, home.path()};  // never opened
    AppState app;
    EntryScreen screen{messages, conn, app, home.path(), {}};
};

TEST_F(ServerList, eachServerHeardIsListedOnceAndChoosingOneFillsTheAddress) {
    screen.cmbmode_Click(EntryScreen::kModeGroup);
    screen.cmbstatus_Click(EntryScreen::kStatusClient);
    screen.heardServer("192.168.1.20", "guru-pc");
    screen.heardServer("192.168.1.21", "");
    screen.heardServer("192.168.1.20", "guru-pc");  // every few seconds again
    EXPECT_EQ(screen.state().servers, QStringList({"192.168.1.20 (guru-pc)", "192.168.1.21"}));
    EXPECT_TRUE(screen.state().ipserver.isEmpty());

    screen.chooseServer(1);
    EXPECT_EQ(screen.state().ipserver, "192.168.1.21");
    screen.chooseServer(5);  // out of range: nothing changes
    EXPECT_EQ(screen.state().ipserver, "192.168.1.21");

    // Typing still works, and the typed address is what the login takes.
    screen.setServerAddress("10.0.0.8");
    EXPECT_EQ(screen.state().ipserver, "10.0.0.8");
}

TEST_F(ServerList, aRenamedMachineKeepsItsPlaceInTheList) {
    screen.heardServer("10.0.0.2", "lab-1");
    screen.heardServer("10.0.0.3", "lab-2");
    screen.heardServer("10.0.0.2", "guru");
    EXPECT_EQ(screen.state().servers, QStringList({"10.0.0.2 (guru)", "10.0.0.3 (lab-2)"}));
    screen.chooseServer(0);
    EXPECT_EQ(screen.state().ipserver, "10.0.0.2");
}

}  // namespace
}  // namespace zun::entry
