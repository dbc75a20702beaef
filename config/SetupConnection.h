#pragma once

#include <QSqlDatabase>
#include <QString>

namespace zun::config {

// Where the server's set-up reaches a server on this computer: through the unix socket of
// Debian's service (socket set), or over TCP to 127.0.0.1:port with the TLS this machine
// trusts (home: the folder of its config.ini).
struct SetupRoute {
    QString socket;
    QString port;
    QString home;
};

// A connection the server's set-up opens beside the program's own: an administrator's
// account, or the teacher's new account through the service's socket. Opened when made;
// closed and let go when the object goes.
class SetupConnection {
  public:
    SetupConnection(const SetupRoute& route, const QString& user, const QString& password,
                    const QString& database = {});
    ~SetupConnection();
    SetupConnection(const SetupConnection&) = delete;
    SetupConnection& operator=(const SetupConnection&) = delete;

    bool isOpen() const;
    // Why the last opening failed (the server's or the client library's text).
    const QString& error() const { return error_; }
    // Closes and opens anew (the server restarted); true when open afterwards.
    bool reopen();

    QSqlDatabase database() const;

  private:
    bool open();

    QString name_;
    QString error_;
};

}  // namespace zun::config
