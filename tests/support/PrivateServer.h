#pragma once

#include <QString>
#include <QTemporaryDir>

#include "config/ConnectionSettings.h"

namespace zun::testing {

// A MariaDB server of the test's own: scripts/db-server in a temporary folder on a free port,
// so a test may stop and start it without disturbing the server every other test shares.
// Stopped and removed when the object goes away.
class PrivateServer {
  public:
    // Creates the data folder and starts the server; check started() (and why()) afterwards.
    // A primary keeps a binary log that replicas follow.
    enum class Role { Plain, Primary };
    explicit PrivateServer(Role role = Role::Plain);
    // A read replica of primary (same accounts and passwords), its own folder and port.
    struct ReplicaOf {
        const PrivateServer& primary;
    };
    explicit PrivateServer(ReplicaOf of);
    ~PrivateServer();
    PrivateServer(const PrivateServer&) = delete;
    PrivateServer& operator=(const PrivateServer&) = delete;

    bool started() const { return started_; }
    const QString& why() const { return why_; }

    // Stops the server process and waits (bounded) until it has gone; true when it has.
    bool stop();
    // Starts it again on the same folder and port; true once it answers.
    bool start();

    // Settings of a database on this server.
    config::ConnectionSettings settings(const QString& databaseName) const;
    // A new home folder whose config.ini names that database on this server.
    QString makeHome(const QString& databaseName);

    int port() const { return port_; }

  private:
    bool run(const QStringList& args);
    void startOnAFreePort();

    QTemporaryDir dir_;
    int port_ = 0;
    QString password_;
    QString pupilPassword_;  // the pupils' account's (the class's code on a real server)
    bool started_ = false;
    QString why_;
    int homes_ = 0;
    Role role_ = Role::Plain;
    int primaryPort_ = 0;  // set for a replica
};

}  // namespace zun::testing
