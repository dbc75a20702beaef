/*
 * Tests the participant login screen against the scratch database of the LoginDb fixture. Each
 * test builds a ClientMachine, which gives one client its own home, a connection switched to the
 * pupils' database account, a synchronous gateway, a fake message sink and an AppState, and loads
 * a ParticipantLogin over them. Tests drive the screen through its click handlers and setters,
 * then check the Route returned, the visible state, the messages shown and what the fixture reads
 * back from the tables, such as statusOf. refusal() takes the one message an attempt showed and
 * empties the sink, so each attempt is judged on its own.
 */
#include <gtest/gtest.h>

#include "config/ConnectionSettings.h"
#include "config/Ini.h"
#include "entry/ParticipantLogin.h"
#include "support/LoginFixture.h"

namespace zun::entry {
namespace {

using testing::FakeMessages;
using testing::LoginDb;

// One client machine: its own home, connection, messages and process-wide values.
struct ClientMachine {
    ClientMachine(testing::ScratchDatabase& scratch)
        : home(scratch.makeHome()),
          conn(messages, home),
          gateway(store::DbGateway::synchronous(conn)),
          login({messages, *gateway, app, home}) {
        // The switch comes before load(), so the screen loads on the pupils' account; the
        // settings-panel test expects that panel to show the default pupil user.
        conn.useAccount(config::DbAccount::Pupils);  // as a client's machine connects
        login.load();
    }
    // Connects and types the participant's credentials.
    void connectAs(const QString& user, const QString& pass) {
        // Connect is pressed before typing. A second connectAs on a login that is already
        // connected would press the button again, which disconnects and returns Quit, as the first
        // test shows.
        login.cmdconnect_Click();
        login.setUserName(user);
        login.setPassword(pass);
    }
    // Members are built in declaration order: conn takes messages and home, gateway takes conn,
    // and login takes the gateway and app. Moving a member below one that uses it would hand a
    // constructor an unbuilt object.
    QString home;
    FakeMessages messages;
    config::Connection conn;
    std::unique_ptr<store::DbGateway> gateway;
    AppState app;
    ParticipantLogin login;
};

class ParticipantLoginDb : public LoginDb {
  protected:
    void SetUp() override {
        LoginDb::SetUp();
        if (IsSkipped())
            return;
        // Built only once the fixture's SetUp has run and not skipped, since the client needs the
        // scratch database.
        client = std::make_unique<ClientMachine>(*scratch);
    }
    // The one message the last login attempt showed.
    FakeMessages::Shown refusal() {
        // EXPECT rather than ASSERT keeps the test going. With nothing shown, a default Shown is
        // returned, so the caller's checks on its text fail instead of reading last() on an empty
        // list.
        EXPECT_EQ(client->messages.shown.size(), 1u)
            << client->messages.texts().join(u'|').toStdString();
        FakeMessages::Shown s =
            client->messages.shown.empty() ? FakeMessages::Shown{} : client->messages.last();
        client->messages.clear();
        return s;
    }
    std::unique_ptr<ClientMachine> client;
};

TEST_F(ParticipantLoginDb, connectingFillsTheListsAndSelectsTheOnlySession) {
    ParticipantLogin& login = client->login;
    EXPECT_EQ(login.state().title, ParticipantLogin::kTitleDisconnected);
    EXPECT_EQ(login.state().cmdconnect, ParticipantLogin::kConnect);
    EXPECT_FALSE(login.state().cmdconnectGreen);

    // A single package of another index: the connect still shows "1"; reopening the session
    // list reloads both lists and then shows the only index.
    store::execute(db(), QStringLiteral("update t_paket set indeks_paket = '2'"));
    // The single package now has index "2", yet right after connecting Combo1 still reads "1";
    // only the drop-down below reloads the lists and shows "2".
    EXPECT_EQ(login.cmdconnect_Click(), Route::None);
    EXPECT_EQ(login.state().title, ParticipantLogin::kTitleConnected);
    EXPECT_EQ(login.state().cmdconnect, ParticipantLogin::kDisconnect);
    EXPECT_TRUE(login.state().cmdconnectGreen);
    EXPECT_EQ(login.state().focus, ParticipantLogin::Element::txtUserName);
    EXPECT_EQ(login.state().cmbpenyisihanItems, QStringList{QStringLiteral("G-0001")});
    EXPECT_EQ(login.state().cmbpenyisihan, QStringLiteral("G-0001"));
    EXPECT_EQ(login.state().Combo1, QStringLiteral("1"));
    login.cmbpenyisihan_DropDown();
    EXPECT_EQ(login.state().Combo1, QStringLiteral("2"));

    // Two active sessions: none is chosen until the participant picks one.
    store::execute(db(), QStringLiteral("insert into t_penyisihan (id_race_det, aktif) "
                                        "values ('G-0002', '1')"));
    // With two active sessions the reload leaves cmbpenyisihan empty rather than picking one, so
    // the participant must choose.
    login.cmbpenyisihan_DropDown();
    EXPECT_EQ(login.state().cmbpenyisihanItems,
              (QStringList{QStringLiteral("G-0001"), QStringLiteral("G-0002")}));
    EXPECT_TRUE(login.state().cmbpenyisihan.isEmpty());

    // Pressing the button while connected disconnects and ends the program.
    EXPECT_EQ(login.cmdconnect_Click(), Route::Quit);
    EXPECT_EQ(client->conn.status(), config::Connection::kDisconnected);
    EXPECT_EQ(login.state().cmdconnect, ParticipantLogin::kConnect);
    EXPECT_TRUE(client->messages.shown.empty());
}

TEST_F(ParticipantLoginDb, theLoginWalksItsChecksInOrderAndWritesNothingOnARefusal) {
    ParticipantLogin& login = client->login;
    login.setUserName(QStringLiteral("budi"));
    login.setPassword(QStringLiteral("rahasia"));

    // Before any database access: the session, the package index, the connection.
    EXPECT_EQ(login.cmdOK_Click(), Route::None);
    auto r = refusal();
    EXPECT_EQ(r.text, QStringLiteral("Babak Kualifikasi Belum Terisi"));
    EXPECT_EQ(r.title, QStringLiteral("Info"));
    EXPECT_EQ(r.icon, MessageIcon::Information);
    login.setSession(QStringLiteral("G-0001"));
    // The index is cleared explicitly so that the index check is the one hit; setting it to "1"
    // then leaves only the missing connection.
    login.setPackageIndex(QString());
    login.cmdOK_Click();
    EXPECT_EQ(refusal().text, QStringLiteral("Indek Paket Soal Belum Terisi"));
    login.setPackageIndex(QStringLiteral("1"));
    login.cmdOK_Click();
    r = refusal();
    EXPECT_EQ(r.text, QStringLiteral("Belum Tersambung Ke Server"));
    EXPECT_TRUE(r.title.isNull());

    // Connected with a wrong password: the refusal now comes from the server side, titled "Login",
    // before any enrolment is looked at.
    client->connectAs(QStringLiteral("budi"), QStringLiteral("salah"));
    login.cmdOK_Click();
    r = refusal();
    EXPECT_EQ(r.text, QStringLiteral("Invalid Password, try again!"));
    EXPECT_EQ(r.title, QStringLiteral("Login"));

    // No record, a record without permission, two records.
    login.setPassword(QStringLiteral("rahasia"));
    login.cmdOK_Click();
    EXPECT_EQ(refusal().text, QStringLiteral("Yang bersangkutan tidak diizikan ujian....."));
    // No record, a record enrolled with a zero last argument, and two records all read with the
    // same text. The table is then emptied so that exactly one "M" record remains for the checks
    // below.
    enrol(QStringLiteral("budi"), QStringLiteral("M"), 0);
    login.cmdOK_Click();
    EXPECT_EQ(refusal().text, QStringLiteral("Yang bersangkutan tidak diizikan ujian....."));
    enrol(QStringLiteral("budi"));
    enrol(QStringLiteral("budi"));
    login.cmdOK_Click();
    EXPECT_EQ(refusal().text, QStringLiteral("Yang bersangkutan tidak diizikan ujian....."));
    store::execute(db(), QStringLiteral("delete from t_race"));
    enrol(QStringLiteral("budi"));

    // The record's status.
    const struct {
        const char* status;
        const char* text;
        MessageIcon icon;
    } statuses[] = {
        {"S", "Maaf!!! Anda sudah menyelesaikan ujian pada paket ini.", MessageIcon::None},
        {"Race", "Anda tidak diijinkan karena user ini sedang login", MessageIcon::Critical},
        {"X", "Maaf!!! Anda belum diijinkan ujian hubungi Admin", MessageIcon::None},
    };
    for (const auto& s : statuses) {
        // Each status other than "M" is refused with the same texts and icons that
        // refusalForStatus gives, always titled "Informasi".
        store::execute(db(), QStringLiteral("update t_race set Status = ?"),
                       {QString::fromLatin1(s.status)});
        EXPECT_EQ(login.cmdOK_Click(), Route::None);
        r = refusal();
        EXPECT_EQ(r.text, QString::fromLatin1(s.text));
        EXPECT_EQ(r.title, QStringLiteral("Informasi"));
        EXPECT_EQ(r.icon, s.icon);
    }
    store::execute(db(), QStringLiteral("update t_race set Status = 'M'"));

    // A package index that joins no package: a clear message, the record untouched.
    login.setPackageIndex(QStringLiteral("2"));
    // An index that joins no package is refused by name, and statusOf still reads "M", so nothing
    // was written before the refusal.
    EXPECT_EQ(login.cmdOK_Click(), Route::None);
    EXPECT_TRUE(refusal().text.startsWith(QStringLiteral("Paket soal dengan indeks 2")));
    EXPECT_EQ(statusOf(QStringLiteral("budi")), QStringLiteral("M"));
    login.setPackageIndex(QStringLiteral("1"));

    // No countdown and no running clock: refused, the record stays "M".
    setSession(QStringLiteral("no"), 0, QStringLiteral("09:00:00"), 0);
    // Both session setups with countdown "no" are refused with the "wkt patokan" message, and the
    // record again stays "M".
    login.cmdOK_Click();
    r = refusal();
    EXPECT_EQ(r.text, QStringLiteral("Waktu ujian sedang berjalan tetapi tidak ada wkt patokan"));
    EXPECT_EQ(r.title, QStringLiteral("Peringatan"));
    EXPECT_EQ(r.icon, MessageIcon::Critical);
    setSession(QStringLiteral("no"), 300, QString(QLatin1String("")), 10);
    login.cmdOK_Click();
    EXPECT_TRUE(refusal().text.contains(QStringLiteral("wkt patokan")));
    EXPECT_EQ(statusOf(QStringLiteral("budi")), QStringLiteral("M"));

    // No refusal ever showed the typed password.
    for (const auto& s : client->messages.shown) {
        EXPECT_FALSE(s.text.contains(QStringLiteral("rahasia"), Qt::CaseInsensitive));
    }
}

TEST_F(ParticipantLoginDb, aRunningRaceLetsTheParticipantInOnceWithTheRaceContextFilled) {
    enrol(QStringLiteral("budi"));
    // The upper-case password still gets in, while "salah" was refused above.
    client->connectAs(QStringLiteral("budi"), QStringLiteral("RAHASIA"));
    EXPECT_EQ(client->login.cmdOK_Click(), Route::RaceScreen);
    EXPECT_TRUE(client->messages.shown.empty())
        << client->messages.texts().join(u'|').toStdString();
    // Admission moves the record from "M" to "Race"; that is the status the second machine below
    // is refused on.
    EXPECT_EQ(statusOf(QStringLiteral("budi")), QStringLiteral("Race"));

    const RaceContext& race = client->app.race;
    EXPECT_EQ(race.participantId, QStringLiteral("budi"));
    EXPECT_EQ(race.participantName, QStringLiteral("Budi Santoso"));
    EXPECT_EQ(race.chosenSessionId, QStringLiteral("G-0001"));
    EXPECT_EQ(race.raceRecordCode, QStringLiteral("G-0001"));
    EXPECT_EQ(race.packageCode, QStringLiteral("T-B-S"));
    EXPECT_EQ(race.circuitCode, QStringLiteral("S01"));
    EXPECT_EQ(race.negativesFlag.toInt(), 0);
    EXPECT_EQ(race.lowerBound, 0);
    EXPECT_EQ(race.rangeLimit.toInt(), 20);
    EXPECT_EQ(race.countdownFlag, QStringLiteral("no"));
    EXPECT_EQ(race.startTime, QStringLiteral("09:00:00"));
    // The active session id is kept on the AppState itself, besides the race context.
    EXPECT_EQ(client->app.activeSessionId, QStringLiteral("G-0001"));

    // The same participant on a second machine is refused while the first is in.
    ClientMachine second(*scratch);
    second.connectAs(QStringLiteral("budi"), QStringLiteral("rahasia"));
    // The second ClientMachine shares the scratch database but not the first's messages, so only
    // its own refusal is listed.
    EXPECT_EQ(second.login.cmdOK_Click(), Route::None);
    EXPECT_EQ(second.messages.texts(),
              QStringList{QStringLiteral("Anda tidak diijinkan karena user ini sedang login")});
}

TEST_F(ParticipantLoginDb, aCountdownSendsTheParticipantToTheWaitingRoomEvenWithoutStartTime) {
    // Countdown "yes" with an empty start time still admits the participant, who is routed to the
    // waiting room rather than the race, and the record still becomes "Race".
    setSession(QStringLiteral("yes"), 600, QString(QLatin1String("")), -30);
    enrol(QStringLiteral("budi"));
    client->connectAs(QStringLiteral("budi"), QStringLiteral("rahasia"));
    EXPECT_EQ(client->login.cmdOK_Click(), Route::WaitingRoom);
    EXPECT_TRUE(client->messages.shown.empty());
    EXPECT_EQ(statusOf(QStringLiteral("budi")), QStringLiteral("Race"));
    EXPECT_EQ(client->app.race.countdownFlag, QStringLiteral("yes"));
    EXPECT_TRUE(client->app.race.startTime.isEmpty());
}

TEST_F(ParticipantLoginDb, theSettingsPanelSavesTheConnectionButNotTheAccount) {
    ParticipantLogin& login = client->login;
    const QString ini = config::configIniPath(client->home);
    const QString sec = QString::fromLatin1(config::kIniSection);
    // A client's panel shows the pupils' account, never the teacher's.
    EXPECT_EQ(login.state().txtuser, QString::fromLatin1(config::kDefaultPupilUser));
    // The database password itself never reaches the pupil's screen.
    EXPECT_EQ(login.state().txtpass, "********");
    EXPECT_EQ(login.state().txtdb, scratch->settings().databaseName);

    login.Command1_Click();
    EXPECT_TRUE(login.state().settingsOpen);
    EXPECT_EQ(login.state().Command1, ParticipantLogin::kSettingsOpen);
    // Opening the panel grows the window to 7600 twips and moves the buttons to 3900; closing it
    // below returns the height to 2490 and puts focus on OK.
    EXPECT_EQ(login.state().heightTwips, 7600);
    EXPECT_EQ(login.state().buttonsTopTwips, 3900);
    // Choosing option 1 moves focus to the database-name box.
    login.Option1_Click(1);
    EXPECT_EQ(login.state().focus, ParticipantLogin::Element::txtdb);
    login.setServer(QStringLiteral("192.168.1.20"));
    login.setPort(QStringLiteral("3307"));
    // Server and port reach config.ini, but the user key still holds the scratch settings' user,
    // not the pupil account the panel shows.
    login.simpanini();
    EXPECT_EQ(config::bacaini(sec, QString::fromLatin1(config::kKeyServer), ini),
              QStringLiteral("192.168.1.20"));
    EXPECT_EQ(config::bacaini(sec, QString::fromLatin1(config::kKeyPort), ini),
              QStringLiteral("3307"));
    EXPECT_EQ(config::bacaini(sec, QString::fromLatin1(config::kKeyUser), ini),
              scratch->settings().user);

    login.Command1_Click();
    EXPECT_FALSE(login.state().settingsOpen);
    EXPECT_EQ(login.state().heightTwips, 2490);
    EXPECT_EQ(login.state().focus, ParticipantLogin::Element::cmdOK);

    // While disconnected the user name's double click only warns.
    EXPECT_EQ(login.txtUserName_DblClick(), Route::None);
    EXPECT_EQ(client->messages.last().text,
              QStringLiteral("Pastikan warna tombol koneksi sudah hijau"));
    EXPECT_EQ(client->messages.last().title, QStringLiteral("Peringantan"));
    // Cancel goes back by role: with no role set it returns to the entry screen, while a server's
    // role returns to the administrator's screen.
    EXPECT_EQ(login.cmdCancel_Click(), Route::EntryScreen);
    client->app.role = Role::Server;
    EXPECT_EQ(login.cmdCancel_Click(), Route::AdminScreen);
}

TEST_F(ParticipantLoginDb, theEntryScreenFillsTheLoginForAClient) {
    ParticipantLogin& login = client->login;
    login.fillFromEntry(QStringLiteral("budi"), QStringLiteral("rahasia"),
                        QStringLiteral("10.0.0.5"));
    // Filling from the entry screen sets the boxes and server and selects option 0, but does not
    // connect: the button still offers Connect and the title reads disconnected.
    EXPECT_EQ(login.state().txtUserName, QStringLiteral("budi"));
    EXPECT_EQ(login.state().txtPassword, QStringLiteral("rahasia"));
    EXPECT_EQ(login.state().txtserver, QStringLiteral("10.0.0.5"));
    EXPECT_EQ(login.state().Option1, 0);
    EXPECT_EQ(login.state().cmdconnect, ParticipantLogin::kConnect);
    EXPECT_EQ(login.state().title, ParticipantLogin::kTitleDisconnected);
}

}  // namespace
}  // namespace zun::entry
