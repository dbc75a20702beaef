#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QString>
#include <optional>

namespace zun::config {

// What a server-role program tells the machines of its network about its race database: one
// small UDP datagram of text lines,
//
//   ZUN-SERVER 1
//   host=<the database's address; empty: the sender's own address>
//   port=<the database's port>
//   database=<the database's name>
//   name=<the machine's name, for people>
//   fingerprint=<the short fingerprint of the database server's certificate, "AB12-CD34-...">
//
// The first line names the format and its version; unknown keys are ignored so that later
// versions can add lines. Anything else (too long, not UTF-8, a bad value, a key twice) is
// not an announcement.
struct ServerAnnouncement {
    QString host;  // empty: the address the datagram came from
    quint16 port = 0;
    QString database;
    QString name;
    // What the teacher's screen shows too: a pupil compares them, and a client refuses a
    // server at this address whose certificate is another one. Empty: not announced.
    QString fingerprint;
};

inline constexpr const char* kAnnouncementHeader = "ZUN-SERVER 1";
// Larger datagrams are dropped unread.
inline constexpr int kMaxAnnouncementBytes = 512;
// The UDP port servers announce on and clients listen on.
inline constexpr quint16 kDefaultDiscoveryPort = 47815;

// The datagram of an announcement. Values are cut to what parseAnnouncement accepts.
QByteArray encodeAnnouncement(const ServerAnnouncement& a);

// The announcement in a datagram, or std::nullopt for anything malformed.
std::optional<ServerAnnouncement> parseAnnouncement(const QByteArray& datagram);

// The address a client should type for this announcement heard from sender: the announced
// host, else the sender (an IPv4 address mapped into IPv6 written as IPv4).
QString announcedAddress(const ServerAnnouncement& a, const QHostAddress& sender);

// The port servers announce on and clients listen on: ZUN_DISCOVERY_PORT when set to a valid
// port (tests), else kDefaultDiscoveryPort.
quint16 discoveryPort();

// Where announcements go: ZUN_ANNOUNCE_TO when set (tests keep their traffic on 127.0.0.1),
// else empty, meaning the broadcast address of every network of the machine.
QString announceTarget();

}  // namespace zun::config
