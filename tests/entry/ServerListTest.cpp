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

// A forged announcement for the address of a server already listed (another name, another
// certificate) never renames that entry: it shows beside it, with its own fingerprint.
TEST_F(ServerList, anotherAnnouncementForAnAddressNeverRenamesItsEntry) {
    screen.heardServer("10.0.0.2", "guru", false, 3306, "AB12-CD34-EF56-7890");
    screen.heardServer("10.0.0.3", "lab-2", false, 3306, "1111-2222-3333-4444");
    screen.heardServer("10.0.0.2", "SERVER GURU (resmi)", false, 3306, "DEAD-BEEF-0000-0000");
    screen.heardServer("10.0.0.2", "guru", false, 3306, "AB12-CD34-EF56-7890");  // again
    EXPECT_EQ(screen.state().servers,
              QStringList({"10.0.0.2:3306 (guru)  AB12-CD34-EF56-7890",
                           "10.0.0.3:3306 (lab-2)  1111-2222-3333-4444",
                           "10.0.0.2:3306 (SERVER GURU (resmi))  DEAD-BEEF-0000-0000"}));
    screen.chooseServer(0);
    EXPECT_EQ(screen.state().ipserver, "10.0.0.2");
}

TEST_F(ServerList, aFloodOfAnnouncementsStopsAtTheListsLimit) {
    for (int i = 0; i < 200; ++i) {
        screen.heardServer("10.0.0.2", QStringLiteral("palsu-%1").arg(i), false, 3306);
    }
    EXPECT_EQ(screen.state().servers.size(), EntryScreen::kMaxServersListed);
    EXPECT_EQ(screen.state().servers.first(), "10.0.0.2:3306 (palsu-0)");
}

}  // namespace
}  // namespace zun::entry
