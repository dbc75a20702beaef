// Answers given while the database does not answer are kept and stored once it is back.
#include "config/Ini.h"
#include "support/RaceFixture.h"

namespace zun::testing {
namespace {

// The race screen talks through its own database account, so the test can take the server
// away from it (kill its connection, refuse new ones) and give it back.
class RaceConnection : public RaceDb {
  protected:
    void SetUp() override {
        RaceDb::SetUp();
        if (IsSkipped()) {
            return;
        }
        account = "racer_" + scratch->settings().databaseName;
        store::execute(db(), "CREATE USER '" + account + "'@'%' IDENTIFIED BY 'pw'");
        store::execute(db(), "GRANT ALL ON `" + scratch->settings().databaseName + "`.* TO '" +
                                 account + "'@'%'");
        const QString home = scratch->makeHome();
        const QString ini = config::configIniPath(home);
        config::tulisini(config::kIniSection, config::kKeyUser, account, ini);
        config::tulisini(config::kIniSection, config::kKeyPassword, "pw", ini);
        racer = std::make_unique<config::Connection>(messages, home);
        racer->bukakoneksi();
        ASSERT_TRUE(racer->isConnected());
    }
    void TearDown() override {
        logics.clear();
        if (racer) {
            racer.reset();
            store::execute(db(), "DROP USER IF EXISTS '" + account + "'@'%'");
        }
        RaceDb::TearDown();
    }
    // The server goes away for the race screen: its connection is killed and new ones refused.
    void takeServerAway() {
        const QVariant id = store::scalar(racer->database(), "SELECT CONNECTION_ID()");
        store::execute(db(), "ALTER USER '" + account + "'@'%' ACCOUNT LOCK");
        store::execute(db(), "KILL CONNECTION " + QString::number(id.toLongLong()));
    }
    void giveServerBack() {
        store::execute(db(), "ALTER USER '" + account + "'@'%' ACCOUNT UNLOCK");
    }

    QString account;
    std::unique_ptr<config::Connection> racer;
};

TEST_F(RaceConnection, answersGivenWhileTheServerIsAwayAreStoredOnceInOrderWhenItReturns) {
    enrol("ani", "Ani");
    race::RaceLogic& r = open("ani", "Ani", Role::Client, racer.get());
    answer(r, true);
    cycle(r);
    messages.clear();

    takeServerAway();
    QStringList typed;
    for (bool right : {true, false, true}) {
        r.tickQuestion();
        typed << QString::number(expected(r) + (right ? 0 : 1));
        answer(r, right);
        cycle(r);
    }
    skip(r);
    EXPECT_TRUE(r.state().connectionDown);
    EXPECT_EQ(r.answersWaiting(), 4);
    EXPECT_EQ(answerRows(), 1);
    EXPECT_TRUE(r.state().answerEnabled);  // the participant carries on
    EXPECT_EQ(r.state().answerText, "");
    for (int i = 0; i < 5; ++i)
        cycle(r);
    EXPECT_EQ(answerRows(), 1);

    giveServerBack();
    clock.advanceMs(1000);
    cycle(r);
    EXPECT_FALSE(r.state().connectionDown);
    EXPECT_EQ(r.answersWaiting(), 0);
    typed << "-";
    store::Rows q = store::query(db(), "SELECT jwbsiswa FROM t_det_race ORDER BY id");
    QStringList stored;
    while (q.next())
        stored << q.value(0).toString();
    EXPECT_EQ(stored.mid(1), typed);
    EXPECT_EQ(record("ani").skor, 6);
    EXPECT_EQ(record("ani").totalsoal, 5);
    for (int i = 0; i < 3; ++i)
        cycle(r);
    EXPECT_EQ(answerRows(), 5);
    // No box was raised for the lost connection.
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(RaceConnection, aBrokenConnectionIsReopenedByTheNextTickWithoutAMessage) {
    enrol("ani", "Ani");
    race::RaceLogic& r = open("ani", "Ani", Role::Client, racer.get());
    const QVariant id = store::scalar(racer->database(), "SELECT CONNECTION_ID()");
    store::execute(db(), "KILL CONNECTION " + QString::number(id.toLongLong()));
    answer(r, true);  // meets the dead connection: kept
    EXPECT_EQ(r.answersWaiting(), 1);
    clock.advanceMs(1000);
    cycle(r);
    EXPECT_EQ(r.answersWaiting(), 0);
    EXPECT_EQ(answerRows(), 1);
    EXPECT_EQ(record("ani").skor, 2);
    EXPECT_TRUE(messages.shown.empty());
}

}  // namespace
}  // namespace zun::testing
