#pragma once

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <memory>
#include <vector>

#include "config/Connection.h"
#include "config/ConnectionSettings.h"
#include "store/DbGateway.h"
#include "support/FakeMessages.h"

namespace zun::testing {

// Where the private test server is: ZUN_TEST_DB_HOST, _PORT, _USER, _PASSWORD and the pupils'
// _PUPIL_PASSWORD (set by scripts/test). Empty host when no server was given.
config::ConnectionSettings testServer();

// A fresh database with the schema and the seed, and a home folder whose config.ini points
// at it. Dropped again when the object goes away.
class ScratchDatabase {
  public:
    ScratchDatabase();
    ~ScratchDatabase();
    const QString& home() const { return home_; }
    const config::ConnectionSettings& settings() const { return settings_; }
    // A second home folder pointing at the same database, for another simulated machine.
    QString makeHome();
    // A home folder that reaches the same database through 127.0.0.1:port (a relay).
    QString makeHomeThrough(int port);

  private:
    std::vector<std::unique_ptr<QTemporaryDir>> dirs_;
    QString home_;
    config::ConnectionSettings settings_;
};

// Base fixture for database tests: a scratch database, a recording message service and an
// open connection `conn` to it. Skips when scripts/test did not provide a server.
class DbTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;
    QSqlDatabase db() const { return conn->database(); }
    // The teacher's account beside conn, which a client's screen switches to the pupils'.
    QSqlDatabase teacherDb();
    // A connection of the account pupils shared before each had an own one (the tests'
    // server still makes it): what it may still read before a login.
    std::unique_ptr<config::Connection> pupilConnection();
    // A connection of a pupil's own account (registered through the teacher's account, which
    // made it), as a client's machine opens it after the login.
    std::unique_ptr<config::Connection> ownAccountConnection(const QString& id,
                                                             const QString& password);
    // A synchronous gateway over c (conn or teacher) for the screens under test, kept until
    // the connections close at the end of the test. Its reconnection backoff follows clock
    // (the system's when none is given).
    store::DbGateway& gatewayOver(config::Connection& c, const Clock& clock);
    store::DbGateway& gatewayOver(config::Connection& c);

    std::unique_ptr<ScratchDatabase> scratch;
    FakeMessages messages;
    std::unique_ptr<config::Connection> conn;
    std::unique_ptr<config::Connection> teacher;

  private:
    std::vector<std::unique_ptr<store::DbGateway>> gateways_;
};

}  // namespace zun::testing
