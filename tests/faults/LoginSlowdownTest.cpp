// Guessing passwords through the pupils' database account: after a few failures the server
// refuses further attempts for a growing while, per participant id and per client address,
// and tells how long. Time moves by moving the stored attempt times back, never by waiting.
#include <gtest/gtest.h>

#include "entry/ParticipantLogin.h"
#include "support/LoginFixture.h"

namespace zun {
namespace {

class LoginSlowdown : public testing::LoginDb {
  protected:
    void SetUp() override {
        LoginDb::SetUp();
        if (IsSkipped())
            return;
        store::insertParticipant(db(), {"ani", "Ani", "5A", 3, "SD"}, "kunci-ani");
        pupil = pupilConnection();
        ASSERT_TRUE(pupil->isConnected()) << "the pupils' account cannot connect";
    }

    // One login through the pupils' account: "ok", "wrong" or the seconds to wait.
    QString attempt(const QString& id, const QString& password) {
        store::LoginRefusal why = store::LoginRefusal::WrongCredentials;
        int wait = 0;
        if (store::findByCredentials(pupil->database(), id, password, &why, &wait)) {
            return QStringLiteral("ok");
        }
        return why == store::LoginRefusal::TooManyAttempts ? QStringLiteral("wait %1").arg(wait)
                                                           : QStringLiteral("wrong");
    }

    // The database's clock moves on by this many seconds for every stored attempt.
    void later(int seconds) {
        store::execute(teacherDb(),
                       "UPDATE t_login_gagal SET terakhir = terakhir - INTERVAL ? SECOND, "
                       "tunggu_sampai = tunggu_sampai - INTERVAL ? SECOND",
                       {seconds, seconds});
    }

    std::unique_ptr<config::Connection> pupil;
};

TEST_F(LoginSlowdown, aGuessingBurstIsRefusedForADoublingWhileAndTheRightPasswordPassesAfterIt) {
    for (int i = 1; i <= 5; ++i) {
        EXPECT_EQ(attempt("budi", QStringLiteral("tebak%1").arg(i)), "wrong") << i;
    }
    // The fifth failure refuses the id for a second; even the right password waits.
    EXPECT_EQ(attempt("budi", "rahasia"), "wait 1");
    EXPECT_EQ(attempt("BUDI", "tebak6"), "wait 1");  // the id as the login compares it
    // Another pupil logging in from the same machine meanwhile is not slowed.
    EXPECT_EQ(attempt("ani", "kunci-ani"), "ok");

    // Every further failure doubles the wait, up to a minute.
    const QStringList waits = {"wait 2",  "wait 4",  "wait 8", "wait 16",
                               "wait 32", "wait 60", "wait 60"};
    for (const QString& expected : waits) {
        later(61);
        EXPECT_EQ(attempt("budi", "tebak"), "wrong");
        EXPECT_EQ(attempt("budi", "tebak"), expected);
    }

    // After the wait the right password passes and clears the id's count.
    later(61);
    EXPECT_EQ(attempt("budi", "rahasia"), "ok");
    EXPECT_EQ(attempt("budi", "salah"), "wrong");
    EXPECT_EQ(attempt("budi", "rahasia"), "ok");
}

TEST_F(LoginSlowdown, failuresFarApartDoNotAddUp) {
    for (int round = 0; round < 3; ++round) {
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(attempt("budi", "tebak"), "wrong");
        }
        later(16 * 60);  // a quarter of an hour without a failure starts the count again
    }
    EXPECT_EQ(attempt("budi", "tebak"), "wrong");
    EXPECT_EQ(attempt("budi", "rahasia"), "ok");
}

// One password tried against many ids from one machine: the machine's address is refused,
// whichever id it names; a successful login of its own does not clear that.
TEST_F(LoginSlowdown, oneMachineSprayingManyIdsIsRefusedByItsAddress) {
    for (int i = 1; i <= 20; ++i) {
        EXPECT_EQ(attempt(QStringLiteral("murid%1").arg(i), "123456"), "wrong") << i;
        if (i == 10) {
            EXPECT_EQ(attempt("ani", "kunci-ani"), "ok");
        }
    }
    EXPECT_EQ(attempt("ani", "kunci-ani"), "wait 1");
    EXPECT_EQ(attempt("murid99", "123456"), "wait 1");
    later(2);
    EXPECT_EQ(attempt("ani", "kunci-ani"), "ok");
    EXPECT_EQ(attempt("murid21", "123456"), "wrong");
    EXPECT_EQ(attempt("murid22", "123456"), "wait 2");

    // The pupils' account itself cannot read or clear the attempts.
    EXPECT_THROW(store::exec(pupil->database(), "DELETE FROM t_login_gagal"), store::DbError);
    EXPECT_THROW(store::exec(pupil->database(), "SELECT * FROM t_login_gagal"), store::DbError);
}

// What the pupil reads on the participant login after a guessing burst.
TEST_F(LoginSlowdown, theParticipantLoginTellsHowLongToWait) {
    enrol(QStringLiteral("budi"));
    testing::FakeMessages shown;
    AppState app;
    const QString home = scratch->makeHome();
    config::Connection conn(shown, home);
    conn.useAccount(config::DbAccount::Pupils);  // as a client's machine connects
    entry::ParticipantLogin login(shown, conn, app, home);
    login.load();
    login.cmdconnect_Click();
    login.setSession(QStringLiteral("G-0001"));
    login.setPackageIndex(QStringLiteral("1"));
    login.setUserName(QStringLiteral("budi"));
    for (int i = 0; i < 5; ++i) {
        login.setPassword(QStringLiteral("tebak"));
        login.cmdOK_Click();
    }
    shown.clear();
    login.setPassword(QStringLiteral("rahasia"));
    EXPECT_EQ(login.cmdOK_Click(), entry::Route::None);
    ASSERT_EQ(shown.shown.size(), 1u) << shown.texts().join('|').toStdString();
    EXPECT_EQ(shown.last().text, "Terlalu banyak percobaan login. Coba lagi dalam 1 detik.");
    EXPECT_EQ(statusOf("budi"), "M");

    later(2);
    shown.clear();
    EXPECT_EQ(login.cmdOK_Click(), entry::Route::RaceScreen)
        << shown.texts().join('|').toStdString();
}

}  // namespace
}  // namespace zun
