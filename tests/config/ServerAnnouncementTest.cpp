/*
 * Tests the text datagram a server sends so that clients can find it. encodeAnnouncement writes a
 * "ZUN-SERVER 1" header and key=value lines. parseAnnouncement returns no value for anything
 * outside that format, so a bad field rejects the whole datagram. announcedAddress picks the
 * address to connect to, and isThisMachine tells whether a sender is this computer. Two tests send
 * real datagrams from a ServerAnnouncer to a ServerListener over loopback, and one checks that an
 * announcer with no target sends only to broadcast addresses.
 */
#include <gtest/gtest.h>

#include <QEventLoop>
#include <QTimer>
#include <QUdpSocket>

#include "config/ServerAnnouncement.h"
#include "config/ServerAnnouncer.h"
#include "config/ServerListener.h"

namespace zun::config {
namespace {

// The sample has no host and no fingerprint; each test sets what it needs.
ServerAnnouncement sample() {
    ServerAnnouncement a;
    a.port = 3307;
    a.database = QStringLiteral("vnkzgwp3561");
    a.name = QStringLiteral("guru-pc");
    return a;
}

TEST(ServerAnnouncement, anEncodedAnnouncementReadsBackTheSame) {
    ServerAnnouncement a = sample();
    a.host = QStringLiteral("192.168.1.20");
    const auto back = parseAnnouncement(encodeAnnouncement(a));
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->host, a.host);
    EXPECT_EQ(back->port, 3307);
    EXPECT_EQ(back->database, a.database);
    EXPECT_EQ(back->name, a.name);
    // The exact bytes: the header, then host, port, database and name lines, each ending in \n.
    // With an empty fingerprint, no fingerprint line is written.
    EXPECT_EQ(encodeAnnouncement(a),
              QByteArray("ZUN-SERVER 1\nhost=192.168.1.20\nport=3307\ndatabase=vnkzgwp3561\n"
                         "name=guru-pc\n"));
}

TEST(ServerAnnouncement, theCertificatesShortFingerprintTravelsWithIt) {
    ServerAnnouncement a = sample();
    a.fingerprint = QStringLiteral("AB12-CD34-EF56-7890");
    const auto back = parseAnnouncement(encodeAnnouncement(a));
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->fingerprint, a.fingerprint);
    // Anything but four groups of four upper-case hex digits is no announcement.
    for (const char* bad : {"ab12-cd34-ef56-7890", "AB12-CD34-EF56", "AB12CD34EF567890",
                            "AB12-CD34-EF56-7890-1234", "XY12-CD34-EF56-7890"}) {
        // A malformed fingerprint rejects the whole datagram; the field is not simply dropped.
        EXPECT_FALSE(parseAnnouncement(QByteArray("ZUN-SERVER 1\nport=3306\ndatabase=d\n"
                                                  "fingerprint=") +
                                       bad + '\n')
                         .has_value())
            << bad;
    }
}

TEST(ServerAnnouncement, aMachineNameIsSentOnOneLineAndCutToItsLength) {
    ServerAnnouncement a = sample();
    // The name has a line break followed by a host line and 100 more characters.
    a.name = QStringLiteral("kelas\nhost=10.0.0.9 ") + QString(100, QLatin1Char('x'));
    const auto back = parseAnnouncement(encodeAnnouncement(a));
    ASSERT_TRUE(back.has_value());
    EXPECT_TRUE(back->host.isEmpty());  // the name cannot smuggle in a second host line
    EXPECT_EQ(back->name.size(), 63);
    EXPECT_TRUE(back->name.startsWith(QStringLiteral("kelashost=10.0.0.9")));
}

TEST(ServerAnnouncement, laterVersionsMayAddLinesThatThisOneIgnores) {
    // An unknown key such as rooms is skipped, and empty name and host values are accepted.
    const auto a =
        parseAnnouncement("ZUN-SERVER 1\nport=3306\ndatabase=db1\nname=\nrooms=2\nhost=\n");
    ASSERT_TRUE(a.has_value());
    EXPECT_EQ(a->port, 3306);
    EXPECT_TRUE(a->host.isEmpty());
}

TEST(ServerAnnouncement, malformedDatagramsAreNoAnnouncement) {
    // The good datagram passes, and each case below changes one thing, so each rejection comes
    // from that change alone.
    const QByteArray good = "ZUN-SERVER 1\nhost=\nport=3306\ndatabase=db1\nname=x\n";
    ASSERT_TRUE(parseAnnouncement(good).has_value());
    const struct {
        const char* why;
        QByteArray datagram;
    } cases[] = {
        {"empty", ""},
        {"another program", "HELLO\nport=3306\ndatabase=db1\n"},
        {"another version", "ZUN-SERVER 2\nport=3306\ndatabase=db1\n"},
        {"no port", "ZUN-SERVER 1\ndatabase=db1\n"},
        {"port zero", "ZUN-SERVER 1\nport=0\ndatabase=db1\n"},
        {"port too large", "ZUN-SERVER 1\nport=70000\ndatabase=db1\n"},
        {"port not a number", "ZUN-SERVER 1\nport=33o6\ndatabase=db1\n"},
        {"negative port", "ZUN-SERVER 1\nport=-1\ndatabase=db1\n"},
        {"no database", "ZUN-SERVER 1\nport=3306\n"},
        {"database with SQL", "ZUN-SERVER 1\nport=3306\ndatabase=db1; DROP TABLE x\n"},
        {"host with blanks", "ZUN-SERVER 1\nhost=10.0.0.1 evil\nport=3306\ndatabase=db1\n"},
        {"host twice", "ZUN-SERVER 1\nhost=10.0.0.1\nhost=10.0.0.2\nport=3306\ndatabase=db1\n"},
        {"line without =", "ZUN-SERVER 1\nport=3306\ndatabase=db1\nnonsense\n"},
        {"control character in name", "ZUN-SERVER 1\nport=3306\ndatabase=db1\nname=a\x1b[2Jb\n"},
        {"not UTF-8", "ZUN-SERVER 1\nport=3306\ndatabase=db1\nname=\xff\xfe\n"},
        {"too long", good + QByteArray(600, 'x')},
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(parseAnnouncement(c.datagram).has_value()) << c.why;
    }
}

// With no announced host, the sender's address is used, and an IPv4-mapped IPv6 sender becomes
// plain IPv4 text. A non-empty announced host wins over the sender.
TEST(ServerAnnouncement, theAddressIsTheAnnouncedHostElseTheSender) {
    ServerAnnouncement a = sample();
    EXPECT_EQ(announcedAddress(a, QHostAddress(QStringLiteral("192.168.1.7"))), "192.168.1.7");
    EXPECT_EQ(announcedAddress(a, QHostAddress(QStringLiteral("::ffff:10.0.0.4"))), "10.0.0.4");
    a.host = QStringLiteral("db.sekolah.lan");
    EXPECT_EQ(announcedAddress(a, QHostAddress(QStringLiteral("192.168.1.7"))), "db.sekolah.lan");
}

// A free UDP port of the loopback address for this test.
quint16 freePort() {
    QUdpSocket probe;
    // Binding to port 0 lets the system choose a free port. The probe socket closes on return, so
    // the listener can bind that port.
    EXPECT_TRUE(probe.bind(QHostAddress::LocalHost, 0));
    return probe.localPort();
}

TEST(ServerDiscovery, aListenerHearsAnAnnouncerOnLoopbackAndDropsStrayDatagrams) {
    const quint16 port = freePort();
    ServerListener listener;
    ASSERT_TRUE(listener.listen(port));
    QStringList heard;
    bool fromHere = false;
    QEventLoop loop;
    QObject::connect(&listener, &ServerListener::heard, &loop,
                     [&](const QString& address, const ServerAnnouncement& a, bool here) {
                         heard << address + QStringLiteral(" ") + a.name;
                         fromHere = here;
                         loop.quit();
                     });

    // A stray datagram first: it must be dropped, not heard.
    QUdpSocket stray;
    // The stray datagram has a non-numeric port and arrives before the real one. The handler
    // records the first datagram heard, so if the stray were accepted, heard would not match.
    stray.writeDatagram("ZUN-SERVER 1\nport=bad\n", QHostAddress::LocalHost, port);

    ServerAnnouncer announcer(sample(), port, QStringLiteral("127.0.0.1"));
    ASSERT_EQ(announcer.destinations(), QList<QHostAddress>{QHostAddress::LocalHost});
    EXPECT_EQ(announcer.tick(), 1);
    // The timer only bounds the wait; the loop normally quits from the heard handler.
    QTimer::singleShot(10000, &loop, &QEventLoop::quit);  // a deadline, not a pause
    loop.exec();
    EXPECT_EQ(heard, QStringList{QStringLiteral("127.0.0.1 guru-pc")});
    // Sent from loopback: the server runs on this machine.
    EXPECT_TRUE(fromHere);
}

TEST(ServerDiscovery, withoutATargetAnnouncementsGoToBroadcastAddressesOnly) {
    // With an empty target, every destination must be an IPv4 address that is not loopback. tick
    // is never called.
    ServerAnnouncer announcer(sample(), 1, QString());
    const QList<QHostAddress> to = announcer.destinations();
    ASSERT_FALSE(to.isEmpty());
    for (const QHostAddress& a : to) {
        EXPECT_FALSE(a.isLoopback()) << a.toString().toStdString();
        EXPECT_EQ(a.protocol(), QAbstractSocket::IPv4Protocol);
    }
    // Nothing is sent here: a test never announces on the machine's networks.
}

// A server heard from loopback or from one of this machine's own addresses runs here.
TEST(ServerDiscovery, anAnnouncementFromThisMachinesOwnAddressesCountsAsThisMachine) {
    EXPECT_TRUE(isThisMachine(QHostAddress(QHostAddress::LocalHost)));
    // An IPv4-mapped loopback address also counts as this machine.
    EXPECT_TRUE(isThisMachine(QHostAddress(QStringLiteral("::ffff:127.0.0.1"))));
    for (const QString& own : machineAddresses()) {
        EXPECT_TRUE(isThisMachine(QHostAddress(own))) << own.toStdString();
    }
    // The negative check runs only when this machine does not hold that address, so the test holds
    // on any machine.
    if (!machineAddresses().contains(QStringLiteral("192.0.2.77"))) {
        EXPECT_FALSE(isThisMachine(QHostAddress(QStringLiteral("192.0.2.77"))));
    }
}

}  // namespace
}  // namespace zun::config
