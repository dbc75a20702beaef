/*
 * Runs a stock MariaDB inside a temporary folder: `mariadb-install-db` creates a fresh data
 * folder, then `mariadbd` runs as a child `QProcess`. It listens on a unix socket and a loopback
 * TCP port, using a fixed argument list kept in `args_`. `launch` starts the process and polls it
 * through `rootScalar`, which runs the `mariadb` client over the socket, until `SELECT 1` answers.
 * `restartWithSettings` stops the process and relaunches it with `args_` plus options parsed from
 * the `.cnf` files in `confFolder()`. The destructor stops the process; `dir_`, the first member,
 * is destroyed last and removes the folder after that.
 */
#include "support/StockServer.h"

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QThread>

namespace zun::testing {
namespace {

// Binds to port 0, reads back the kernel's choice and closes; returns 0 when `bind` or
// `getsockname` fails.
int freeLoopbackPort() {
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    int port = 0;
    if (::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
        ::getsockname(s, reinterpret_cast<sockaddr*>(&a), &len) == 0) {
        port = ntohs(a.sin_port);
    }
    ::close(s);
    return port;
}

}  // namespace

StockServer::StockServer() {
    port_ = freeLoopbackPort();
    if (!dir_.isValid() || port_ == 0) {
        why_ = QStringLiteral("no temporary folder or free port");
        return;
    }
    // Created up front so the set-up has a folder to write into before any restart.
    QDir().mkpath(confFolder());
    const QString data = dir_.filePath(QStringLiteral("data"));
    // The server runs as the user who runs the test; as root it must be told so.
    const QStringList asUser =
        ::geteuid() == 0 ? QStringList{QStringLiteral("--user=root")} : QStringList{};
    QProcess install;
    install.setProcessChannelMode(QProcess::MergedChannels);
    install.start(QStringLiteral("mariadb-install-db"),
                  QStringList{QStringLiteral("--no-defaults"), QStringLiteral("--datadir=") + data,
                              QStringLiteral("--skip-test-db"),
                              QStringLiteral("--auth-root-authentication-method=socket")} +
                      asUser);
    // Covers both a timeout and a nonzero exit; `why_` then carries the tool's merged output.
    if (!install.waitForFinished(180000) || install.exitCode() != 0) {
        why_ = QStringLiteral("mariadb-install-db: ") + QString::fromUtf8(install.readAll());
        return;
    }
    // Kept so every launch, restarts included, reuses the same data folder, socket, port and log.
    args_ =
        QStringList{QStringLiteral("--no-defaults"),
                    QStringLiteral("--datadir=") + data,
                    QStringLiteral("--socket=") + socket(),
                    QStringLiteral("--port=%1").arg(port_),
                    QStringLiteral("--bind-address=127.0.0.1"),
                    QStringLiteral("--log-error=") + dir_.filePath(QStringLiteral("error.log"))} +
        asUser;
    launch({});
}

void StockServer::launch(const QStringList& extra) {
    // Reset first so a failed relaunch reads as not started.
    started_ = false;
    server_.setProcessChannelMode(QProcess::MergedChannels);
    // Console output goes to `server.out`; startup errors go to the `--log-error` file, which is
    // what is read on failure.
    server_.setStandardOutputFile(dir_.filePath(QStringLiteral("server.out")));
    server_.start(QStringLiteral("mariadbd"), args_ + extra);
    // Bounded: a server that has not answered after a minute is reported, not waited for.
    for (int i = 0; i < 600 && !started_; ++i) {
        started_ = rootScalar(QStringLiteral("SELECT 1")) == QStringLiteral("1");
        if (!started_) {
            QThread::msleep(100);
        }
    }
    // If the log cannot be opened, `readAll` is empty and `why_` holds only the prefix.
    if (!started_) {
        QFile log(dir_.filePath(QStringLiteral("error.log")));
        log.open(QIODevice::ReadOnly);
        why_ = QStringLiteral("mariadbd did not answer: ") + QString::fromUtf8(log.readAll());
    }
}

void StockServer::stop() {
    // `terminate` sends SIGTERM; the process gets 30 s to shut down before `kill`, then 5 s more.
    if (server_.state() != QProcess::NotRunning) {
        server_.terminate();
        if (!server_.waitForFinished(30000)) {
            server_.kill();
            server_.waitForFinished(5000);
        }
    }
}

bool StockServer::restartWithSettings() {
    stop();
    // Each "key = value" of the [mariadbd] sections in the settings folder, as the service
    // reads them at its start; the bind address stays loopback.
    QStringList extra;
    const QDir conf(confFolder());
    // Files are read in name order, so their options reach the command line in that order.
    for (const QString& name : conf.entryList({QStringLiteral("*.cnf")}, QDir::Files, QDir::Name)) {
        QFile file(conf.filePath(name));
        if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
            continue;
        }
        for (const QString& raw : QString::fromUtf8(file.readAll()).split(u'\n')) {
            const QString line = raw.trimmed();
            const qsizetype eq = line.indexOf(u'=');
            // Skips comments, section headers, lines without `=`, and lines beginning with `=`
            // (`eq` of 0); headers are not tracked.
            if (line.startsWith(u'#') || line.startsWith(u'[') || eq <= 0) {
                continue;
            }
            const QString key = line.left(eq).trimmed();
            if (key != QStringLiteral("bind-address")) {
                extra << QStringLiteral("--%1=%2").arg(key, line.mid(eq + 1).trimmed());
            }
        }
    }
    launch(extra);
    return started_;
}

StockServer::~StockServer() {
    stop();
}

// `-N` drops the column-name header, so the first output line is the first row; the method returns
// that line, trimmed.
QString StockServer::rootScalar(const QString& sql) const {
    QProcess client;
    client.start(QStringLiteral("mariadb"),
                 {QStringLiteral("--no-defaults"), QStringLiteral("--socket=") + socket(),
                  QStringLiteral("-uroot"), QStringLiteral("--connect-timeout=2"),
                  QStringLiteral("-N"), QStringLiteral("-e"), sql});
    // An empty string also means the server is unreachable, which `launch` treats as not yet up.
    if (!client.waitForFinished(30000) || client.exitCode() != 0) {
        return {};
    }
    return QString::fromUtf8(client.readAllStandardOutput()).section(u'\n', 0, 0).trimmed();
}

}  // namespace zun::testing
