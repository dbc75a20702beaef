/*
 * Drives the entry screen's list of announced servers and its certificate checks. The fixture
 * builds a Connection over a temporary home directory, a synchronous DbGateway on it, and an
 * EntryScreen over the fake messages, that gateway and the app state. Tests feed announcements
 * through heardServer, then pick or type an address. They read the outcome from state(), from the
 * messages shown and from the pins kept under the home directory. setConfig writes ini values for
 * the login that follows, and certificateIn loads a PEM file to compare fingerprints.
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <QFile>

#include "config/CertificatePin.h"
#include "config/Ini.h"
#include "config/TlsTrust.h"
#include "entry/EntryScreen.h"
#include "support/FakeDatabaseServer.h"
#include "support/FakeMessages.h"

namespace zun::entry {
namespace {

class ServerList : public ::testing::Test {
  protected:
    QTemporaryDir home;
    testing::FakeMessages messages;
    config::Connection conn{messages, home.path()};  // never opened
    // Members are built in declaration order, so conn exists before the gateway takes it, and the
    // gateway exists before screen dereferences it; reordering these fields would hand them
    // unconstructed objects.
    std::unique_ptr<store::DbGateway> gateway = store::DbGateway::synchronous(conn);
    AppState app;
    EntryScreen screen{{messages, *gateway, app, home.path()}};
};

TEST_F(ServerList, eachServerHeardIsListedOnceAndChoosingOneFillsTheAddress) {
    screen.cmbmode_Click(EntryScreen::kModeGroup);
    screen.cmbstatus_Click(EntryScreen::kStatusClient);
    screen.heardServer("192.168.1.20", "guru-pc");
    screen.heardServer("192.168.1.21", "");
    screen.heardServer("192.168.1.20", "guru-pc");  // every few seconds again
    // The third call repeats the first address and name and adds nothing; an unnamed server shows
    // as its bare address, a named one with the name in parentheses.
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
    // The exact repeat adds nothing, while the same address with another name and fingerprint
    // becomes a third entry after the other server instead of replacing the first.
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
    // Two hundred names for one address stop at kMaxServersListed entries and the first one heard
    // stays at the top, so later announcements do not displace earlier entries.
    EXPECT_EQ(screen.state().servers.size(), EntryScreen::kMaxServersListed);
    EXPECT_EQ(screen.state().servers.first(), "10.0.0.2:3306 (palsu-0)");
}

void setConfig(const QString& home, const char* key, const QString& value) {
    config::tulisini(QString::fromLatin1(config::kIniSection), QString::fromLatin1(key), value,
                     config::configIniPath(home));
}

QSslCertificate certificateIn(const QString& file) {
    QFile f(file);
    // A file that cannot be opened gives a null certificate, which the pin test rejects before
    // relying on it.
    return f.open(QIODevice::ReadOnly) ? QSslCertificate(f.readAll(), QSsl::Pem)
                                       : QSslCertificate();
}

// A rogue machine announces itself with the fingerprint the teacher's screen shows: the
// pupil's login stops at the certificate, before the database's account or the pupil's
// password leave the machine.
TEST_F(ServerList, anEntryWhoseServerShowsAnotherCertificateThanAnnouncedGetsNoLogin) {
    testing::FakeDatabaseServer rogue;
    // Port 0 means the fake server got no port, and every later step would talk to nothing.
    ASSERT_NE(rogue.port(), 0);
    setConfig(home.path(), config::kKeyPort, QString::number(rogue.port()));
    setConfig(home.path(), config::kKeyPupilPassword, QStringLiteral("KMR7PX3DHA"));
    screen.cmbmode_Click(EntryScreen::kModeGroup);
    screen.cmbstatus_Click(EntryScreen::kStatusClient);
    const QString teachers = QStringLiteral("A9C8-C064-9810-51EC");
    screen.heardServer(rogue.address(), "SERVER GURU (resmi)", true, rogue.port(), teachers);
    screen.chooseServer(0);
    screen.setUserId(QStringLiteral("budi"));
    screen.setPassword(QStringLiteral("rahasia"));

    // The login returns no route, and its refusal names both the fingerprint announced and the one
    // the server actually presented.
    EXPECT_EQ(screen.cmd_masuk_Click(), Route::None);
    ASSERT_FALSE(messages.shown.empty());
    EXPECT_EQ(messages.last().title, config::kCertificateRefusalTitle);
    EXPECT_TRUE(messages.last().text.contains(teachers)) << messages.last().text.toStdString();
    EXPECT_TRUE(messages.last().text.contains(
        config::shortFingerprint(certificateIn(rogue.certificateFile()))));
    EXPECT_GE(rogue.connections(), 1);
    // At least one connection but no login packet: the check falls after connecting and before any
    // credentials are sent, and nothing gets pinned.
    EXPECT_EQ(rogue.loginPackets(), 0);
    EXPECT_FALSE(config::pinnedCertificate(home.path(), rogue.address(), rogue.port()));
}

TEST_F(ServerList, lupakanSertifikatForgetsThePinOfTheAddressInTheBoxAfterAYes) {
    testing::FakeDatabaseServer machine;  // only for a certificate
    const QSslCertificate cert = certificateIn(machine.certificateFile());
    ASSERT_FALSE(cert.isNull());
    // The configured port matches the port the pin is stored under, so the address typed below
    // refers to the same pinned server.
    setConfig(home.path(), config::kKeyPort, QStringLiteral("3306"));
    ASSERT_TRUE(config::pinCertificate(home.path(), "192.168.1.10", 3306, cert));
    screen.setServerAddress(QStringLiteral("192.168.1.10"));

    // A no keeps the pin; the question shows its fingerprint.
    messages.yesNoAnswers = {false};
    screen.forgetServerCertificate();
    EXPECT_TRUE(messages.last().text.contains(config::shortFingerprint(cert)));
    EXPECT_TRUE(config::pinnedCertificate(home.path(), "192.168.1.10", 3306).has_value());

    messages.yesNoAnswers = {true};
    screen.forgetServerCertificate();
    EXPECT_FALSE(config::pinnedCertificate(home.path(), "192.168.1.10", 3306).has_value());
    EXPECT_TRUE(messages.last().text.contains("sudah dilupakan"));

    // With the pin gone, a third call reports that no certificate is stored.
    screen.forgetServerCertificate();
    EXPECT_TRUE(messages.last().text.startsWith("Belum ada sertifikat tersimpan"));
}

}  // namespace
}  // namespace zun::entry
