#pragma once

#include <QString>
#include <QTemporaryDir>

#include "config/ConnectionSettings.h"

namespace zun::testing {

// A MariaDB server of the test's own (scripts/db-server in a temporary folder, on a free
// port of 127.0.0.1), for tests that stop and start it or that need the default database
// name to themselves. Stopped and removed when the object goes away.
class PrivateServer {
  public:
    PrivateServer();
    ~PrivateServer();

    bool started() const { return started_; }
    bool start();  // again after stop(); true when it answers
    bool stop();
    // Account, host and port; databaseName is the system's default.
    const ConnectionSettings& settings() const { return settings_; }
    // Writes config.ini into home so a program there reaches this server.
    void writeConfig(const QString& home) const;

  private:
    bool run(const QString& command) const;

    QTemporaryDir dir_;
    ConnectionSettings settings_;
    bool started_ = false;
};

}  // namespace zun::testing
