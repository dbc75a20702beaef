#include "config/LocalDatabase.h"

#include <QHostAddress>
#include <QTcpSocket>

#include "config/ConnectionSettings.h"

namespace zun::config {

bool databaseListensOnThisMachine(const QString& home, int timeoutMs) {
    bool ok = false;
    const uint configured = readConnectionSettings(home).port.trimmed().toUInt(&ok);
    const quint16 port =
        ok && configured > 0 && configured <= 65535 ? static_cast<quint16>(configured) : 3306;
    QTcpSocket socket;
    socket.connectToHost(QHostAddress(QHostAddress::LocalHost), port);
    // On loopback a closed port is refused at once; the wait only bounds an odd firewall.
    const bool answered = socket.waitForConnected(timeoutMs);
    socket.abort();
    return answered;
}

}  // namespace zun::config
