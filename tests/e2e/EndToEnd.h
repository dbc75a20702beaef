#pragma once

// The fixture of the whole races played by real programs: a private MariaDB with the race
// database, the teacher's connection to it, and the steps every race of the tests takes.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSqlQuery>
#include <memory>

#include "ProgramProcess.h"
#include "config/Connection.h"
#include "config/Ini.h"
#include "store/Participants.h"
#include "store/PupilAccounts.h"
#include "store/Schema.h"
#include "store/Sql.h"
#include "support/FakeMessages.h"
#include "support/PrivateServer.h"

namespace zun::testing {

inline const QString kDatabase = QString::fromLatin1(config::kDefaultDatabase);
inline constexpr int kFinishPoints = 8;  // a short circuit: four right answers reach the finish

class EndToEnd : public ::testing::Test {
  protected:
    void SetUp() override { startFreshServer(); }

    // A new private server with the race database, its accounts and the test circuit; the
    // one before goes with everything on it.
    void startFreshServer() {
        conn.reset();
        server.reset();
        server = std::make_unique<PrivateServer>();
        ASSERT_TRUE(server->started())
            << "cannot start a private MariaDB: " << server->why().toStdString();
        store::createDatabaseIfMissing(server->settings(kDatabase));
        const QString home = newHome();
        conn = std::make_unique<config::Connection>(quiet, home);
        conn->bukakoneksi();
        ASSERT_TRUE(conn->isConnected());
        store::applySqlFile(db(), store::schemaFile());
        store::applySqlFile(db(), store::seedFile());
        // Clients log in with each pupil's own account, which registration makes through the
        // procedures the server's set-up installs (here root of the private server).
        ASSERT_GT(store::grantPupilRights(db(), config::readConnectionSettings(home).pupilUser), 0);
        store::installPupilAccounts(db(), kDatabase, {});
        addTestCircuit();
    }

    // The short circuit "E2E" the races run on.
    void addTestCircuit() {
        store::execute(db(), "INSERT INTO t__sirkuit (kd_sirkuit, totaltitik) VALUES ('E2E', ?)",
                       {kFinishPoints});
        for (int i = 0; i < kFinishPoints; ++i) {
            store::execute(db(),
                           "INSERT INTO t_det_sirkuit (kd_sirkuit, skor, pos_X, pos_Y) "
                           "VALUES ('E2E', ?, ?, 1000)",
                           {i, 300 + i * 300});
        }
    }

    QSqlDatabase db() const { return conn->database(); }

    // The entry screen always names the default database, so the test server holds it.
    QString newHome() { return server->makeHome(kDatabase); }

    void addPupil(const QString& id, const QString& name, int colour) {
        store::insertParticipant(db(), {id, name, "6A", colour, "SD"}, id + "-pw");
    }

    // Logs in on the entry screen of a freshly started program.
    void enter(ProgramProcess& p, const QString& id, const QString& mode = "Tunggal/Sendiri",
               const QString& status = QString(), const QString& address = QString()) {
        p.ok("wait Form2");
        p.ok("set Text1 " + id);
        p.ok("set Text2 " + id + "-pw");
        p.ok("select cmbmode " + mode);
        if (!status.isEmpty()) {
            p.ok("select cmbstatus " + status);
        }
        if (!address.isEmpty()) {
            p.ok("set ipserver " + address);
        }
        p.ok("click cmd_masuk");
    }

    // The teacher's program (logged in as "guru", on the administrator's screen) starts a
    // group race on the test circuit for these pupils (ids and names), the start waitSeconds
    // after the registration, and shows its own race view.
    void startGroupRace(ProgramProcess& admin, const QStringList& ids, const QStringList& names,
                        int waitSeconds) {
        admin.ok("wait frmPaket");
        chooseCircuit(admin);
        admin.ok("input " + QString::number(waitSeconds));
        admin.ok("click Command1");
        admin.ok("wait frmpesertagrup");
        for (int i = 0; i < ids.size(); ++i) {
            admin.ok("pick List1 " + ids[i] + "/" + names[i]);
        }
        admin.ok("click Command2");
        ASSERT_TRUE(admin.waitForBox(
            QStringLiteral("Update Sebanyak %1 Berhasil Didaftarkan").arg(ids.size())));
        admin.ok("wait Form1");
    }

    // A pupil's program logs in to the group race "G-0001" of the server at address and
    // waits in its waiting room (or races, once the countdown is over).
    void joinGroupRace(ProgramProcess& c, const QString& id,
                       const QString& address = QStringLiteral("LOCALHOST")) {
        enter(c, id, "Berkelompok", "Client", address);
        c.ok("wait frmLogin");
        c.ok("click cmdconnect");
        c.ok("waittext cmbpenyisihan G-0001");
        c.ok("click cmdOK");
    }

    // The test circuit, once the administrator's screen has loaded its circuit list (it
    // arrives from the database after the screen is on show).
    void chooseCircuit(ProgramProcess& p) {
        p.ok("waittext txt_sirkuit . 30000");
        p.ok("select txt_sirkuit E2E");
    }

    // Answers the additions on the race screen until the finish message.
    void raceToTheFinish(ProgramProcess& p) {
        QString previous;
        for (int answered = 0; answered < 40 && !p.failed(); ++answered) {
            if (p.boxes().contains("Anda Telah Menyelesaikan Lomba")) {
                return;
            }
            const QString shown = p.ok("waittext Label2 ^[-+x]$ 30000");
            QString question = p.ok("get Label1") + " " + shown + " " + p.ok("get Label3");
            if (question == previous) {
                // The next question may not be on show yet; a repeat of the same one is rare.
                p.send("waitchange Label1 1500");
                question = p.ok("get Label1") + " " + shown + " " + p.ok("get Label3");
            }
            previous = question;
            const QStringList parts = question.split(' ');
            ASSERT_EQ(parts.size(), 3) << question.toStdString();
            const int a = parts[0].toInt(), b = parts[2].toInt();
            const int answer = parts[1] == "+" ? a + b : parts[1] == "-" ? a - b : a * b;
            p.ok("set Text2 " + QString::number(answer));
            p.ok("key Text2 Return");
            if (p.waitForBox("Anda Telah Menyelesaikan Lomba", 400)) {
                return;
            }
        }
        ADD_FAILURE() << "no finish after 40 answers:\n" << p.log().toStdString();
    }

    // A home whose administrator's screen offers only the model `code` ("T-Q-M#1#100#10").
    QString homeWithModel(const QString& code) {
        const QString home = newHome();
        QDir(home).mkpath("paket");
        const QString list = QDir(home).filePath("paket/modelsoal.txt");
        QFile listFile(list);
        EXPECT_TRUE(listFile.open(QIODevice::WriteOnly));
        listFile.write(code.toUtf8() + "\r\n");
        QFile settings(QDir(home).filePath("settingpaket.txt"));
        EXPECT_TRUE(settings.open(QIODevice::WriteOnly));
        settings.write(("[DATA]\r\nPaket Soal=" + list +
                        "\r\nDurasi=10\r\nmaxsalah=10\r\nmaxbypass=20\r\ntimelimit=4\r\n")
                           .toUtf8());
        return home;
    }

    int answers(const QString& race, const QString& id, const QString& ket = QString()) {
        if (ket.isEmpty()) {
            return store::scalar(db(),
                                 "SELECT COUNT(*) FROM t_det_race WHERE id_race_det = ? AND "
                                 "id_peserta = ?",
                                 {race, id})
                .toInt();
        }
        return store::scalar(db(),
                             "SELECT COUNT(*) FROM t_det_race WHERE id_race_det = ? AND "
                             "id_peserta = ? AND ket = ?",
                             {race, id, ket})
            .toInt();
    }

    // The report written for a grid row, found in the documents folder of that home.
    QStringList reportLines(const QString& home, const QString& fileName) {
        QFile f(QDir(home).filePath("Documents/Laporan ZUN/" + fileName));
        if (!f.open(QIODevice::ReadOnly)) {
            QFile g(QDir(home).filePath("Laporan ZUN/" + fileName));
            if (!g.open(QIODevice::ReadOnly)) {
                return {};
            }
            return QString::fromUtf8(g.readAll()).split("\r\n");
        }
        return QString::fromUtf8(f.readAll()).split("\r\n");
    }

    std::unique_ptr<PrivateServer> server;
    FakeMessages quiet;
    std::unique_ptr<config::Connection> conn;
};

}  // namespace zun::testing
