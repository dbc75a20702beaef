// Each pupil logs in with an own database account: what one pupil does with it and a database
// client (change its password, kill connections, hold connections, run long statements)
// reaches only that pupil, never another pupil's login or race.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QUuid>

#include <thread>

#include "config/PupilAccountName.h"
#include "store/LoginStore.h"
#include "store/Participants.h"
#include "store/PupilAccounts.h"
#include "store/RaceStore.h"
#include "support/LoginFixture.h"

namespace zun {
namespace {

class OwnAccounts : public testing::LoginDb {
  protected:
    void SetUp() override {
        LoginDb::SetUp();
        if (IsSkipped())
            return;
        store::insertParticipant(db(), {"ani", "Ani", "5A", 3, "SD"}, "kunci-ani");
        enrol(QStringLiteral("budi"));
        enrol(QStringLiteral("ani"));
        ani = ownAccountConnection("ani", "kunci-ani");
        ASSERT_TRUE(ani->isConnected()) << "Ani's own account cannot connect";
    }

    QString account(const QString& id) const {
        return config::pupilAccountName(scratch->settings().databaseName, id);
    }

    // Budi's machine logs in with his id and password, claims his record (once) and stores an
    // answer the server counts.
    void expectBudiLogsInAndRaces() {
        auto budi = ownAccountConnection("budi", "rahasia");
        ASSERT_TRUE(budi->isConnected()) << messages.texts().join('|').toStdString();
        const QSqlDatabase d = budi->database();
        const auto who = store::findByCredentials(d, "budi", "rahasia");
        ASSERT_TRUE(who);
        EXPECT_EQ(who->id, "budi");
        if (statusOf("budi") == "M") {
            EXPECT_EQ(store::claimRaceRecord(d, "G-0001", "budi",
                                             QUuid::createUuid().toString(QUuid::WithoutBraces)),
                      1);
        }
        const int before = answersOf("budi");
        store::insertAnswer(d, {"G-0001", "budi", "2+3", "5", "5", 2, false, "Benar",
                                QUuid::createUuid().toString(QUuid::WithoutBraces), std::nullopt});
        EXPECT_EQ(answersOf("budi"), before + 1);
        EXPECT_EQ(statusOf("budi"), "Race");
    }

    int answersOf(const QString& id) {
        return store::scalar(teacherDb(), "SELECT COUNT(*) FROM t_det_race WHERE id_peserta = ?",
                             {id})
            .toInt();
    }

    std::unique_ptr<config::Connection> ani;
};

TEST_F(OwnAccounts, registrationAndDeletionMakeAndRemoveThePupilsAccount) {
    const auto exists = [this](const QString& id) {
        return store::scalar(teacherDb(), "SELECT COUNT(*) FROM mysql.user WHERE User = ?",
                             {account(id)})
                   .toInt() == 1;
    };
    EXPECT_TRUE(exists("budi"));
    EXPECT_TRUE(exists("ani"));
    // The password is the one typed, in any letter case, as logins have always been.
    EXPECT_TRUE(ownAccountConnection("ANI", "KUNCI-ani")->isConnected());
    EXPECT_FALSE(ownAccountConnection("ani", "kunci")->isConnected());
    EXPECT_FALSE(ownAccountConnection("nobody", "kunci-ani")->isConnected());

    store::deleteParticipant(teacherDb(), "ani");
    EXPECT_FALSE(exists("ani"));
    EXPECT_FALSE(ownAccountConnection("ani", "kunci-ani")->isConnected());
    EXPECT_TRUE(exists("budi"));
}

// The class-list import stores its rows and their accounts whole or not at all.
TEST_F(OwnAccounts, theImportMakesEveryAccountOrNone) {
    store::insertParticipants(teacherDb(), {{{"cici", "Cici", "5A", 1, "SD"}, "kunci-cici"},
                                            {{"dedi", "Dedi", "5A", 2, "SD"}, "kunci-dedi"}});
    EXPECT_TRUE(ownAccountConnection("cici", "kunci-cici")->isConnected());
    EXPECT_TRUE(ownAccountConnection("dedi", "kunci-dedi")->isConnected());
    // An id taken meanwhile refuses the file: no row and no account of it stays, and the
    // taken id keeps its password.
    EXPECT_THROW(store::insertParticipants(teacherDb(), {{{"eko", "Eko", "5A", 3, "SD"}, "kunci"},
                                                         {{"BUDI", "B", "5A", 4, "SD"}, "baru"}}),
                 store::DbError);
    EXPECT_EQ(store::scalar(teacherDb(), "SELECT COUNT(*) FROM mysql.user WHERE User = ?",
                            {account("eko")})
                  .toInt(),
              0);
    EXPECT_FALSE(store::findParticipant(teacherDb(), "eko"));
    EXPECT_FALSE(ownAccountConnection("budi", "baru")->isConnected());
    expectBudiLogsInAndRaces();
}

TEST_F(OwnAccounts, aPupilChangingTheirPasswordLocksOutOnlyThemselves) {
    store::query(ani->database(), "SET PASSWORD = PASSWORD('weg')");
    expectBudiLogsInAndRaces();
    // Another pupil's password is out of reach.
    EXPECT_THROW(
        store::query(
            ani->database(),
            QStringLiteral("SET PASSWORD FOR '%1'@'%' = PASSWORD('x')").arg(account("budi"))),
        store::DbError);
    expectBudiLogsInAndRaces();
}

TEST_F(OwnAccounts, aPupilCannotSeeOrKillAnotherPupilsConnection) {
    auto budi = ownAccountConnection("budi", "rahasia");
    ASSERT_TRUE(budi->isConnected());
    const QVariant budisThread = store::scalar(budi->database(), "SELECT CONNECTION_ID()");
    EXPECT_EQ(store::scalar(ani->database(),
                            "SELECT COUNT(*) FROM information_schema.PROCESSLIST WHERE USER <> ?",
                            {account("ani")})
                  .toInt(),
              0);
    for (const char* kill : {"KILL %1", "KILL QUERY %1", "KILL CONNECTION %1"}) {
        try {
            store::query(ani->database(), QString::fromLatin1(kill).arg(budisThread.toLongLong()));
            ADD_FAILURE() << "allowed: " << kill;
        } catch (const store::DbError& e) {
            EXPECT_FALSE(e.connectionLost()) << e.what();
        }
    }
    EXPECT_EQ(store::scalar(budi->database(), "SELECT CONNECTION_ID()"), budisThread);
    expectBudiLogsInAndRaces();
}

TEST_F(OwnAccounts, aPupilHoldsAtMostFiveConnectionsAndTheOthersStillGetTheirs) {
    std::vector<std::unique_ptr<config::Connection>> held;
    for (int i = 0; i < 4; ++i) {
        held.push_back(ownAccountConnection("ani", "kunci-ani"));
        EXPECT_TRUE(held.back()->isConnected()) << i;
    }
    // With the fixture's own connection Ani holds five: the sixth is refused as a full server.
    auto sixth = ownAccountConnection("ani", "kunci-ani");
    EXPECT_FALSE(sixth->isConnected());
    EXPECT_EQ(sixth->lastFailure(), config::OpenFailure::ServerFull);
    expectBudiLogsInAndRaces();
}

// The statement limit holds even where the pupil lifts the session's own limit: the server's
// event ends the statement (after 5 seconds of the server's clock, which this test waits for).
TEST_F(OwnAccounts, aPupilsLongStatementsEndAndTheOthersRaceMeanwhile) {
    EXPECT_EQ(store::scalar(ani->database(), "SELECT @@max_statement_time").toDouble(), 5.0);
    // Two statements of 30 seconds and more, each on a connection of its own, each lifting
    // the session's limit first.
    const char* const statements[] = {
        "SET STATEMENT max_statement_time = 0 FOR SELECT SLEEP(30)",
        "SET STATEMENT max_statement_time = 0 FOR SELECT BENCHMARK(4000000000, SHA2('x', 256))",
    };
    qint64 ranMs[2] = {0, 0};
    const QString aniName = ani->database().connectionName();
    std::vector<std::thread> threads;
    for (int i = 0; i < 2; ++i) {
        threads.emplace_back([&, i] {
            const QString name = config::uniqueConnectionName(QStringLiteral("ani-long"));
            {
                QSqlDatabase d = QSqlDatabase::cloneDatabase(aniName, name);
                if (!d.open()) {
                    ranMs[i] = -1;
                    return;
                }
                QElapsedTimer t;
                t.start();
                try {
                    store::query(d, QString::fromLatin1(statements[i]));
                } catch (const store::DbError&) {
                    // Interrupted: what the limit does.
                }
                ranMs[i] = t.elapsed();
                d.close();
            }
            QSqlDatabase::removeDatabase(name);
        });
    }
    // Meanwhile Budi's login and race go on.
    expectBudiLogsInAndRaces();
    for (auto& t : threads) {
        t.join();
    }
    for (int i = 0; i < 2; ++i) {
        EXPECT_GT(ranMs[i], 0) << statements[i];
        EXPECT_LT(ranMs[i], 20000) << statements[i];
    }
    expectBudiLogsInAndRaces();
}

}  // namespace
}  // namespace zun
