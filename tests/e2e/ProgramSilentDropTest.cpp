// A silent network drop under a real pupil's program: its database connection runs through a
// relay on loopback that stops passing anything on (no refusal, no reset), as a pulled cable
// would. The program keeps answering its automation commands and taking answers during the
// drop, and every answer reaches the database exactly once after it.
#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QThread>
#include <algorithm>
#include <iostream>
#include <memory>

#include "ProgramProcess.h"
#include "config/Connection.h"
#include "config/Ini.h"
#include "store/Participants.h"
#include "store/PupilAccounts.h"
#include "store/Schema.h"
#include "store/Sql.h"
#include "support/FakeMessages.h"
#include "support/LoopbackRelay.h"
#include "support/PrivateServer.h"

namespace zun::testing {
namespace {

const QString kDatabase = QString::fromLatin1(config::kDefaultDatabase);
constexpr int kDropMs = 40000;
// A command that waited on the network would take the driver's deadlines (seconds).
constexpr qint64 kPromptMs = 1500;

class ProgramSilentDrop : public ::testing::Test {
  protected:
    void SetUp() override {
        server = std::make_unique<PrivateServer>();
        ASSERT_TRUE(server->started()) << server->why().toStdString();
        store::createDatabaseIfMissing(server->settings(kDatabase));
        conn = std::make_unique<config::Connection>(quiet, server->makeHome(kDatabase));
        conn->bukakoneksi();
        ASSERT_TRUE(conn->isConnected());
        store::applySqlFile(db(), store::schemaFile());
        store::applySqlFile(db(), store::seedFile());
        ASSERT_GT(
            store::grantPupilRights(db(), config::readConnectionSettings(conn->home()).pupilUser),
            0);
        // The pupil logs in with an own account, made by registration.
        store::installPupilAccounts(db(), db().databaseName(), {});
        // A long circuit: the race does not end during the test.
        store::execute(db(),
                       "INSERT INTO t__sirkuit (kd_sirkuit, totaltitik) VALUES ('LONG', 200)");
        for (int i = 0; i < 200; ++i) {
            store::execute(db(),
                           "INSERT INTO t_det_sirkuit (kd_sirkuit, skor, pos_X, pos_Y) "
                           "VALUES ('LONG', ?, ?, 1000)",
                           {i, 300 + i * 30});
        }
        store::insertParticipant(db(), {"ani", "Ani", "6A", 1, "SD"}, "ani-pw");
        // A group race running without a countdown, the pupil enrolled and not yet logged in.
        store::execute(db(),
                       "UPDATE t_penyisihan SET id_race_det = 'G-0001', aktif = '1', lama = 10, "
                       "max_salah = 100, max_bypass = 100, hit_mundur = 'no', mode_jawab = '', "
                       "wkt = 10, sisawkt = 590, wkt_mulai = '09:00:00', kendali = ''");
        store::execute(db(),
                       "INSERT INTO t_race (id_race_det, id_peserta, tgl_race, kd_paket, "
                       "kd_sirkuit, lama, ijin, Status) VALUES ('G-0001', 'ani', CURDATE(), "
                       "'T-B-S', 'LONG', 10, 1, 'M')");

        relay = std::make_unique<LoopbackRelay>(server->port());
        ASSERT_NE(relay->port(), 0);
        home = server->makeHome(kDatabase);
        config::tulisini(QString::fromLatin1(config::kIniSection),
                         QString::fromLatin1(config::kKeyPort), QString::number(relay->port()),
                         config::configIniPath(home));
    }

    QSqlDatabase db() const { return conn->database(); }

    int stored() {
        return store::scalar(db(), "SELECT COUNT(*) FROM t_det_race WHERE id_peserta = 'ani'")
            .toInt();
    }
    int storedDistinct() {
        return store::scalar(db(),
                             "SELECT COUNT(DISTINCT answer_uid) FROM t_det_race WHERE "
                             "id_peserta = 'ani'")
            .toInt();
    }

    // Waits until `want` answers are stored; false after timeoutMs.
    bool waitForStored(int want, int timeoutMs) {
        QDeadlineTimer deadline(timeoutMs);
        while (stored() < want) {
            if (deadline.hasExpired()) {
                return false;
            }
            QThread::msleep(200);  // a real program's own pace: nothing to tick from here
        }
        return true;
    }

    // Sends a command and keeps the longest time one took to be answered.
    QString timed(ProgramProcess& p, const QString& command) {
        QElapsedTimer t;
        t.start();
        const QString answer = p.ok(command, 20000);
        slowest = std::max(slowest, t.elapsed());
        return answer;
    }

    // Answers the question on show (right). False when the program failed a command.
    bool answerOne(ProgramProcess& p) {
        const QString op = timed(p, "waittext Label2 ^[-+x]$ 10000");
        const int a = timed(p, "get Label1").toInt();
        const int b = timed(p, "get Label3").toInt();
        const int answer = op == "+" ? a + b : op == "-" ? a - b : a * b;
        timed(p, "set Text2 " + QString::number(answer));
        timed(p, "key Text2 Return");
        return !p.failed();
    }

    std::unique_ptr<PrivateServer> server;
    FakeMessages quiet;
    std::unique_ptr<config::Connection> conn;
    std::unique_ptr<LoopbackRelay> relay;
    QString home;
    qint64 slowest = 0;
};

TEST_F(ProgramSilentDrop,
       aPupilsProgramKeepsAnsweringThroughFortySecondsOfSilenceAndStoresEachAnswerOnce) {
    ProgramProcess p("client ani", home);
    p.ok("wait Form2");
    p.ok("set Text1 ani");
    p.ok("set Text2 ani-pw");
    p.ok("select cmbmode Berkelompok");
    p.ok("select cmbstatus Client");
    // Not a 127 address, which a client may not use; it still reaches the relay on loopback.
    p.ok("set ipserver LOCALHOST");
    p.ok("click cmd_masuk");
    p.ok("wait frmLogin");
    p.ok("click cmdconnect");
    p.ok("waittext cmbpenyisihan G-0001 20000");
    p.ok("click cmdOK");
    p.ok("wait Form1 20000");

    constexpr int kBefore = 3;
    for (int i = 0; i < kBefore; ++i) {
        ASSERT_TRUE(answerOne(p)) << p.log().toStdString();
    }
    ASSERT_TRUE(waitForStored(kBefore, 20000)) << stored();

    // The cable is pulled: nothing passes for 40 s. The pupil keeps answering at a person's
    // pace (the server refuses a burst no person types), and the program answers every
    // command at once the whole time.
    relay->pause();
    QElapsedTimer drop;
    drop.start();
    slowest = 0;
    int duringDrop = 0;
    while (drop.elapsed() < kDropMs && !p.failed()) {
        if (duringDrop < 20 && drop.elapsed() >= duringDrop * 1900) {
            ASSERT_TRUE(answerOne(p)) << p.log().toStdString();
            ++duringDrop;
        } else {
            timed(p, "get Label1");
            QThread::msleep(100);
        }
    }
    const int storedDuringDrop = stored();
    relay->resume();
    const qint64 slowestDuringDrop = slowest;

    EXPECT_EQ(duringDrop, 20) << "the answers typed during the drop were taken";
    EXPECT_LT(slowestDuringDrop, kPromptMs) << "a command waited on the network";
    // Nothing reached the server during the drop: the relay was the program's only way.
    EXPECT_EQ(storedDuringDrop, kBefore);

    // After the drop every answer is stored, each exactly once.
    const int total = kBefore + duringDrop;
    EXPECT_TRUE(waitForStored(total, 30000)) << stored() << " of " << total;
    ASSERT_TRUE(answerOne(p));  // the program goes on racing
    EXPECT_TRUE(waitForStored(total + 1, 20000));
    EXPECT_EQ(stored(), total + 1);
    EXPECT_EQ(storedDistinct(), total + 1);
    std::cout << "silent drop of " << kDropMs / 1000 << " s: " << duringDrop
              << " answers taken during it, slowest command " << slowestDuringDrop << " ms, "
              << stored() << " answers stored once each afterwards\n";
}

}  // namespace
}  // namespace zun::testing
