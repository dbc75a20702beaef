/*
 * Connects the tests to the shared server named by the `ZUN_TEST_DB_*` environment variables.
 * `ScratchDatabase` creates a uniquely named database there, loads the schema, seed and pupil
 * rights through a throwaway connection, and hands out temporary home folders whose settings point
 * at it. `DbTest` wraps this per test: `SetUp` skips when no host is set, otherwise it creates the
 * scratch database and opens `conn`. `TearDown` releases `teacher`, then `conn`, then the scratch
 * database, so the connections close before the database is dropped. Gateways from `gatewayOver`
 * live in `gateways_` for the fixture's lifetime.
 */
#include "support/TestDatabase.h"

#include <QAtomicInt>
#include <QCoreApplication>

#include "config/Ini.h"
#include "store/PupilAccounts.h"
#include "store/Schema.h"
#include "store/Sql.h"

namespace zun::testing {

// The host has no default; empty means no server, and `DbTest` skips on that. Port defaults to
// 3306, user to root.
config::ConnectionSettings testServer() {
    config::ConnectionSettings s;
    s.server = qEnvironmentVariable("ZUN_TEST_DB_HOST");
    s.port = qEnvironmentVariable("ZUN_TEST_DB_PORT", QStringLiteral("3306"));
    s.user = qEnvironmentVariable("ZUN_TEST_DB_USER", QStringLiteral("root"));
    s.password = qEnvironmentVariable("ZUN_TEST_DB_PASSWORD");
    s.pupilUser = QString::fromLatin1(config::kDefaultPupilUser);
    s.pupilPassword = qEnvironmentVariable("ZUN_TEST_DB_PUPIL_PASSWORD");
    return s;
}

ScratchDatabase::ScratchDatabase() {
    // A process-wide counter combined with the pid gives names like `zt_4242_0`, `zt_4242_1`, so
    // parallel test processes and successive tests do not collide.
    static QAtomicInt counter;
    settings_ = testServer();
    settings_.databaseName = QStringLiteral("zt_%1_%2")
                                 .arg(QCoreApplication::applicationPid())
                                 .arg(counter.fetchAndAddRelaxed(1));
    // Must exist before connecting, since the home folder's settings name this database.
    store::createDatabaseIfMissing(settings_);
    {
        // Schema and seed through a throwaway connection.
        FakeMessages quiet;
        const QString h = makeHome();
        config::Connection c(quiet, h);
        c.bukakoneksi();
        if (!c.isConnected()) {
            throw store::DbError(QStringLiteral("cannot open the scratch database"), true);
        }
        store::applySqlFile(c.database(), store::schemaFile());
        store::applySqlFile(c.database(), store::seedFile());
        // The pupils' user name is read back from the settings just written.
        store::grantPupilRights(c.database(), config::readConnectionSettings(h).pupilUser);
        // Each pupil's own account, as the server's set-up allows it (the tests' teacher is
        // root, who may install the procedures).
        store::installPupilAccounts(c.database(), settings_.databaseName, {});
    }
    // Made after the set-up, so `home_` is a separate folder from the throwaway one.
    home_ = makeHome();
}

ScratchDatabase::~ScratchDatabase() {
    // A `DbError` from dropping accounts or the database is swallowed, so a test that stopped the
    // server still tears down.
    try {
        {
            FakeMessages quiet;
            config::Connection c(quiet, makeHome());
            c.bukakoneksi();
            if (c.isConnected()) {
                store::dropPupilAccountsOf(c.database());
            }
        }
        // Runs outside the inner block, so the throwaway connection has closed before the drop.
        store::dropDatabase(settings_);
    } catch (const store::DbError&) {
        // The server may have been stopped by the test; nothing left to clean there.
    }
}

QString ScratchDatabase::makeHome() {
    // Each folder stays alive in `dirs_` until the `ScratchDatabase` goes, and is removed then.
    dirs_.push_back(std::make_unique<QTemporaryDir>());
    const QString h = dirs_.back()->path();
    config::writeConnectionSettings(h, settings_);
    return h;
}

QString ScratchDatabase::makeHomeThrough(int port) {
    const QString h = makeHome();
    config::ConnectionSettings s = config::readConnectionSettings(h);
    s.server = QStringLiteral("127.0.0.1");
    s.port = QString::number(port);
    config::writeConnectionSettings(h, s);
    return h;
}

void DbTest::SetUp() {
    // `GTEST_SKIP` returns from `SetUp` and marks the test skipped, so the body never runs.
    if (testServer().server.isEmpty()) {
        GTEST_SKIP() << "no test database server (run through scripts/test)";
    }
    scratch = std::make_unique<ScratchDatabase>();
    conn = std::make_unique<config::Connection>(messages, scratch->home());
    conn->bukakoneksi();
    ASSERT_TRUE(conn->isConnected()) << "cannot reach the test database";
    // Drops anything recorded while connecting, so each test starts with no messages.
    messages.clear();
}

QSqlDatabase DbTest::teacherDb() {
    // Created once per test on the same home as `conn`, and released in `TearDown`.
    if (!teacher) {
        teacher = std::make_unique<config::Connection>(messages, scratch->home());
        teacher->bukakoneksi();
    }
    return teacher->database();
}

std::unique_ptr<config::Connection> DbTest::pupilConnection() {
    auto c = std::make_unique<config::Connection>(messages, scratch->home());
    c->useAccount(config::DbAccount::Pupils);
    c->bukakoneksi();
    return c;
}

std::unique_ptr<config::Connection> DbTest::ownAccountConnection(const QString& id,
                                                                 const QString& password) {
    auto c = std::make_unique<config::Connection>(messages, scratch->home());
    c->useAccount(config::DbAccount::Pupils, config::PupilLogin{id, password});
    c->bukakoneksi();
    return c;
}

void DbTest::TearDown() {
    teacher.reset();
    conn.reset();
    scratch.reset();
}

// `unique_ptr` storage keeps the returned reference valid as more gateways are added.
store::DbGateway& DbTest::gatewayOver(config::Connection& c, const Clock& clock) {
    gateways_.push_back(store::DbGateway::synchronous(c, clock));
    return *gateways_.back();
}

store::DbGateway& DbTest::gatewayOver(config::Connection& c) {
    gateways_.push_back(store::DbGateway::synchronous(c));
    return *gateways_.back();
}

}  // namespace zun::testing
