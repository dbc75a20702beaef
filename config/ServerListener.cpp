/*
 * Listens on a shared UDP port and emits heard for every datagram that parses as an announcement.
 * The signal carries the address a client should use and whether the announcement came from this
 * machine. Oversized datagrams are consumed without being parsed.
 */
#include "config/ServerListener.h"

#include <QNetworkDatagram>

#include "config/ServerAnnouncer.h"

namespace zun::config {

ServerListener::ServerListener(QObject* parent) : QObject(parent) {
    connect(&socket_, &QUdpSocket::readyRead, this, &ServerListener::readPending);
}

bool ServerListener::listen(quint16 port) {
    // Binding with ShareAddress and ReuseAddressHint lets several copies of the program on one
    // machine bind the same port. Only IPv4 traffic is received.
    return socket_.bind(QHostAddress::AnyIPv4, port,
                        QUdpSocket::ShareAddress | QUdpSocket::ReuseAddressHint);
}

void ServerListener::readPending() {
    while (socket_.hasPendingDatagrams()) {
        if (socket_.pendingDatagramSize() > kMaxAnnouncementBytes) {
            // Read only the first bytes: the rest of an oversized datagram is discarded.
            QByteArray discard(1, '\0');
            // A one-byte read still takes the whole datagram off the queue, so the loop moves on
            // to the next one instead of stopping on it.
            socket_.readDatagram(discard.data(), discard.size());
            continue;
        }
        const QNetworkDatagram datagram = socket_.receiveDatagram(kMaxAnnouncementBytes);
        const auto announcement = parseAnnouncement(datagram.data());
        if (announcement) {
            const QHostAddress sender = datagram.senderAddress();
            emit heard(announcedAddress(*announcement, sender), *announcement,
                       isThisMachine(sender));
        }
    }
}

bool isThisMachine(const QHostAddress& sender) {
    if (sender.isLoopback()) {
        return true;
    }
    bool mapped = false;
    const quint32 v4 = sender.toIPv4Address(&mapped);
    // An IPv4 or IPv4-mapped sender is compared, as text, with the machine's own addresses. An
    // IPv6 sender that is not loopback counts as another machine.
    return mapped && machineAddresses().contains(QHostAddress(v4).toString());
}

}  // namespace zun::config
