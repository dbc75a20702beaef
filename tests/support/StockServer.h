#pragma once

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

namespace zun::testing {

// A MariaDB started the way Debian's service starts a fresh install: root logs in through the
// unix socket only, it listens on 127.0.0.1, every setting (max_connections...) is the
// server's default. Nothing of the race is in it: `zunctl server setup` makes it the class's
// server (ZUN_MARIADB_SOCKET=socket(), ZUN_MARIADB_CONF_DIR=confFolder()). Stopped and removed
// when the object goes away.
class StockServer {
  public:
    StockServer();
    ~StockServer();
    StockServer(const StockServer&) = delete;
    StockServer& operator=(const StockServer&) = delete;

    bool started() const { return started_; }
    const QString& why() const { return why_; }
    int port() const { return port_; }
    QString socket() const { return dir_.filePath(QStringLiteral("mysqld.sock")); }
    // Where the set-up writes the settings Debian's server would read at its next start.
    QString confFolder() const { return dir_.filePath(QStringLiteral("conf")); }
    // Stops the server and starts it again with the settings the set-up wrote into
    // confFolder(), as the service's restart would (the bind address stays 127.0.0.1).
    // True once it answers.
    bool restartWithSettings();
    // Runs SQL as root through the socket; the first column of the first row.
    QString rootScalar(const QString& sql) const;

  private:
    void launch(const QStringList& extra);
    void stop();

    QTemporaryDir dir_;
    QStringList args_;
    QProcess server_;
    int port_ = 0;
    bool started_ = false;
    QString why_;
};

}  // namespace zun::testing
