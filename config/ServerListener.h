#pragma once

#include <QObject>
#include <QUdpSocket>

#include "config/ServerAnnouncement.h"

namespace zun::config {

// Hears the announcements of servers on the network (see ServerAnnouncement). Malformed or
// oversized datagrams are dropped without a word.
class ServerListener : public QObject {
    Q_OBJECT
  public:
    explicit ServerListener(QObject* parent = nullptr);

    // Listens on this UDP port of every address, sharing it with other copies of the
    // program on the machine. False when the port cannot be bound.
    bool listen(quint16 port);
    quint16 port() const { return socket_.localPort(); }

  signals:
    // address: what a client types to reach the announced database; fromThisMachine: the
    // announcement came from a program on this very machine.
    void heard(const QString& address, const zun::config::ServerAnnouncement& announcement,
               bool fromThisMachine);

  private:
    void readPending();

    QUdpSocket socket_;
};

// Whether a datagram's sender is this machine: a loopback address or one of its own.
bool isThisMachine(const QHostAddress& sender);

}  // namespace zun::config
