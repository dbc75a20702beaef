/*
 * Sends one announcement datagram over UDP, once on start and then on every timer tick. It goes
 * either to a single target address or to the broadcast address of each usable IPv4 network. The
 * datagram is encoded once in the constructor, so a changed announcement needs a new announcer.
 * The helpers below also list the machine's own IPv4 addresses, which isThisMachine uses to
 * recognise its own announcements.
 */
#include "config/ServerAnnouncer.h"

#include <QNetworkInterface>

namespace zun::config {
namespace {

// Up and running but not loopback. broadcastAddresses additionally requires CanBroadcast.
bool usable(const QNetworkInterface& nic) {
    const auto flags = nic.flags();
    return flags.testFlag(QNetworkInterface::IsUp) &&
           flags.testFlag(QNetworkInterface::IsRunning) &&
           !flags.testFlag(QNetworkInterface::IsLoopBack);
}

}  // namespace

ServerAnnouncer::ServerAnnouncer(ServerAnnouncement what, quint16 port, const QString& target,
                                 QObject* parent)
    : QObject(parent), datagram_(encodeAnnouncement(what)), port_(port), target_(target) {
    timer_.setInterval(kIntervalMs);
    connect(&timer_, &QTimer::timeout, this, &ServerAnnouncer::tick);
}

void ServerAnnouncer::start() {
    // Sends right away, because the timer's first timeout comes only after kIntervalMs, which is 2
    // s.
    tick();
    timer_.start();
}

QList<QHostAddress> ServerAnnouncer::destinations() const {
    if (!target_.isEmpty()) {
        const QHostAddress one(target_);
        // A target that is not a literal address, such as a host name, gives no destinations, so
        // nothing is sent.
        return one.isNull() ? QList<QHostAddress>{} : QList<QHostAddress>{one};
    }
    return broadcastAddresses();
}

int ServerAnnouncer::tick() {
    int sent = 0;
    for (const QHostAddress& to : destinations()) {
        // Counted only when the whole datagram was written. A failure of -1 or a short write is
        // not counted.
        if (socket_.writeDatagram(datagram_, to, port_) == datagram_.size()) {
            ++sent;
        }
    }
    return sent;
}

QList<QHostAddress> broadcastAddresses() {
    QList<QHostAddress> out;
    for (const QNetworkInterface& nic : QNetworkInterface::allInterfaces()) {
        if (!usable(nic) || !nic.flags().testFlag(QNetworkInterface::CanBroadcast)) {
            continue;
        }
        for (const QNetworkAddressEntry& entry : nic.addressEntries()) {
            if (entry.ip().protocol() == QAbstractSocket::IPv4Protocol &&
                !entry.broadcast().isNull() && !out.contains(entry.broadcast())) {
                out << entry.broadcast();
            }
        }
    }
    if (out.isEmpty()) {
        out << QHostAddress(QHostAddress::Broadcast);
    }
    return out;
}

QStringList machineAddresses() {
    QStringList out;
    for (const QNetworkInterface& nic : QNetworkInterface::allInterfaces()) {
        if (!usable(nic)) {
            continue;
        }
        for (const QNetworkAddressEntry& entry : nic.addressEntries()) {
            const QHostAddress ip = entry.ip();
            if (ip.protocol() == QAbstractSocket::IPv4Protocol && !ip.isLoopback() &&
                !out.contains(ip.toString())) {
                out << ip.toString();
            }
        }
    }
    return out;
}

}  // namespace zun::config
