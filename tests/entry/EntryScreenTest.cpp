#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "config/ConnectionSettings.h"
#include "config/Ini.h"
#include "entry/EntryScreen.h"
#include "entry/RememberedCredentials.h"
#include "support/LoginFixture.h"

namespace zun::entry {
namespace {

using testing::LoginDb;
using E = EntryScreen::Element;

class EntryScreenDb : public LoginDb {
  protected:
    void SetUp() override {
        LoginDb::SetUp();
        if (IsSkipped())
            return;
        screen = std::make_unique<EntryScreen>(
            EntryScreenDeps{.messages = messages,
                            .gateway = gatewayOver(*conn),
                            .app = app,
                            .home = scratch->home(),
                            .databaseName = scratch->settings().databaseName,
                            .killZUN = [this] { ++killed; },
                            .databaseOnThisMachine = [this] { return databaseHere; }});
        screen->load();
    }

    QString config(const char* key) {
        return config::bacaini(QString::fromLatin1(config::kIniSection), QString::fromLatin1(key),
                               config::configIniPath(scratch->home()));
    }

    // Types the credentials and chooses the mode, status and address as a user would.
    void fill(const QString& user, const QString& pass, const QString& mode,
              const QString& status = {}, const QString& address = {}) {
        screen->setUserId(user);
        screen->setPassword(pass);
        screen->cmbmode_Click(mode);
        if (!status.isEmpty())
            screen->cmbstatus_Click(status);
        if (!address.isNull())
            screen->setServerAddress(address);
    }

    AppState app;
    int killed = 0;
    bool databaseHere = false;  // a pupil's machine: no race database of its own
    std::unique_ptr<EntryScreen> screen;
};

TEST_F(EntryScreenDb, loadShowsTheRememberedLoginAndRewritesConfigToTheLocalServer) {
    simpanini_temp(scratch->home(), QStringLiteral("budi"), QStringLiteral("rahasia"));
    config::tulisini(QString::fromLatin1(config::kIniSection),
                     QString::fromLatin1(config::kKeyServer), QStringLiteral("10.1.2.3"),
                     config::configIniPath(scratch->home()));
    EntryScreen fresh({messages, gatewayOver(*conn), app, scratch->home()});
    fresh.load();
    EXPECT_EQ(fresh.state().Text1, QStringLiteral("budi"));
    EXPECT_EQ(fresh.state().Text2, QStringLiteral("RAHASIA"));
    EXPECT_EQ(fresh.state().ipserver, QStringLiteral("10.1.2.3"));  // shown as read before
    EXPECT_FALSE(fresh.state().ipserverVisible);
    EXPECT_FALSE(fresh.state().cmbstatusVisible);
    EXPECT_EQ(config(config::kKeyServer), QStringLiteral("127.0.0.1"));
    EXPECT_EQ(config(config::kKeyDatabase), QStringLiteral("vnkzgwp3561"));
}

TEST_F(EntryScreenDb, modeAndStatusShowAndHideTheirBoxesAndEnterMovesOn) {
    screen->cmbmode_Click(EntryScreen::kModeGroup);
    EXPECT_TRUE(screen->state().cmbstatusVisible);
    EXPECT_FALSE(screen->state().ipserverVisible);
    screen->cmbstatus_Click(EntryScreen::kStatusClient);
    EXPECT_TRUE(screen->state().ipserverVisible);
    screen->cmbstatus_Click(EntryScreen::kStatusServer);
    EXPECT_FALSE(screen->state().ipserverVisible);
    screen->cmbstatus_Click(EntryScreen::kStatusClient);
    screen->cmbmode_Click(EntryScreen::kModeSingle);
    EXPECT_FALSE(screen->state().cmbstatusVisible);
    EXPECT_FALSE(screen->state().ipserverVisible);

    EXPECT_EQ(screen->pressEnter(E::Text1), Route::None);
    EXPECT_EQ(screen->state().focus, E::Text2);
    screen->pressEnter(E::Text2);
    EXPECT_EQ(screen->state().focus, E::cmbmode);
    screen->pressEnter(E::ipserver);
    EXPECT_EQ(screen->state().focus, E::cmd_masuk);
}

TEST_F(EntryScreenDb, theLoginRefusesInOrderAnUnchosenStatusThenAWrongPassword) {
    // Group mode without a status: refused after the credentials were read.
    fill(QStringLiteral("budi"), QStringLiteral("salah"), EntryScreen::kModeGroup);
    EXPECT_EQ(screen->cmd_masuk_Click(), Route::None);
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.last().text, QStringLiteral("Isi yang Benar"));
    EXPECT_TRUE(messages.last().title.isNull());

    messages.clear();
    screen->cmbmode_Click(EntryScreen::kModeSingle);
    screen->setFocus(E::Text2);
    EXPECT_EQ(screen->cmd_masuk_Click(), Route::None);
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.last().text, QStringLiteral("User atau Password Kamu Salah"));
    EXPECT_EQ(messages.last().icon, MessageIcon::Critical);
    EXPECT_FALSE(messages.last().title.isNull());
    EXPECT_TRUE(messages.last().title.isEmpty());
    EXPECT_EQ(screen->state().focus, E::Text1);
    EXPECT_EQ(app.role, Role::None);
    EXPECT_TRUE(app.loggedUserId.isEmpty());
    // The attempt's id was remembered all the same; a password only once a login is admitted.
    EXPECT_EQ(readRememberedLogin(scratch->home()).user, QStringLiteral("budi"));
    EXPECT_EQ(readRememberedLogin(scratch->home()).password, QString());
}

// A pupil's machine holds the pupils' account: the server refuses it the teacher's roles.
TEST_F(EntryScreenDb, theTeachersRolesAreRefusedToThePupilsAccount) {
    const QString ini = config::configIniPath(scratch->home());
    const QString section = QString::fromLatin1(config::kIniSection);
    const config::ConnectionSettings accounts = config::readConnectionSettings(scratch->home());
    config::tulisini(section, QString::fromLatin1(config::kKeyUser), accounts.pupilUser, ini);
    config::tulisini(section, QString::fromLatin1(config::kKeyPassword), accounts.pupilPassword,
                     ini);
    for (const auto& [mode, status] :
         {std::pair{EntryScreen::kModeSingle, QString()},
          std::pair{EntryScreen::kModeGroup, EntryScreen::kStatusServer}}) {
        SCOPED_TRACE(mode.toStdString());
        messages.clear();
        fill(QStringLiteral("budi"), QStringLiteral("rahasia"), mode, status);
        EXPECT_EQ(screen->cmd_masuk_Click(), Route::None);
        ASSERT_EQ(messages.shown.size(), 1u);
        EXPECT_EQ(messages.last().title, QStringLiteral("Hak Akses"));
        EXPECT_EQ(app.role, Role::None);
    }
}

TEST_F(EntryScreenDb, singleAndServerLoginsGoToTheAdministratorsScreenWithTheirRole) {
    fill(QStringLiteral("budi"), QStringLiteral("rahasia"), EntryScreen::kModeSingle);
    EXPECT_EQ(screen->cmd_masuk_Click(), Route::AdminScreen);
    EXPECT_EQ(app.role, Role::Single);
    EXPECT_EQ(app.loggedUserId, QStringLiteral("budi"));
    EXPECT_EQ(app.loggedPassword, QStringLiteral("rahasia"));
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_TRUE(conn->isConnected());

    // Enter in the mode box logs in at once; a remembered (upper-case) password still fits.
    fill(QStringLiteral("BUDI"), QStringLiteral("RAHASIA"), EntryScreen::kModeGroup,
         EntryScreen::kStatusServer);
    EXPECT_EQ(screen->pressEnter(E::cmbmode), Route::AdminScreen);
    EXPECT_EQ(app.role, Role::Server);
    EXPECT_EQ(config(config::kKeyServer), QStringLiteral("127.0.0.1"));
    const RememberedLogin kept = readRememberedLogin(scratch->home());
    EXPECT_EQ(kept.user, QStringLiteral("BUDI"));
    EXPECT_EQ(kept.password, QStringLiteral("RAHASIA"));
}

TEST_F(EntryScreenDb, aPupilsMachineRefusesItsOwnAddressInAnyCase) {
    const char* refused[] = {"127.0.0.2", "127.0.0.1", "localhost", "LOCALHOST", "", "127abc"};
    for (const char* address : refused) {
        messages.clear();
        fill(QStringLiteral("budi"), QStringLiteral("rahasia"), EntryScreen::kModeGroup,
             EntryScreen::kStatusClient, QString::fromLatin1(address));
        EXPECT_EQ(screen->cmd_masuk_Click(), Route::None) << address;
        ASSERT_EQ(messages.shown.size(), 1u) << address;
        EXPECT_EQ(messages.last().text,
                  QStringLiteral("Jika Status sebagai Client Maka Tidak Perkenankan Menggunakan "
                                 "IP ini\nPastikan IP Server Tujuan Sudah Sesuai"));
        EXPECT_EQ(messages.last().title, QStringLiteral("Perhatian"));
        EXPECT_EQ(messages.last().icon, MessageIcon::Critical);
        EXPECT_TRUE(screen->state().ipserver.isEmpty());
        EXPECT_EQ(screen->state().focus, E::ipserver);
        EXPECT_EQ(app.role, Role::Client);
    }
}

// Everything tried on one computer: the database answers here, so this machine's address is
// let through with a warning.
TEST_F(EntryScreenDb, onOneMachineAClientReachesItsOwnAddressAfterAWarning) {
    databaseHere = true;
    fill(QStringLiteral("budi"), QStringLiteral("rahasia"), EntryScreen::kModeGroup,
         EntryScreen::kStatusClient, QStringLiteral("LOCALHOST"));
    EXPECT_EQ(screen->cmd_masuk_Click(), Route::ParticipantLogin);
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.last().text, EntryScreen::oneMachineText(QStringLiteral("LOCALHOST")));
    EXPECT_EQ(messages.last().title, QStringLiteral("Perhatian"));
    EXPECT_EQ(messages.last().icon, MessageIcon::Exclamation);
    EXPECT_EQ(app.role, Role::Client);
    EXPECT_EQ(screen->clientHandover().server, QStringLiteral("LOCALHOST"));
    EXPECT_EQ(screen->clientHandover().user, QStringLiteral("budi"));
    EXPECT_EQ(screen->clientHandover().password, QStringLiteral("rahasia"));
    // The participant connects from the participant login; the entry screen's last save
    // leaves the local address behind.
    EXPECT_EQ(conn->status(), config::Connection::kDisconnected);
    EXPECT_EQ(config(config::kKeyServer), QStringLiteral("127.0.0.1"));
}

// A server heard announcing from this machine tells the same as a database answering here.
TEST_F(EntryScreenDb, aServerHeardFromThisMachineLetsItsLoopbackAddressThrough) {
    screen->heardServer(QStringLiteral("127.0.0.1"), QStringLiteral("laptop"), true);
    fill(QStringLiteral("budi"), QStringLiteral("rahasia"), EntryScreen::kModeGroup,
         EntryScreen::kStatusClient);
    screen->chooseServer(0);
    EXPECT_EQ(screen->state().ipserver, QStringLiteral("127.0.0.1"));
    EXPECT_EQ(screen->cmd_masuk_Click(), Route::ParticipantLogin);
    EXPECT_EQ(messages.texts(),
              QStringList{EntryScreen::oneMachineText(QStringLiteral("127.0.0.1"))});
}

// What temp.ini holds after a login and after the pupil's logout, by role and setting.
TEST_F(EntryScreenDb, aLabMachineNeverHandsTheNextChildThePreviousPupilsLogin) {
    const auto kept = [this] { return readRememberedLogin(scratch->home()); };
    // The teacher logged in here once, with the password remembered.
    fill(QStringLiteral("budi"), QStringLiteral("rahasia"), EntryScreen::kModeSingle);
    ASSERT_EQ(screen->cmd_masuk_Click(), Route::AdminScreen);
    EXPECT_EQ(kept().password, QStringLiteral("RAHASIA"));

    // A pupil on the client role, not asking to keep the id: nothing of theirs stays, and
    // the teacher's password is gone too.
    databaseHere = true;
    fill(QStringLiteral("budi"), QStringLiteral("rahasia"), EntryScreen::kModeGroup,
         EntryScreen::kStatusClient, QStringLiteral("127.0.0.1"));
    EXPECT_FALSE(screen->state().chkingat);  // off by default
    ASSERT_EQ(screen->cmd_masuk_Click(), Route::ParticipantLogin);
    EXPECT_EQ(kept().user, QString());
    EXPECT_EQ(kept().password, QString());

    // The next start after that pupil's session shows empty boxes, and nothing of the
    // pupil's password is left in memory.
    EntryScreen next({messages, gatewayOver(*conn), app, scratch->home()});
    next.load();
    EXPECT_TRUE(next.state().Text1.isEmpty());
    EXPECT_TRUE(next.state().Text2.isEmpty());
    EXPECT_TRUE(app.loggedPassword.isEmpty());

    // Asked to keep the id: the id stays, through the logout too; the password never.
    EntryScreen asked({messages, gatewayOver(*conn), app, scratch->home()});
    asked.load();
    asked.setUserId(QStringLiteral("budi"));
    asked.setPassword(QStringLiteral("rahasia"));
    asked.cmbmode_Click(EntryScreen::kModeGroup);
    asked.cmbstatus_Click(EntryScreen::kStatusClient);
    // Refused on this pupil's machine; the typed login was saved before the address was read.
    asked.setServerAddress(QStringLiteral("localhost"));
    asked.setKeepId(true);
    asked.cmd_masuk_Click();
    EXPECT_EQ(kept().user, QStringLiteral("budi"));
    EXPECT_EQ(kept().password, QString());
    app.role = Role::Client;  // as after the pupil's race
    EntryScreen after({messages, gatewayOver(*conn), app, scratch->home()});
    after.load();
    EXPECT_EQ(after.state().Text1, QStringLiteral("budi"));
    EXPECT_TRUE(after.state().Text2.isEmpty());
    EXPECT_FALSE(after.state().chkingat);
}

TEST_F(EntryScreenDb, anUnreachableServerGivesOnlyTheServerMessage) {
    config::tulisini(QString::fromLatin1(config::kIniSection),
                     QString::fromLatin1(config::kKeyPort), QStringLiteral("1"),
                     config::configIniPath(scratch->home()));
    fill(QStringLiteral("budi"), QStringLiteral("rahasia"), EntryScreen::kModeSingle);
    EXPECT_EQ(screen->cmd_masuk_Click(), Route::None);
    EXPECT_EQ(messages.texts(),
              QStringList{QStringLiteral(
                  "Ada kesalahan dengan server, periksa apakah server sudah berjalan !")});
    EXPECT_EQ(app.role, Role::None);
}

// A pupil's machine logs in as the pupil's own database account with the typed id and
// password: no class's code is asked, whatever config.ini holds; an unknown id and a wrong
// password read alike, as the server answers alike.
TEST_F(EntryScreenDb, aPupilsMachineLogsInAsThePupilsOwnAccount) {
    databaseHere = true;  // the test's server runs on this machine
    struct Case {
        const char* user;
        const char* password;
        const char* storedCode;  // "Password Peserta" of config.ini
        Route route;
    };
    const Case cases[] = {
        {"budi", "rahasia", "", Route::ParticipantLogin},
        {"BUDI", "RAHASIA", "STALECODE1", Route::ParticipantLogin},
        {"budi", "salah", "", Route::None},
        {"nobody", "rahasia", "", Route::None},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.user) + "/" + c.password);
        config::tulisini(QString::fromLatin1(config::kIniSection),
                         QString::fromLatin1(config::kKeyPupilPassword),
                         QString::fromLatin1(c.storedCode), config::configIniPath(scratch->home()));
        messages.clear();
        fill(QString::fromLatin1(c.user), QString::fromLatin1(c.password), EntryScreen::kModeGroup,
             EntryScreen::kStatusClient, QStringLiteral("127.0.0.1"));
        EXPECT_EQ(screen->cmd_masuk_Click(), c.route);
        for (const auto& m : messages.shown) {
            EXPECT_NE(m.kind, QStringLiteral("input")) << m.title.toStdString();
        }
        // Besides the warning that server and client share this machine, at most the
        // refusal.
        QStringList said = messages.texts();
        said.removeIf([](const QString& t) {
            return t.contains(
                QStringLiteral("komputer ini"
                               " sendiri"));
        });
        EXPECT_EQ(said, c.route == Route::None
                            ? QStringList{QStringLiteral("User atau Password Kamu Salah")}
                            : QStringList{});
    }
}

TEST_F(EntryScreenDb, cancelEndsTheOtherCopiesThenTheProgram) {
    EXPECT_EQ(screen->cmd_batal_Click(), Route::Quit);
    EXPECT_EQ(killed, 1);
    EXPECT_EQ(screen->Label3_Click(), Route::Registration);
}

// The entry screen is the first to write config.ini; a fresh machine must still get "Port".
TEST(EntryScreenFirstStart, writesEveryDefaultBeforeItsOwnKeysAndSaysSoOnce) {
    QTemporaryDir home;
    testing::FakeMessages messages;
    config::Connection conn(messages, home.path());
    AppState app;
    const auto gateway = store::DbGateway::synchronous(conn);
    EntryScreen screen({messages, *gateway, app, home.path()});
    screen.load();

    const QString ini = config::configIniPath(home.path());
    EXPECT_EQ(config::bacaini("Koneksi", "NAMA DATABASE", ini), "vnkzgwp3561");
    EXPECT_EQ(config::bacaini("Koneksi", "IPserver", ini), "127.0.0.1");
    EXPECT_EQ(config::bacaini("Koneksi", "Port", ini), "3306");
    EXPECT_EQ(messages.texts(),
              QStringList{"File Konfigurasi Berhasil Dibuat dengan Pengaturan ip 127.0.0.1"});
    EXPECT_EQ(messages.last().title, "Konfirmasi");

    messages.clear();
    screen.setUserId(QStringLiteral("budi"));
    screen.setPassword(QStringLiteral("rahasia"));
    screen.cmbmode_Click(EntryScreen::kModeSingle);
    screen.cmd_masuk_Click();
    EXPECT_TRUE(conn.connectionString().endsWith(";PORT=3306;OPTION=3"))
        << conn.connectionString().toStdString();
    for (const QString& text : messages.texts()) {
        EXPECT_FALSE(text.startsWith("File Konfigurasi")) << text.toStdString();
        EXPECT_FALSE(text.contains("tidak lengkap")) << text.toStdString();
    }
}

}  // namespace
}  // namespace zun::entry
