/*
 * Runs a private database server through the `scripts/db-server` script inside a temporary folder.
 * The constructors choose random passwords (or copy a primary's), probe a free loopback port and
 * start the server. `start` and `stop` hand the folder, port and role to the script as arguments,
 * and the accounts as environment variables, through `run`. When a step fails, `why_` keeps either
 * the script's merged output or a short reason. `settings` and `makeHome` turn the same port and
 * passwords into connection settings and home folders for the code under test.
 */
#include "support/PrivateServer.h"

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QDir>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRandomGenerator>

#include "config/Ini.h"

namespace zun::testing {
namespace {

// A port nobody listens on right now.
int freePort() {
    // Any socket failure returns 0, which the caller treats as no free port.
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    if (s < 0) {
        return 0;
    }
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 makes the kernel choose; closing the socket then frees the number for the server to
    // bind.
    a.sin_port = 0;
    socklen_t len = sizeof a;
    int port = 0;
    if (::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
        ::getsockname(s, reinterpret_cast<sockaddr*>(&a), &len) == 0) {
        port = ntohs(a.sin_port);
    }
    ::close(s);
    return port;
}

// The macro is joined by string-literal concatenation, so it must expand to a string literal.
QString script() {
    return QStringLiteral(ZUN_SOURCE_DIR "/scripts/db-server");
}

}  // namespace

PrivateServer::PrivateServer(Role role) : role_(role) {
    // 64 random bits printed in base 16, so up to 16 hex digits.
    password_ = QString::number(QRandomGenerator::global()->generate64(), 16);
    pupilPassword_ = QString::number(QRandomGenerator::global()->generate64(), 16);
    startOnAFreePort();
}

// `role_` stays `Plain`, and the nonzero `primaryPort_` is what sends `start` down the replica
// branch. The primary's port is read now, so the primary must already have chosen it.
PrivateServer::PrivateServer(ReplicaOf of)
    : password_(of.primary.password_),
      pupilPassword_(of.primary.pupilPassword_),
      primaryPort_(of.primary.port_) {
    startOnAFreePort();
}

void PrivateServer::startOnAFreePort() {
    port_ = freePort();
    // An invalid `QTemporaryDir` or a 0 port leaves `started_` false, with this reason.
    if (!dir_.isValid() || port_ == 0) {
        why_ = QStringLiteral("no temporary folder or free port");
        return;
    }
    // Only one retry, on a freshly probed port.
    started_ = start();
    if (!started_) {
        // Another server may have taken the port between the probe and the start.
        port_ = freePort();
        started_ = start();
    }
}

PrivateServer::~PrivateServer() {
    stop();
}

bool PrivateServer::run(const QStringList& args) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // `ZUN_HOME` is a `home` subfolder, distinct from the `home1`, `home2` … folders that
    // `makeHome` creates.
    env.insert(QStringLiteral("ZUN_HOME"), dir_.filePath(QStringLiteral("home")));
    env.insert(QStringLiteral("ZUN_DB_USER"), QStringLiteral("root"));
    env.insert(QStringLiteral("ZUN_DB_PASSWORD"), password_);
    env.insert(QStringLiteral("ZUN_DB_PUPIL_PASSWORD"), pupilPassword_);
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(script(), args);
    // The script itself waits, bounded, for the server to answer or to go.
    if (!p.waitForFinished(180000)) {
        p.kill();
        p.waitForFinished(5000);
        why_ = QStringLiteral("scripts/db-server did not finish");
        return false;
    }
    // A crash or a nonzero exit puts the script's combined stdout and stderr into `why_`.
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        why_ = QString::fromUtf8(p.readAll());
        return false;
    }
    return true;
}

bool PrivateServer::start() {
    const QString dir = dir_.filePath(QStringLiteral("db"));
    if (primaryPort_ != 0) {
        return run({QStringLiteral("replica"), QStringLiteral("--of"),
                    QStringLiteral("127.0.0.1:%1").arg(primaryPort_), dir, QString::number(port_)});
    }
    QStringList args{QStringLiteral("start"), dir, QString::number(port_)};
    if (role_ == Role::Primary) {
        args << QStringLiteral("--primary");
    }
    return run(args);
}

bool PrivateServer::stop() {
    // Passes only the data folder; the destructor calls this whether or not the server started.
    return run({QStringLiteral("stop"), dir_.filePath(QStringLiteral("db"))});
}

config::ConnectionSettings PrivateServer::settings(const QString& databaseName) const {
    config::ConnectionSettings s;
    s.databaseName = databaseName;
    s.server = QStringLiteral("127.0.0.1");
    s.port = QString::number(port_);
    s.user = QStringLiteral("root");
    s.password = password_;
    s.pupilUser = QString::fromLatin1(config::kDefaultPupilUser);
    s.pupilPassword = pupilPassword_;
    return s;
}

QString PrivateServer::makeHome(const QString& databaseName) {
    // Pre-increment numbers the folders from 1: `home1`, `home2` …
    const QString home = dir_.filePath(QStringLiteral("home%1").arg(++homes_));
    QDir().mkpath(home);
    config::writeConnectionSettings(home, settings(databaseName));
    return home;
}

}  // namespace zun::testing
