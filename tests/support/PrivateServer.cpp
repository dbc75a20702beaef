#include "support/PrivateServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#include <QProcess>

#include <QDateTime>

#include "config/Ini.h"

namespace zun::testing {
namespace {

// A port of 127.0.0.1 that nothing listens on right now.
int freePort() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = 0;
    socklen_t len = sizeof addr;
    int port = 0;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 &&
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) == 0) {
        port = ntohs(addr.sin_port);
    }
    ::close(fd);
    return port;
}

}  // namespace

PrivateServer::PrivateServer() {
    settings_.server = QStringLiteral("127.0.0.1");
    settings_.port = QString::number(freePort());
    settings_.user = QStringLiteral("root");
    settings_.password =
        QStringLiteral("t") + QString::number(quint64(QDateTime::currentMSecsSinceEpoch()), 36);
    settings_.databaseName = QString::fromLatin1(kDefaultDatabase);
    started_ = start();
}

PrivateServer::~PrivateServer() {
    stop();
}

bool PrivateServer::run(const QString& command) const {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("ZUN_DB_USER"), settings_.user);
    env.insert(QStringLiteral("ZUN_DB_PASSWORD"), settings_.password);
    env.insert(QStringLiteral("ZUN_HOME"), dir_.path());
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(ZUN_SOURCE_DIR "/scripts/db-server"),
            {command, dir_.path() + QStringLiteral("/db"), settings_.port});
    return p.waitForFinished(60000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

bool PrivateServer::start() {
    return run(QStringLiteral("start"));
}
bool PrivateServer::stop() {
    return run(QStringLiteral("stop"));
}

void PrivateServer::writeConfig(const QString& home) const {
    const QString ini = configIniPath(home);
    const QString sec = QString::fromLatin1(kIniSection);
    tulisini(sec, QString::fromLatin1(kKeyDatabase), settings_.databaseName, ini);
    tulisini(sec, QString::fromLatin1(kKeyServer), settings_.server, ini);
    tulisini(sec, QString::fromLatin1(kKeyPort), settings_.port, ini);
    tulisini(sec, QString::fromLatin1(kKeyUser), settings_.user, ini);
    tulisini(sec, QString::fromLatin1(kKeyPassword), settings_.password, ini);
}

}  // namespace zun::testing
