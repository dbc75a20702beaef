#pragma once

#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QTimer>
#include <QUdpSocket>

#include "config/ServerAnnouncement.h"

namespace zun::config {

// Tells the network, every few seconds, where the race database of this server is. Sends
// to the broadcast address of every network of the machine, or only to the target given
// (tests announce to 127.0.0.1). Failures to send are ignored: the next tick tries again.
class ServerAnnouncer : public QObject {
    Q_OBJECT
  public:
    static constexpr int kIntervalMs = 2000;

    // target: empty for the networks' broadcast addresses, else one address.
    ServerAnnouncer(ServerAnnouncement what, quint16 port, const QString& target,
                    QObject* parent = nullptr);

    // Sends now and then every kIntervalMs.
    void start();
    // One announcement to every destination; returns how many datagrams left.
    int tick();

    // Where the datagrams go.
    QList<QHostAddress> destinations() const;

  private:
    QByteArray datagram_;
    quint16 port_;
    QString target_;
    QUdpSocket socket_;
    QTimer timer_;
};

// The broadcast addresses of the machine's running IPv4 networks (not loopback); the
// general broadcast address when there is none.
QList<QHostAddress> broadcastAddresses();

// The machine's own IPv4 addresses on its networks (not loopback), as text.
QStringList machineAddresses();

}  // namespace zun::config
