// Guessing passwords through the login function (the teacher's machine, the account pupils
// shared on older servers): after a few failures the server refuses further attempts for a
// growing while, per participant id and per client address, and tells how long. Time moves by
// moving the stored attempt times back, never by waiting. Guessing at a pupil's own account
// is bounded by the server itself (the last test).
#include <gtest/gtest.h>

#include "entry/ParticipantLogin.h"
#include "store/LoginStore.h"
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
    EXPECT_THROW(store::query(pupil->database(), "DELETE FROM t_login_gagal"), store::DbError);
    EXPECT_THROW(store::query(pupil->database(), "SELECT * FROM t_login_gagal"), store::DbError);
}

// On a pupil's machine the login is the pupil's own database account: after 10 wrong
// passwords in a row (anyone's guesses) the server refuses the account, the pupil reads what
// to do, and the teacher's "Izinkan Login Ulang" lets it in again.
TEST_F(LoginSlowdown, guessesAtAPupilsOwnAccountBlockItUntilTheTeacherLetsItIn) {
    enrol(QStringLiteral("budi"));
    testing::FakeMessages shown;
    AppState app;
    const QString home = scratch->makeHome();
    config::Connection conn(shown, home);
    conn.useAccount(config::DbAccount::Pupils);  // as a client's machine connects
    const auto gateway = store::DbGateway::synchronous(conn);
    entry::ParticipantLogin login({shown, *gateway, app, home});
    login.load();
    login.cmdconnect_Click();
    login.setSession(QStringLiteral("G-0001"));
    login.setPackageIndex(QStringLiteral("1"));
    login.setUserName(QStringLiteral("budi"));
    for (int i = 0; i < 10; ++i) {
        shown.clear();
        login.setPassword(QStringLiteral("tebak"));
        EXPECT_EQ(login.cmdOK_Click(), entry::Route::None);
        ASSERT_EQ(shown.shown.size(), 1u) << shown.texts().join('|').toStdString();
        // An unknown id reads the same: the server answers alike for both.
        EXPECT_EQ(shown.last().text, "Invalid Password, try again!");
    }
    shown.clear();
    login.setPassword(QStringLiteral("rahasia"));
    EXPECT_EQ(login.cmdOK_Click(), entry::Route::None);
    ASSERT_EQ(shown.shown.size(), 1u) << shown.texts().join('|').toStdString();
    EXPECT_EQ(shown.last().text, config::kAccountBlockedText);
    EXPECT_EQ(statusOf("budi"), "M");
    // Another pupil's account is not touched by it.
    EXPECT_TRUE(ownAccountConnection("ani", "kunci-ani")->isConnected());

    // "Izinkan Login Ulang" on any row lets every blocked account in again.
    EXPECT_EQ(store::releaseStaleRecord(teacherDb(), "G-0001", "budi"), store::Release::NotRacing);
    shown.clear();
    EXPECT_EQ(login.cmdOK_Click(), entry::Route::RaceScreen)
        << shown.texts().join('|').toStdString();
}

}  // namespace
}  // namespace zun
