// Whole races played by real copies of the desktop program against a MariaDB of the test's
// own, driven through the program's automation hook under the offscreen platform.
#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QThread>
#include <memory>

#include "EndToEnd.h"
#include "ProgramProcess.h"
#include "config/Connection.h"
#include "config/Ini.h"
#include "questions/Conversions.h"
#include "questions/Exact.h"
#include "store/Participants.h"
#include "store/PupilAccounts.h"
#include "store/Schema.h"
#include "store/Sql.h"
#include "support/FakeMessages.h"
#include "support/LoopbackRelay.h"
#include "support/PrivateServer.h"
#include "support/StockServer.h"

namespace zun::testing {
namespace {

// The row of the conversion tables from one unit to another.
const questions::Conversion* findConversion(const QString& from, const QString& to) {
    const auto find = [&](const auto& table) -> const questions::Conversion* {
        for (const questions::Conversion& c : table) {
            if (from == c.from && to == c.to) {
                return &c;
            }
        }
        return nullptr;
    };
    if (const auto* c = find(questions::kLengthConversions)) {
        return c;
    }
    if (const auto* c = find(questions::kMassConversions)) {
        return c;
    }
    return find(questions::kTimeConversions);
}

TEST_F(EndToEnd, aSingleMachineRaceRunsFromTheEntryScreenToTheReport) {
    addPupil("ani", "Ani", 0);
    const QString home = newHome();
    ProgramProcess p("tunggal", home);
    enter(p, "ani");
    p.ok("wait frmPaket");
    chooseCircuit(p);
    p.ok("click Command1");
    ASSERT_TRUE(p.waitForBox("Update Berhasil"));
    p.ok("wait Form1");
    raceToTheFinish(p);

    // The finish closes the race screen and brings back the administrator's screen.
    p.ok("wait frmPaket");
    const QString grid = p.ok("waittext DataGrid1 R-0001 10000");
    EXPECT_TRUE(grid.contains("Ani")) << grid.toStdString();
    const int right = answers("R-0001", "ani", "Benar");
    EXPECT_EQ(right, kFinishPoints / 2);
    EXPECT_EQ(store::scalar(db(), "SELECT skor FROM t_race WHERE id_race_det = 'R-0001'").toInt(),
              kFinishPoints);
    EXPECT_EQ(
        store::scalar(db(), "SELECT Status FROM t_race WHERE id_race_det = 'R-0001'").toString(),
        "S");

    p.ok("dblrow DataGrid1 0");
    p.ok("wait frmPaket");
    p.ok("waittext DataGrid1 R-0001");  // one more round trip: the report has been written
    const QStringList report = reportLines(home, "R-0001-Ani.txt");
    ASSERT_FALSE(report.isEmpty()) << p.log().toStdString();
    EXPECT_EQ(report.value(0), "VORTANIX");
    EXPECT_EQ(report.filter(QRegularExpression("^\\d+\\)\\.\t")).size(), answers("R-0001", "ani"));
    EXPECT_TRUE(report.contains("Total skor\t:" + QString::number(kFinishPoints) + " point"));
}

// The program draws its questions at random, so the test works each shown question out
// exactly and types the answer alternately as a decimal and as a fraction: every answer is
// right and every key is written without binary noise (0,09, not 0,0900000000000001).
TEST_F(EndToEnd, missingDecimalOperandsTakeTheirExactValueAsDecimalOrFraction) {
    addPupil("ani", "Ani", 0);
    ProgramProcess p("tunggal", homeWithModel("T-Q-M#1#100#10"));
    enter(p, "ani");
    p.ok("wait frmPaket");
    chooseCircuit(p);
    p.ok("click Command1");
    ASSERT_TRUE(p.waitForBox("Update Berhasil"));
    p.ok("wait Form1");
    // Hundredths of a shown decimal, whichever separator the program writes.
    const auto hundredths = [](QString text) {
        return qRound(text.remove('=').trimmed().replace(',', '.').toDouble() * 100);
    };
    QString previous;
    for (int answered = 0; answered < kFinishPoints / 2 && !p.failed(); ++answered) {
        p.ok("waittext Label5 ^=\\s\\S+$ 30000");
        QString shown = p.ok("get Label1") + " + " + p.ok("get Label3") + " " + p.ok("get Label5");
        if (shown == previous) {
            p.send("waitchange Label5 1500");
            shown = p.ok("get Label1") + " + " + p.ok("get Label3") + " " + p.ok("get Label5");
        }
        previous = shown;
        const QStringList parts = shown.split(' ');
        ASSERT_EQ(parts.size(), 5) << shown.toStdString();
        ASSERT_EQ(p.ok("get Label2"), "+");
        const int c = hundredths(parts[4]);
        const int key = c - hundredths(parts[0] == "?" ? parts[2] : parts[0]);
        const QString decimal = QString("%1%2,%3")
                                    .arg(key < 0 ? "-" : "")
                                    .arg(std::abs(key) / 100)
                                    .arg(std::abs(key) % 100, 2, 10, QChar('0'));
        p.ok("set Text2 " + (answered % 2 == 0 ? decimal : QString::number(key) + "/100"));
        p.ok("key Text2 Return");
    }
    ASSERT_TRUE(p.waitForBox("Anda Telah Menyelesaikan Lomba")) << p.log().toStdString();
    EXPECT_EQ(answers("R-0001", "ani", "Benar"), kFinishPoints / 2);
    EXPECT_EQ(answers("R-0001", "ani"), kFinishPoints / 2);
    EXPECT_EQ(store::scalar(db(),
                            "SELECT COUNT(*) FROM t_det_race WHERE `key` LIKE '%0000%' "
                            "OR `key` LIKE '%9999%'")
                  .toInt(),
              0);
}

// Conversions likewise: the exact value of the number and the table's factor, typed as the
// key the program shows (0,583333333333333 for 14 jam in hari) and as a fraction (7/12).
TEST_F(EndToEnd, conversionsTakeTheShownKeyAndTheExactFraction) {
    addPupil("ani", "Ani", 0);
    ProgramProcess p("tunggal", homeWithModel("T-B-K#0#20#10"));
    enter(p, "ani");
    p.ok("wait frmPaket");
    chooseCircuit(p);
    p.ok("click Command1");
    ASSERT_TRUE(p.waitForBox("Update Berhasil"));
    p.ok("wait Form1");
    QString previous;
    for (int answered = 0; answered < kFinishPoints / 2 && !p.failed(); ++answered) {
        p.ok("waittext Label2 ^[a-z]+$ 30000");
        QString shown =
            p.ok("get Label1") + " " + p.ok("get Label2") + " " + p.ok("get lbbelakang");
        if (shown == previous) {
            p.send("waitchange Label1 1500");
            shown = p.ok("get Label1") + " " + p.ok("get Label2") + " " + p.ok("get lbbelakang");
        }
        previous = shown;
        const QStringList parts = shown.split(' ');
        ASSERT_EQ(parts.size(), 3) << shown.toStdString();
        const questions::Conversion* row = findConversion(parts[1], parts[2]);
        ASSERT_NE(row, nullptr) << shown.toStdString();
        const auto key = questions::exactOperation(
            *questions::exact(parts[0].toLongLong()),
            *questions::exact(static_cast<int64_t>(row->factor)), row->divide ? "/" : "x");
        ASSERT_TRUE(key);
        const QString typed = answered % 2 == 0
                                  ? QString::fromStdString(questions::keyNumberText(*key, ','))
                                  : QString("%1/%2").arg(key->numerator).arg(key->denominator);
        p.ok("set Text2 " + typed);
        p.ok("key Text2 Return");
    }
    ASSERT_TRUE(p.waitForBox("Anda Telah Menyelesaikan Lomba")) << p.log().toStdString();
    EXPECT_EQ(answers("R-0001", "ani", "Benar"), kFinishPoints / 2);
    EXPECT_EQ(answers("R-0001", "ani"), kFinishPoints / 2);
}

TEST_F(EndToEnd, aTerminationSignalDuringARaceStoresTheRecordsClosingStatusBeforeTheProgramEnds) {
    addPupil("ani", "Ani", 0);
    ProgramProcess p("tunggal", newHome());
    enter(p, "ani");
    p.ok("wait frmPaket");
    chooseCircuit(p);
    p.ok("click Command1");
    ASSERT_TRUE(p.waitForBox("Update Berhasil"));
    p.ok("wait Form1");
    p.ok("waittext Label2 ^[-+x]$ 30000");
    // The race screen signs its record as alive while it runs.
    auto lastSeen = [&] {
        return store::scalar(db(), "SELECT last_seen FROM t_race WHERE id_peserta = 'ani'");
    };
    ASSERT_FALSE(lastSeen().isNull());

    p.terminate();
    ASSERT_TRUE(p.waitForExit());
    EXPECT_TRUE(p.endedNormally()) << p.log().toStdString();
    // The race could go on: "M", and no screen holds the record any more.
    EXPECT_EQ(store::scalar(db(), "SELECT Status FROM t_race WHERE id_peserta = 'ani'").toString(),
              "M");
    EXPECT_TRUE(lastSeen().isNull());
}

TEST_F(EndToEnd, aGroupOfThreeRacesOnClientMachinesStartedAndTimedByTheServer) {
    addPupil("guru", "Guru", 9);
    const QStringList pupils = {"ani", "budi", "citra"};
    const QStringList names = {"Ani", "Budi", "Citra"};
    for (int i = 0; i < pupils.size(); ++i) {
        addPupil(pupils[i], names[i], i);
    }

    ProgramProcess admin("server", newHome());
    enter(admin, "guru", "Berkelompok", "Server");
    admin.ok("wait frmPaket");
    chooseCircuit(admin);
    admin.ok("input 3");  // seconds of waiting before the start
    admin.ok("click Command1");
    admin.ok("wait frmpesertagrup");
    for (int i = 0; i < pupils.size(); ++i) {
        admin.ok("pick List1 " + pupils[i] + "/" + names[i]);
    }
    admin.ok("click Command2");
    ASSERT_TRUE(admin.waitForBox("Update Sebanyak 3 Berhasil Didaftarkan"));
    admin.ok("wait Form1");

    std::vector<std::unique_ptr<ProgramProcess>> clients;
    for (const QString& id : pupils) {
        // A client may not name this machine by a 127 address; the name does.
        clients.push_back(std::make_unique<ProgramProcess>("client " + id, newHome()));
        ProgramProcess& c = *clients.back();
        enter(c, id, "Berkelompok", "Client", "LOCALHOST");
        c.ok("wait frmLogin");
        c.ok("click cmdconnect");
        c.ok("waittext cmbpenyisihan G-0001");
        c.ok("click cmdOK");
        c.ok("wait Form1");  // through the waiting room once the countdown is over
    }
    // Every client is connected with the pupil's own account.
    EXPECT_GE(store::scalar(db(),
                            "SELECT COUNT(DISTINCT USER) FROM information_schema.PROCESSLIST "
                            "WHERE USER LIKE 'zp\\_%'")
                  .toInt(),
              static_cast<int>(pupils.size()));
    for (auto& c : clients) {
        raceToTheFinish(*c);
        EXPECT_TRUE(c->waitForExit()) << "a pupil's program ends after the finish";
    }

    for (const QString& id : pupils) {
        EXPECT_EQ(answers("G-0001", id, "Benar"), kFinishPoints / 2) << id.toStdString();
        EXPECT_EQ(
            store::scalar(db(), "SELECT Status FROM t_race WHERE id_peserta = ?", {id}).toString(),
            "S");
        EXPECT_EQ(store::scalar(db(), "SELECT keterangan FROM t_race WHERE id_peserta = ?", {id})
                      .toString(),
                  "Finish");
    }
    // The server's clock started the race: its start time is written.
    EXPECT_FALSE(store::scalar(db(), "SELECT wkt_mulai FROM t_penyisihan").toString().isEmpty());

    admin.ok("click Form1.Command1");  // "X" of the administrator's own race view
    admin.ok("gone Form1");
    admin.ok("wait frmPaket");
    const QString grid = admin.ok("waittext DataGrid1 Citra 10000");
    for (const QString& n : names) {
        EXPECT_TRUE(grid.contains(n)) << grid.toStdString();
    }
}

// The class's server as a teacher makes it: a stock MariaDB service, the one set-up step, then
// the teacher's program and three pupils' programs race to the end. The pupils' programs reach
// the server through a relay whose connections come from 127.0.0.2, so the server takes them
// for machines of the class: only the accounts for other hosts match them. Their machines hold
// nothing but the server's address; each pupil logs in with an own database account.
class ClassServerEndToEnd : public EndToEnd {
  protected:
    void SetUp() override {
        service = std::make_unique<StockServer>();
        ASSERT_TRUE(service->started())
            << "cannot start a stock MariaDB: " << service->why().toStdString();
        ASSERT_EQ(service->rootScalar("SELECT @@max_connections"), "151");  // the default
        teacherHome = folders.filePath("teacher");
        QDir().mkpath(teacherHome);
        writeConnectionValues(teacherHome, service->port());

        QProcess setup;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("ZUN_HOME", teacherHome);
        env.insert("ZUN_MARIADB_SOCKET", service->socket());
        env.insert("ZUN_MARIADB_CONF_DIR", service->confFolder());
        setup.setProcessEnvironment(env);
        setup.setProcessChannelMode(QProcess::MergedChannels);
        setup.setStandardInputFile(QProcess::nullDevice());
        setup.start(ZUN_ZUNCTL, {"server", "setup", "--lan", "--class-size", "3", "--yes"});
        ASSERT_TRUE(setup.waitForFinished(180000));
        setupOutput = QString::fromUtf8(setup.readAll());
        ASSERT_EQ(setup.exitCode(), 0) << setupOutput.toStdString();
        // The service's restart the set-up asks for: its certificate and TLS-only TCP.
        ASSERT_TRUE(service->restartWithSettings()) << service->why().toStdString();
        ASSERT_EQ(service->rootScalar("SELECT @@require_secure_transport"), "1");

        conn = std::make_unique<config::Connection>(quiet, teacherHome);
        conn->bukakoneksi();
        ASSERT_TRUE(conn->isConnected()) << "the teacher's account the set-up wrote";
        addTestCircuit();
        relay = std::make_unique<LoopbackRelay>(service->port(), "127.0.0.2");
        ASSERT_NE(relay->port(), 0);
    }
    void TearDown() override {
        conn.reset();
        relay.reset();
        service.reset();
    }

    // config.ini of a machine that knows only where the server is.
    static void writeConnectionValues(const QString& home, int port) {
        const QString ini = config::configIniPath(home);
        config::tulisini("Koneksi", "NAMA DATABASE", kDatabase, ini);
        config::tulisini("Koneksi", "IPserver", "127.0.0.1", ini);
        config::tulisini("Koneksi", "Port", QString::number(port), ini);
    }

    QString pupilsMachine(const QString& id) {
        const QString home = folders.filePath("pupil-" + id);
        QDir().mkpath(home);
        writeConnectionValues(home, relay->port());
        return home;
    }

    QTemporaryDir folders;
    std::unique_ptr<StockServer> service;
    std::unique_ptr<LoopbackRelay> relay;
    QString teacherHome;
    QString setupOutput;
};

TEST_F(ClassServerEndToEnd, theSetUpThenATeacherAndThreePupilsRaceToTheEnd) {
    // The stock server's limit was raised for the class.
    EXPECT_EQ(service->rootScalar("SELECT @@max_connections"), "53");
    addPupil("guru", "Guru", 9);
    const QStringList pupils = {"ani", "budi", "citra"};
    const QStringList names = {"Ani", "Budi", "Citra"};
    for (int i = 0; i < pupils.size(); ++i) {
        addPupil(pupils[i], names[i], i);
    }

    ProgramProcess admin("teacher", teacherHome);
    enter(admin, "guru", "Berkelompok", "Server");
    admin.ok("wait frmPaket");
    chooseCircuit(admin);
    admin.ok("input 3");  // seconds of waiting before the start
    admin.ok("click Command1");
    admin.ok("wait frmpesertagrup");
    for (int i = 0; i < pupils.size(); ++i) {
        admin.ok("pick List1 " + pupils[i] + "/" + names[i]);
    }
    admin.ok("click Command2");
    ASSERT_TRUE(admin.waitForBox("Update Sebanyak 3 Berhasil Didaftarkan"));
    admin.ok("wait Form1");

    std::vector<std::unique_ptr<ProgramProcess>> clients;
    std::vector<QString> homes;
    for (const QString& id : pupils) {
        homes.push_back(pupilsMachine(id));
        clients.push_back(std::make_unique<ProgramProcess>("pupil " + id, homes.back()));
        ProgramProcess& c = *clients.back();
        enter(c, id, "Berkelompok", "Client", "LOCALHOST");
        c.ok("wait frmLogin");
        c.ok("click cmdconnect");
        c.ok("waittext cmbpenyisihan G-0001");
        c.ok("click cmdOK");
        c.ok("wait Form1");
    }
    // Each pupil's program came from "another host" as that pupil's own account; no account
    // is shared by the pupils. (Seen by root: the teacher's account has no right to see other
    // accounts' sessions.)
    EXPECT_GE(service
                  ->rootScalar("SELECT COUNT(DISTINCT USER) FROM information_schema.PROCESSLIST "
                               "WHERE USER LIKE 'zp\\_%' AND HOST LIKE '127.0.0.2:%'")
                  .toInt(),
              static_cast<int>(pupils.size()));
    EXPECT_EQ(service->rootScalar("SELECT COUNT(*) FROM mysql.user WHERE User = 'zun_peserta'"),
              "0");
    for (auto& c : clients) {
        raceToTheFinish(*c);
        EXPECT_TRUE(c->waitForExit()) << "a pupil's program ends after the finish";
    }
    for (const QString& id : pupils) {
        EXPECT_EQ(answers("G-0001", id, "Benar"), kFinishPoints / 2) << id.toStdString();
        EXPECT_EQ(store::scalar(db(), "SELECT keterangan FROM t_race WHERE id_peserta = ?", {id})
                      .toString(),
                  "Finish");
    }
    admin.ok("click Form1.Command1");
    admin.ok("gone Form1");
    admin.ok("wait frmPaket");
    const QString grid = admin.ok("waittext DataGrid1 Citra 10000");
    for (const QString& n : names) {
        EXPECT_TRUE(grid.contains(n)) << grid.toStdString();
    }
}

TEST_F(EndToEnd, aPupilOutOrStoppedLeavesByXAndCannotLogInAgain) {
    addPupil("guru", "Guru", 9);
    addPupil("ani", "Ani", 0);
    addPupil("budi", "Budi", 1);
    ProgramProcess admin("server", newHome());
    enter(admin, "guru", "Berkelompok", "Server");
    admin.ok("wait frmPaket");
    chooseCircuit(admin);
    admin.ok("set txt_maxsalah 1");  // one wrong answer puts a pupil out
    admin.ok("input 0");
    admin.ok("click Command1");
    admin.ok("wait frmpesertagrup");
    admin.ok("pick List1 ani/Ani");
    admin.ok("pick List1 budi/Budi");
    admin.ok("click Command2");
    ASSERT_TRUE(admin.waitForBox("Update Sebanyak 2 Berhasil Didaftarkan"));
    admin.ok("wait Form1");
    // The teacher's race view watches: no question and no answer box.
    admin.ok("wait Form1.watchNote");
    admin.ok("gone Form1.Text2 2000");

    const auto logIn = [this](ProgramProcess& c, const QString& id) {
        enter(c, id, "Berkelompok", "Client", "LOCALHOST");
        c.ok("wait frmLogin");
        c.ok("click cmdconnect");
        c.ok("waittext cmbpenyisihan G-0001");
        c.ok("click cmdOK");
    };
    const auto column = [this](const QString& id, const char* name) {
        return store::scalar(db(),
                             QStringLiteral("SELECT %1 FROM t_race WHERE id_peserta = ?")
                                 .arg(QLatin1String(name)),
                             {id})
            .toString();
    };
    const QString ended = "Maaf!!! Anda sudah menyelesaikan ujian pada paket ini.";
    ProgramProcess ani("client ani", newHome());
    ProgramProcess budi("client budi", newHome());
    for (auto [c, id] : {std::pair{&ani, "ani"}, std::pair{&budi, "budi"}}) {
        logIn(*c, id);
        c->ok("wait Form1");
        c->ok("waittext Label2 ^[-+x]$ 30000");
    }

    // Budi answers wrong and is out; "X" leads to the entry screen and the record stays ended.
    budi.ok("set Text2 99999");
    budi.ok("key Text2 Return");
    ASSERT_TRUE(budi.waitForBox("Jumlah Jawaban yg salah melebihi batas kesalahan Maksimum (1)"))
        << budi.log().toStdString();
    budi.ok("click Command1");
    budi.ok("wait Form2");
    EXPECT_EQ(column("budi", "Status"), "S");
    EXPECT_EQ(column("budi", "keterangan"), "Out");

    // The teacher stops the race while Ani races; her "X" leaves it stopped.
    admin.ok("wait frmPaket");
    admin.ok("click frmPaket.cmdstop");
    ASSERT_TRUE(ani.waitForBox("Race Dihentikan oleh Admin")) << ani.log().toStdString();
    EXPECT_EQ(column("ani", "keterangan"), "Dihentikan");
    ani.ok("click Command1");
    ani.ok("wait Form2");
    EXPECT_EQ(column("ani", "Status"), "S");
    EXPECT_EQ(column("ani", "keterangan"), "Dihentikan");

    // Neither may log into the race again.
    for (auto [c, id] : {std::pair{&ani, "ani"}, std::pair{&budi, "budi"}}) {
        logIn(*c, id);
        EXPECT_TRUE(c->waitForBox(ended)) << c->log().toStdString();
        EXPECT_EQ(column(id, "Status"), "S") << id;
    }
    EXPECT_EQ(column("budi", "keterangan"), "Out");
    EXPECT_EQ(column("ani", "keterangan"), "Dihentikan");
}

TEST_F(EndToEnd, closingTheTeachersWindowsLeavesTheProgramAndTheClockRunning) {
    addPupil("guru", "Guru", 9);
    addPupil("ani", "Ani", 0);
    addPupil("budi", "Budi", 1);
    ProgramProcess admin("server", newHome());
    enter(admin, "guru", "Berkelompok", "Server");
    admin.ok("wait frmPaket");
    EXPECT_EQ(admin.ok("get lbl_pengguna"), "Hi, guru#Server");
    chooseCircuit(admin);
    admin.ok("input 0");  // no countdown: every tick of the clock shows a new time
    admin.ok("click Command1");
    admin.ok("wait frmpesertagrup");
    admin.ok("pick List1 ani/Ani");
    admin.ok("pick List1 budi/Budi");
    admin.ok("click Command2");
    ASSERT_TRUE(admin.waitForBox("Update Sebanyak 2 Berhasil Didaftarkan"));
    admin.ok("wait Form1");

    // The administrator's screen stays on show beside the race view, its controls in reach.
    admin.ok("wait frmPaket");
    for (const char* control : {"cmdpause", "cmdresume", "cmdstop", "cmdrejoin", "chkpantau"}) {
        EXPECT_EQ(admin.ok(QStringLiteral("enabled %1").arg(control)), "yes") << control;
    }
    EXPECT_EQ(admin.ok("enabled cmdHAPUS"), "no") << "the running race's records must stay";

    // Closing the race view's window leads back, as its "X" does.
    admin.ok("close Form1");
    admin.ok("gone Form1");
    admin.ok("wait frmPaket");
    EXPECT_TRUE(admin.running());
    const auto elapsed = [this] {
        return store::scalar(db(), "SELECT wkt FROM t_penyisihan WHERE aktif = '1'").toInt();
    };
    const int before = elapsed();
    admin.ok("waitchange frmPaket 5000");  // the title is the session clock
    admin.ok("waitchange frmPaket 5000");
    EXPECT_GT(elapsed(), before) << "the session clock keeps running\n"
                                 << admin.log().toStdString();
    EXPECT_EQ(admin.ok("enabled cmdtampillomba"), "yes");

    // Closing the administrator's screen is refused: the clock lives there.
    admin.ok("close frmPaket");
    ASSERT_TRUE(admin.waitForBox(
        "Gunakan tombol \"Logout\" untuk keluar.\\nSelama layar ini terbuka, waktu lomba "
        "tetap berjalan."))
        << admin.log().toStdString();
    admin.ok("wait frmPaket");
    EXPECT_TRUE(admin.running());

    // The race view comes back from the administrator's screen.
    admin.ok("click cmdtampillomba");
    admin.ok("wait Form1");
    admin.ok("wait frmPaket");
    admin.ok("waitchange frmPaket 5000");
    EXPECT_GT(elapsed(), before + 1);
    EXPECT_TRUE(admin.running());
}

TEST_F(EndToEnd,
       aTerminationSignalEndsTheTeachersProgramOnKontrolPaketAndTheNextStartOffersTheTakeover) {
    addPupil("guru", "Guru", 9);
    addPupil("ani", "Ani", 1);
    const auto refusedToClose = [](const ProgramProcess& p) {
        for (const QString& box : p.boxes()) {
            if (box.contains("Logout")) {
                return true;
            }
        }
        return false;
    };

    // No race yet: a logout of the machine ends the program at once.
    ProgramProcess idle("server idle", newHome());
    enter(idle, "guru", "Berkelompok", "Server");
    idle.ok("wait frmPaket");
    idle.terminate();
    ASSERT_TRUE(idle.waitForExit()) << idle.log().toStdString();
    EXPECT_TRUE(idle.endedNormally()) << idle.log().toStdString();
    EXPECT_FALSE(refusedToClose(idle)) << idle.log().toStdString();

    // A group race runs and only "Kontrol Paket" is on show.
    ProgramProcess admin("server", newHome());
    enter(admin, "guru", "Berkelompok", "Server");
    admin.ok("wait frmPaket");
    chooseCircuit(admin);
    admin.ok("input 0");
    admin.ok("click Command1");
    admin.ok("wait frmpesertagrup");
    admin.ok("pick List1 ani/Ani");
    admin.ok("click Command2");
    ASSERT_TRUE(admin.waitForBox("Update Sebanyak 1 Berhasil Didaftarkan"));
    admin.ok("wait Form1");
    admin.ok("close Form1");
    admin.ok("gone Form1");
    admin.ok("waittext frmPaket ^00:00:0[1-9]$ 20000");
    admin.terminate();
    ASSERT_TRUE(admin.waitForExit()) << admin.log().toStdString();
    EXPECT_TRUE(admin.endedNormally()) << admin.log().toStdString();
    EXPECT_FALSE(refusedToClose(admin)) << admin.log().toStdString();

    // The next start offers the race's clock (the automation answers yes) and counts on.
    ProgramProcess again("server again", newHome());
    enter(again, "guru", "Berkelompok", "Server");
    again.ok("wait frmPaket");
    again.ok("waittext frmPaket ^00:\\d\\d:\\d\\d$ 20000");
    bool offered = false;
    for (const QString& box : again.boxes()) {
        offered |= box.contains("Lomba G-0001 Masih Berlangsung (Sisa Waktu ") &&
                   box.contains("Ambil Alih Jam Lomba di Komputer Ini?");
    }
    EXPECT_TRUE(offered) << again.log().toStdString();
}

TEST_F(EndToEnd, aSingleMachineRaceShowsThePupilsPositionAndItsWindowLeadsBack) {
    addPupil("ani", "Ani", 0);
    ProgramProcess p("tunggal", newHome());
    enter(p, "ani");
    p.ok("wait frmPaket");
    EXPECT_EQ(p.ok("get lbl_pengguna"), "Hi, ani#Tunggal");
    for (const char* control :
         {"chkpantau", "cmdpause", "cmdresume", "cmdstop", "cmdrejoin", "cmdtampillomba"}) {
        EXPECT_EQ(p.ok(QStringLiteral("enabled %1").arg(control)), "no") << control;
    }
    chooseCircuit(p);
    p.ok("click Command1");
    ASSERT_TRUE(p.waitForBox("Update Berhasil"));
    p.ok("wait Form1");
    // The pupil's own line is found in the standings.
    EXPECT_EQ(p.ok("waittext Label16 dari 10000"), "1 dari 1 peserta");

    p.ok("close Form1");
    p.ok("wait frmPaket");
    p.ok("gone Form1");
    EXPECT_TRUE(p.running());
    EXPECT_EQ(
        store::scalar(db(), "SELECT Status FROM t_race WHERE id_race_det = 'R-0001'").toString(),
        "M")
        << "closed during the race, as with \"X\"";
    p.ok("close frmPaket");
    ASSERT_TRUE(p.waitForBox(
        "Gunakan tombol \"Logout\" untuk keluar.\\nSelama layar ini terbuka, waktu lomba "
        "tetap berjalan."));
    EXPECT_TRUE(p.running());
    p.ok("click Command2");  // "Logout": the program's own way out
    p.ok("wait Form2");
    p.ok("close Form2");
    EXPECT_TRUE(p.waitForExit());
}

TEST_F(EndToEnd, aKilledTeachersProgramStartedAgainTakesTheClockOverFromTheRightTime) {
    addPupil("guru", "Guru", 9);
    addPupil("ani", "Ani", 1);
    auto admin = std::make_unique<ProgramProcess>("server", newHome());
    enter(*admin, "guru", "Berkelompok", "Server");
    admin->ok("wait frmPaket");
    chooseCircuit(*admin);
    admin->ok("input 0");  // no waiting before the start
    admin->ok("click Command1");
    admin->ok("wait frmpesertagrup");
    admin->ok("pick List1 ani/Ani");
    admin->ok("click Command2");
    ASSERT_TRUE(admin->waitForBox("Update Sebanyak 1 Berhasil Didaftarkan"));
    admin->ok("wait Form1");
    admin->ok("waittext Label7 ^00:00:0[2-9]$ 20000");  // the clock runs
    admin->kill();
    ASSERT_FALSE(admin->running());
    const int atKill = store::scalar(db(), "SELECT wkt FROM t_penyisihan").toInt();

    // The teacher starts the program again and logs in: the running race is offered and
    // (the automation answers yes) taken over.
    ProgramProcess again("server again", newHome());
    enter(again, "guru", "Berkelompok", "Server");
    again.ok("wait frmPaket");
    // The screen's title follows the clock once it ticks again; the question, asked on an
    // answer from the database, has come by then.
    again.ok("waittext frmPaket ^00:\\d\\d:\\d\\d$ 20000");
    bool offered = false;
    for (const QString& box : again.boxes()) {
        offered |= box.contains("Lomba G-0001 Masih Berlangsung (Sisa Waktu ") &&
                   box.contains("Ambil Alih Jam Lomba di Komputer Ini?");
    }
    EXPECT_TRUE(offered) << again.log().toStdString();
    // The count is the time since the stored start on the server's clock, the seconds while
    // no program counted included. The clock stores whole seconds once a second, so the
    // stored count trails the exact time by less than two seconds (one for the rounding down,
    // one until the next write), plus the moment a busy machine takes to write it.
    store::Rows q = store::query(db(),
                                 "SELECT wkt, TIMESTAMPDIFF(MICROSECOND, clock_start, NOW(3)) / "
                                 "1000000, sisawkt FROM t_penyisihan");
    ASSERT_TRUE(q.next());
    const int wkt = q.value(0).toInt();
    const double sinceStart = q.value(1).toDouble();
    EXPECT_GE(wkt, atKill);
    EXPECT_LE(wkt, sinceStart + 0.5);
    EXPECT_GE(wkt, sinceStart - 2.5);
    EXPECT_EQ(q.value(2).toInt(), 10 * 60 - wkt);
}

// Seconds of a "hh:mm:ss" text.
int secondsOf(const QString& hms) {
    const QStringList p = hms.split(':');
    return p.size() == 3 ? p[0].toInt() * 3600 + p[1].toInt() * 60 + p[2].toInt() : -1;
}

TEST_F(EndToEnd, theTeachersProgramKilledForGoodTheRaceStartsRunsAndEndsOnTimeWithGameOver) {
    addPupil("guru", "Guru", 9);
    addPupil("ani", "Ani", 0);
    addPupil("budi", "Budi", 1);
    auto admin = std::make_unique<ProgramProcess>("server", newHome());
    enter(*admin, "guru", "Berkelompok", "Server");
    admin->ok("wait frmPaket");
    chooseCircuit(*admin);
    admin->ok("input 12");  // seconds of waiting before the start
    admin->ok("click Command1");
    admin->ok("wait frmpesertagrup");
    admin->ok("pick List1 ani/Ani");
    admin->ok("pick List1 budi/Budi");
    admin->ok("click Command2");
    ASSERT_TRUE(admin->waitForBox("Update Sebanyak 2 Berhasil Didaftarkan"));
    admin->ok("wait Form1");

    std::vector<std::unique_ptr<ProgramProcess>> clients;
    for (const QString id : {"ani", "budi"}) {
        clients.push_back(std::make_unique<ProgramProcess>("client " + id, newHome()));
        ProgramProcess& c = *clients.back();
        enter(c, id, "Berkelompok", "Client", "LOCALHOST");
        c.ok("wait frmLogin");
        c.ok("click cmdconnect");
        c.ok("waittext cmbpenyisihan G-0001");
        c.ok("click cmdOK");
    }
    // Killed before the start: nothing of the teacher's is left to count or write.
    admin->kill();
    ASSERT_FALSE(admin->running());
    const QString writtenStart =
        store::scalar(db(), "SELECT wkt_mulai FROM t_penyisihan").toString();

    // The waiting rooms let the race start on the stored clock, and the remaining time runs.
    for (auto& c : clients) {
        c->ok("wait Form1 30000");
        c->ok("waittext lbsisamundur ^00:\\d\\d:\\d\\d$ 10000");
        c->ok("waitchange lbsisamundur 5000");
    }
    if (writtenStart.isEmpty()) {
        EXPECT_TRUE(store::scalar(db(), "SELECT wkt_mulai FROM t_penyisihan").toString().isEmpty())
            << "nobody wrote the start: the screens read it from the stored clock";
    }

    // Almost the whole race passes on the server's clock: 4 s are left.
    const int lama = store::scalar(db(), "SELECT lama FROM t_penyisihan").toInt();
    ASSERT_GT(lama, 0);
    store::execute(
        db(), "UPDATE t_penyisihan SET clock_start = NOW(3) - INTERVAL ? SECOND, paused_ms = 0",
        {lama * 60 - 4});
    QElapsedTimer sinceShift;
    sinceShift.start();
    for (auto& c : clients) {
        EXPECT_TRUE(c->waitForBox("Waktu ujian telah habis xxx", 15000)) << c->log().toStdString();
        EXPECT_EQ(c->ok("get lbsisamundur"), "00:00:00");
    }
    // On time: not before the 4 s ran out, and within the screens' two ticks after.
    EXPECT_GE(sinceShift.elapsed(), 3000);
    EXPECT_LE(sinceShift.elapsed(), 8000);
    for (const QString id : {"ani", "budi"}) {
        // The screen writes its ending when it shows the box; the write may still be on its
        // way through a busy machine.
        const auto ending = [&] {
            return store::scalar(db(), "SELECT keterangan FROM t_race WHERE id_peserta = ?", {id})
                .toString();
        };
        QElapsedTimer written;
        written.start();
        while (ending() != "Game Over" && written.elapsed() < 10000) {
            QThread::msleep(100);
        }
        EXPECT_EQ(ending(), "Game Over") << id.toStdString();
        EXPECT_EQ(
            store::scalar(db(), "SELECT Status FROM t_race WHERE id_peserta = ?", {id}).toString(),
            "S");
        EXPECT_GE(
            store::scalar(db(), "SELECT sisa_wkt FROM t_race WHERE id_peserta = ?", {id}).toInt(),
            0);
    }
}

TEST_F(EndToEnd, aPauseFreezesEveryScreenAndTheRaceGoesOnFromTheSameRemainingTime) {
    addPupil("guru", "Guru", 9);
    addPupil("ani", "Ani", 0);
    addPupil("budi", "Budi", 1);
    ProgramProcess admin("server", newHome());
    enter(admin, "guru", "Berkelompok", "Server");
    admin.ok("wait frmPaket");
    chooseCircuit(admin);
    admin.ok("input 0");
    admin.ok("click Command1");
    admin.ok("wait frmpesertagrup");
    admin.ok("pick List1 ani/Ani");
    admin.ok("pick List1 budi/Budi");
    admin.ok("click Command2");
    ASSERT_TRUE(admin.waitForBox("Update Sebanyak 2 Berhasil Didaftarkan"));
    admin.ok("wait Form1");

    std::vector<std::unique_ptr<ProgramProcess>> clients;
    for (const QString id : {"ani", "budi"}) {
        clients.push_back(std::make_unique<ProgramProcess>("client " + id, newHome()));
        ProgramProcess& c = *clients.back();
        enter(c, id, "Berkelompok", "Client", "LOCALHOST");
        c.ok("wait frmLogin");
        c.ok("click cmdconnect");
        c.ok("waittext cmbpenyisihan G-0001");
        c.ok("click cmdOK");
        c.ok("wait Form1");
        c.ok("waitchange lbsisamundur 5000");
    }

    admin.ok("click frmPaket.cmdpause");
    std::vector<int> atPause;
    for (auto& c : clients) {
        c->ok("wait pauseMessage 10000");
        atPause.push_back(secondsOf(c->ok("get lbsisamundur")));
    }
    // Three seconds of pause: no screen's remaining time moves.
    for (auto& c : clients) {
        EXPECT_TRUE(c->send("waitchange lbsisamundur 1500").startsWith("error"))
            << c->log().toStdString();
    }
    EXPECT_TRUE(admin.send("waitchange Form1.lbsisamundur 1500").startsWith("error"))
        << admin.log().toStdString();
    const int pausedMs = store::scalar(db(),
                                       "SELECT TIMESTAMPDIFF(MICROSECOND, paused_at, NOW(3)) DIV "
                                       "1000 FROM t_penyisihan")
                             .toInt();
    EXPECT_GE(pausedMs, 3000);

    admin.ok("click frmPaket.cmdresume");
    for (size_t i = 0; i < clients.size(); ++i) {
        ProgramProcess& c = *clients[i];
        c.ok("gone pauseMessage 10000");
        c.ok("waitchange lbsisamundur 5000");
        // Goes on from where it stood, the pause not counted: a second or two of ticks, not
        // the seconds of the pause.
        const int after = secondsOf(c.ok("get lbsisamundur"));
        EXPECT_LE(after, atPause[i]);
        EXPECT_GE(after, atPause[i] - 2) << "the pause was counted as race time";
    }
    EXPECT_GE(store::scalar(db(), "SELECT paused_ms FROM t_penyisihan").toLongLong(), 3000);
}

}  // namespace
}  // namespace zun::testing
