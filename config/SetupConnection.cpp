/*
 * Opens a uniquely named QMYSQL connection for the server's set-up, either through a unix socket
 * or over TCP to kDefaultServer with this machine's TLS options. It keeps the text of the last
 * opening failure and removes the named connection on destruction. The unique name keeps it apart
 * from the program's own connections, and database() only looks it up.
 */
#include "config/SetupConnection.h"

#include <QSqlError>

#include "config/Connection.h"
#include "config/ConnectionSettings.h"
#include "config/TlsTrust.h"

namespace zun::config {

SetupConnection::SetupConnection(const SetupRoute& route, const QString& user,
                                 const QString& password, const QString& database)
    : name_(uniqueConnectionName(QStringLiteral("zun-setup"))) {
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"), name_);
    db.setUserName(user);
    db.setPassword(password);
    db.setDatabaseName(database);
    if (!route.socket.isEmpty()) {
        // The socket route sets no TLS options, only the 5-second connect timeout.
        db.setConnectOptions(
            QStringLiteral("UNIX_SOCKET=%1;MYSQL_OPT_CONNECT_TIMEOUT=5").arg(route.socket));
    } else {
        const QString host = QString::fromLatin1(kDefaultServer);
        db.setHostName(host);
        db.setPort(route.port.toInt());
        // The timeout option ends with ";" so that tlsConnectOptions' text follows as further
        // options.
        db.setConnectOptions(QStringLiteral("MYSQL_OPT_CONNECT_TIMEOUT=5;") +
                             tlsConnectOptions(route.home, host, route.port.toInt()));
    }
    // Opened at once, so isOpen() and error() report the attempt right after construction.
    open();
}

SetupConnection::~SetupConnection() {
    removeConnection(name_);
}

QSqlDatabase SetupConnection::database() const {
    // Passing false only looks the connection up and never opens it as a side effect.
    return QSqlDatabase::database(name_, false);
}

bool SetupConnection::isOpen() const {
    return database().isOpen();
}

bool SetupConnection::open() {
    QSqlDatabase db = database();
    // Any failure kind from openSecured counts. The driver's last error text is kept for error(),
    // and a success clears it.
    if (openSecured(db) != OpenFailure::None) {
        error_ = db.lastError().text();
        return false;
    }
    error_.clear();
    return true;
}

bool SetupConnection::reopen() {
    database().close();
    return open();
}

}  // namespace zun::config
