// The database gateway: every request ends as an outcome value, answers reach only askers
// that still live, and the threaded gateway keeps the latest of the requests it was asked.
#include <gtest/gtest.h>

#include <QSqlDatabase>

#include "core/Clock.h"
#include "store/DbGateway.h"
#include "store/Sql.h"
#include "support/TestDatabase.h"

namespace zun::store {
namespace {

class DbGatewayTest : public testing::DbTest {
  protected:
    ManualClock clock;
};

TEST_F(DbGatewayTest, eachRequestEndsAsAnOutcomeWithTheServersReasonWhenRefused) {
    const auto gateway = DbGateway::synchronous(*conn, clock);
    DbClient client(*gateway);
    struct Case {
        const char* sql;
        OutcomeKind kind;
        const char* reasonHas;
    };
    const Case cases[] = {
        {"SELECT COUNT(*) FROM t_peserta", OutcomeKind::Done, ""},
        {"SELECT nothing FROM no_such_table", OutcomeKind::Refused, "no_such_table"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sql);
        std::optional<Outcome> got;
        client.ask<int>(
            QString(), [&](const QSqlDatabase& db) { return scalar(db, c.sql).toInt(); },
            [&](const Answer<int>& a) { got = a.outcome; });
        ASSERT_TRUE(got.has_value()) << "a synchronous gateway answers before ask returns";
        EXPECT_EQ(got->kind, c.kind);
        EXPECT_TRUE(got->reason.contains(c.reasonHas)) << got->reason.toStdString();
        EXPECT_FALSE(got->reason.contains("[")) << "the reason without the statement";
    }
    EXPECT_TRUE(gateway->online());
}

TEST_F(DbGatewayTest, aLostConnectionIsToldAtOnceAndTriedAgainByTheBackoffOfTheClock) {
    // A home whose server does not listen: every attempt fails at once.
    config::ConnectionSettings nowhere = scratch->settings();
    nowhere.port = QStringLiteral("1");
    const QString home = scratch->makeHome();
    config::writeConnectionSettings(home, nowhere);
    config::Connection lost(messages, home);
    const auto gateway = DbGateway::synchronous(lost, clock);
    DbClient client(*gateway);
    int asked = 0;
    int ran = 0;
    std::vector<OutcomeKind> kinds;
    const auto ask = [&] {
        ++asked;
        client.ask<int>(
            QString(),
            [&](const QSqlDatabase&) {
                ++ran;
                return 0;
            },
            [&](const Answer<int>& a) { kinds.push_back(a.outcome.kind); });
    };
    ask();  // tries to open, fails
    ask();  // within the wait: told at once
    clock.advanceMs(300);
    ask();  // after 250 ms: tried again
    EXPECT_EQ(ran, 0);
    EXPECT_EQ(kinds, std::vector<OutcomeKind>(3, OutcomeKind::ConnectionLost));
    EXPECT_FALSE(gateway->online());
}

TEST_F(DbGatewayTest, theThreadedGatewayKeepsTheLatestOfARequestAndAnswersOnlyLivingAskers) {
    const auto gateway = DbGateway::threaded(scratch->home());
    auto kept = std::make_unique<DbClient>(*gateway);
    auto gone = std::make_unique<DbClient>(*gateway);
    std::vector<int> answers;
    bool goneAnswered = false;
    // The first request holds the worker while the others wait in its queue.
    kept->ask<int>(
        QString(), [](const QSqlDatabase& db) { return scalar(db, "SELECT SLEEP(0.3)").toInt(); },
        [&](const Answer<int>&) {});
    for (int i = 1; i <= 3; ++i) {
        kept->ask<int>(
            QStringLiteral("same"), [i](const QSqlDatabase&) { return i; },
            [&](const Answer<int>& a) { answers.push_back(a.value); });
    }
    gone->ask<int>(
        QString(), [](const QSqlDatabase&) { return 0; },
        [&](const Answer<int>&) { goneAnswered = true; });
    gone.reset();
    EXPECT_TRUE(answers.empty()) << "answers wait for the asking thread";
    ASSERT_TRUE(gateway->waitIdle(10000));
    EXPECT_EQ(answers, std::vector<int>{3});
    EXPECT_FALSE(goneAnswered);
}

TEST_F(DbGatewayTest, anAnswerThatFinishedWhileAnotherWasTakenUpIsHandedOverWithIt) {
    const auto gateway = DbGateway::threaded(scratch->home());
    DbClient client(*gateway);
    bool second = false;
    client.ask<int>(
        QString(), [](const QSqlDatabase&) { return 1; },
        [&](const Answer<int>&) {
            // As behind a message box opened by this answer: the next step is asked and
            // finishes, but its hand-over waits while this one is taken up.
            client.ask<int>(
                QString(), [](const QSqlDatabase&) { return 2; },
                [&](const Answer<int>&) { second = true; });
            ASSERT_TRUE(gateway->waitIdle(10000));
            EXPECT_FALSE(second);
        });
    ASSERT_TRUE(gateway->waitIdle(10000));
    EXPECT_TRUE(second) << "handed over by the same delivery, not left for a later one";
}

TEST_F(DbGatewayTest, aDialogOpenedWhileAnAnswerIsTakenUpGetsItsOwnAnswersTheRestWait) {
    const auto gateway = DbGateway::threaded(scratch->home());
    DbClient screen(*gateway);
    bool dialogAnswered = false;
    bool screenAnswered = false;
    screen.ask<int>(
        QString(), [](const QSqlDatabase&) { return 1; },
        [&](const Answer<int>&) {
            // This answer opens a modal dialog, which reads its list before it can be used;
            // the screen's own next answer waits until the dialog is closed.
            screen.ask<int>(
                QString(), [](const QSqlDatabase&) { return 2; },
                [&](const Answer<int>&) { screenAnswered = true; });
            DbClient dialog(*gateway);
            dialog.forDialog();
            dialog.ask<int>(
                QString(), [](const QSqlDatabase&) { return 3; },
                [&](const Answer<int>&) { dialogAnswered = true; });
            ASSERT_TRUE(gateway->waitIdle(10000));
            EXPECT_TRUE(dialogAnswered);
            EXPECT_FALSE(screenAnswered);
        });
    ASSERT_TRUE(gateway->waitIdle(10000));
    EXPECT_TRUE(screenAnswered);
}

TEST_F(DbGatewayTest, theThreadedGatewayConnectsWithTheAccountItIsTold) {
    const auto gateway = DbGateway::threaded(scratch->home());
    DbClient client(*gateway);
    const auto currentUser = [&] {
        QString user;
        client.ask<QString>(
            QString(),
            [](const QSqlDatabase& db) { return text(scalar(db, "SELECT CURRENT_USER()")); },
            [&](const Answer<QString>& a) { user = a.value; });
        EXPECT_TRUE(gateway->waitIdle(10000));
        return user.section(QLatin1Char('@'), 0, 0);
    };
    const config::ConnectionSettings accounts = config::readConnectionSettings(scratch->home());
    EXPECT_EQ(currentUser(), accounts.user);
    gateway->useAccount(config::DbAccount::Pupils);  // a client's login
    EXPECT_EQ(currentUser(), accounts.pupilUser);
}

}  // namespace
}  // namespace zun::store
