#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QSqlQuery>
#include <QTemporaryDir>

#include "config/CertificatePin.h"
#include "config/Connection.h"
#include "config/PinnedHandshake.h"
#include "config/ServerCertificate.h"
#include "config/TlsTrust.h"
#include "support/FakeDatabaseServer.h"
#include "support/StockServer.h"
#include "support/TestDatabase.h"

namespace zun::config {
namespace {

using testing::DbTest;
using testing::FakeDatabaseServer;
using testing::FakeMessages;

QSslCertificate certificateIn(const QString& file) {
    QFile f(file);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << file.toStdString();
    return QSslCertificate(f.readAll(), QSsl::Pem);
}

// A machine's config.ini naming a server at address:port with a teacher's account.
QString homeFor(QTemporaryDir& dir, const QString& address, int port) {
    ConnectionSettings s = testing::testServer();
    s.server = address;
    s.port = QString::number(port);
    s.databaseName = QStringLiteral("zun_tls");
    writeConnectionSettings(dir.path(), s);
    return dir.path();
}

TEST(ShortFingerprint, fourGroupsOfTheCertificatesSha256) {
    FakeDatabaseServer fake;
    ASSERT_NE(fake.port(), 0);
    const QString shown = shortFingerprint(certificateIn(fake.certificateFile()));
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9A-F]{4}(-[0-9A-F]{4}){3}$"))
                    .match(shown)
                    .hasMatch())
        << shown.toStdString();
    EXPECT_EQ(shortFingerprint(QSslCertificate()), QString());
}

TEST(CertificatePin, everyAddressHasAFileOfItsOwnInsideThePinFolder) {
    QTemporaryDir home;
    const QString folder = QDir::cleanPath(pinFolder(home.path()));
    const struct {
        const char* host;
        int port;
    } cases[] = {{"192.168.1.7", 3306}, {"192.168.1.7", 3307}, {"::1", 3306},
                 {"../../etc/x", 3306}, {"a/b", 3306},         {"a%2fb", 3306},
                 {".hidden", 3306},     {"Guru-PC", 3306}};
    QSet<QString> files;
    for (const auto& c : cases) {
        const QString path = QDir::cleanPath(pinPath(home.path(), c.host, c.port));
        EXPECT_EQ(QFileInfo(path).path(), folder) << c.host;
        files.insert(path);
    }
    EXPECT_EQ(files.size(), static_cast<qsizetype>(std::size(cases)));
    // Host names are not case-sensitive: one pin for one machine.
    EXPECT_EQ(pinPath(home.path(), "GURU-PC", 1), pinPath(home.path(), "guru-pc", 1));
}

class TlsConnection : public DbTest {};

TEST_F(TlsConnection, everyConnectionIsEncryptedAndPinsTheServersCertificateAtFirstUse) {
    const ConnectionSettings s = scratch->settings();
    // The server's own count for this session: not empty only over TLS.
    QSqlQuery q(db());
    ASSERT_TRUE(q.exec(QStringLiteral("SHOW STATUS LIKE 'Ssl_cipher'")));
    ASSERT_TRUE(q.next());
    EXPECT_FALSE(q.value(1).toString().isEmpty());

    const auto pinned = pinnedCertificate(scratch->home(), s.server, s.port.toInt());
    ASSERT_TRUE(pinned.has_value()) << "no pin in " << pinFolder(scratch->home()).toStdString();
    const ServerCertificate shown = fetchServerCertificate(s.server, s.port.toInt());
    ASSERT_EQ(shown.outcome, ServerCertificate::Outcome::Fetched) << shown.why.toStdString();
    EXPECT_EQ(shortFingerprint(*pinned), shortFingerprint(shown.certificate));
    // The pupils' connections too.
    auto pupil = pupilConnection();
    ASSERT_TRUE(pupil->isConnected());
    QSqlQuery pq(pupil->database());
    ASSERT_TRUE(pq.exec(QStringLiteral("SHOW STATUS LIKE 'Ssl_cipher'")));
    ASSERT_TRUE(pq.next());
    EXPECT_FALSE(pq.value(1).toString().isEmpty());
}

TEST_F(TlsConnection, aServerShowingAnotherCertificateIsRefusedWithBothFingerprints) {
    // The address once reached the class's server; now a rogue machine answers there.
    const ConnectionSettings real = scratch->settings();
    const ServerCertificate realCert = fetchServerCertificate(real.server, real.port.toInt());
    ASSERT_EQ(realCert.outcome, ServerCertificate::Outcome::Fetched);
    FakeDatabaseServer rogue;
    ASSERT_NE(rogue.port(), 0);
    QTemporaryDir dir;
    const QString home = homeFor(dir, rogue.address(), rogue.port());
    ASSERT_TRUE(pinCertificate(home, rogue.address(), rogue.port(), realCert.certificate));

    FakeMessages shown;
    Connection c(shown, home);
    c.bukakoneksi();
    EXPECT_FALSE(c.isConnected());
    EXPECT_EQ(c.lastFailure(), OpenFailure::CertificateRefused);
    ASSERT_FALSE(shown.shown.empty());
    EXPECT_EQ(shown.last().title, kCertificateRefusalTitle);
    const QString rogueFingerprint = shortFingerprint(certificateIn(rogue.certificateFile()));
    EXPECT_TRUE(shown.last().text.contains(shortFingerprint(realCert.certificate)))
        << shown.last().text.toStdString();
    EXPECT_TRUE(shown.last().text.contains(rogueFingerprint)) << shown.last().text.toStdString();
    EXPECT_TRUE(shown.last().text.contains(kForgetPinButton));
    EXPECT_GE(rogue.connections(), 1);
    EXPECT_EQ(rogue.loginPackets(), 0) << "the login reached a server with another certificate";
    // The pin stays until the teacher resets it.
    EXPECT_EQ(shortFingerprint(*pinnedCertificate(home, rogue.address(), rogue.port())),
              shortFingerprint(realCert.certificate));

    // Reset: the next connection trusts what it is shown then.
    EXPECT_TRUE(forgetPin(home, rogue.address(), rogue.port()));
    EXPECT_FALSE(pinnedCertificate(home, rogue.address(), rogue.port()).has_value());
}

// The driver would carry on in the clear with a server that offers no TLS: such a session is
// closed at once and reported, never used.
TEST(TlsRequired, aServerWithoutTlsIsRefusedAndSaysToSetItUpAgain) {
    testing::StockServer plain;  // a stock server has no certificate
    ASSERT_TRUE(plain.started()) << plain.why().toStdString();
    ASSERT_EQ(plain.rootScalar("CREATE USER 'guru'@'127.0.0.1' IDENTIFIED BY 'rahasia-guru'; "
                               "CREATE DATABASE zun_tls; GRANT ALL ON zun_tls.* TO "
                               "'guru'@'127.0.0.1'; SELECT @@have_ssl"),
              "DISABLED");
    QTemporaryDir dir;
    ConnectionSettings s;
    s.server = QStringLiteral("127.0.0.1");
    s.port = QString::number(plain.port());
    s.databaseName = QStringLiteral("zun_tls");
    s.user = QStringLiteral("guru");
    s.password = QStringLiteral("rahasia-guru");
    writeConnectionSettings(dir.path(), s);
    FakeMessages shown;
    Connection c(shown, dir.path());
    c.bukakoneksi();
    EXPECT_FALSE(c.isConnected());
    EXPECT_EQ(c.lastFailure(), OpenFailure::CertificateRefused);
    ASSERT_FALSE(shown.shown.empty());
    EXPECT_TRUE(shown.last().text.contains("tidak memakai koneksi terenkripsi"))
        << shown.last().text.toStdString();
}

// A machine posing as the class's server and offering no TLS: the client library would go on
// in the clear, so the login must be refused before it is sent, whether this machine pinned
// the real server's certificate for that address or has no pin yet.
TEST(TlsRequired, aServerOfferingNoTlsReceivesNoLogin) {
    const ConnectionSettings real = testing::testServer();
    if (real.server.isEmpty()) {
        GTEST_SKIP() << "no test server";
    }
    const ServerCertificate realCert = fetchServerCertificate(real.server, real.port.toInt());
    ASSERT_EQ(realCert.outcome, ServerCertificate::Outcome::Fetched) << realCert.why.toStdString();
    ASSERT_TRUE(pinnedHandshakeInPlace());
    for (const bool pinned : {true, false}) {
        SCOPED_TRACE(pinned ? "pinned to the real server" : "no pin yet");
        FakeDatabaseServer rogue("127.0.0.1", FakeDatabaseServer::Offers::NoTls);
        ASSERT_NE(rogue.port(), 0);
        QTemporaryDir dir;
        const QString home = homeFor(dir, rogue.address(), rogue.port());
        if (pinned) {
            ASSERT_TRUE(pinCertificate(home, rogue.address(), rogue.port(), realCert.certificate));
        }
        FakeMessages shown;
        Connection c(shown, home);
        c.bukakoneksi();
        EXPECT_FALSE(c.isConnected());
        EXPECT_EQ(c.lastFailure(), OpenFailure::CertificateRefused);
        EXPECT_GE(rogue.connections(), 1);
        EXPECT_EQ(rogue.loginPackets(), 0) << "the login went out to a server without TLS";
        ASSERT_FALSE(shown.shown.empty());
        EXPECT_TRUE(shown.last().text.contains("tidak memakai koneksi terenkripsi"))
            << shown.last().text.toStdString();
        EXPECT_EQ(pinnedCertificate(home, rogue.address(), rogue.port()).has_value(), pinned);
    }
}

TEST(TlsFirstUse, aServerNotPinnedYetGetsTheLoginThatIsWhyAnnouncementsAreCompared) {
    // The fixture's own check: an unpinned machine trusts the first certificate it sees, so
    // the rogue does receive a login. Announced fingerprints close that door (below).
    FakeDatabaseServer rogue;
    ASSERT_NE(rogue.port(), 0);
    QTemporaryDir dir;
    const QString home = homeFor(dir, rogue.address(), rogue.port());
    FakeMessages shown;
    Connection c(shown, home);
    c.bukakoneksi();
    EXPECT_FALSE(c.isConnected());
    EXPECT_EQ(rogue.loginPackets(), 1);
}

TEST(AnnouncedCertificate, aServerWhoseCertificateIsNotTheAnnouncedOneGetsNoPassword) {
    FakeDatabaseServer rogue;
    ASSERT_NE(rogue.port(), 0);
    const QString rogueFingerprint = shortFingerprint(certificateIn(rogue.certificateFile()));
    const ConnectionSettings real = testing::testServer();
    if (real.server.isEmpty()) {
        GTEST_SKIP() << "no test server";
    }
    const ServerCertificate realCert = fetchServerCertificate(real.server, real.port.toInt());
    ASSERT_EQ(realCert.outcome, ServerCertificate::Outcome::Fetched);
    const QString realFingerprint = shortFingerprint(realCert.certificate);

    QTemporaryDir dir;
    const QString home = homeFor(dir, rogue.address(), rogue.port());
    // A forged entry carrying the teacher's fingerprint but leading to the rogue.
    const QString refused =
        checkAnnouncedCertificate(home, rogue.address(), rogue.port(), realFingerprint);
    EXPECT_TRUE(refused.contains(realFingerprint)) << refused.toStdString();
    EXPECT_TRUE(refused.contains(rogueFingerprint)) << refused.toStdString();
    EXPECT_FALSE(pinnedCertificate(home, rogue.address(), rogue.port()).has_value());
    EXPECT_EQ(rogue.loginPackets(), 0);

    // The real server with its own announced fingerprint passes and is pinned.
    QTemporaryDir realDir;
    const QString realHome = homeFor(realDir, real.server, real.port.toInt());
    EXPECT_EQ(checkAnnouncedCertificate(realHome, real.server, real.port.toInt(), realFingerprint),
              QString());
    ASSERT_TRUE(pinnedCertificate(realHome, real.server, real.port.toInt()).has_value());
    // A pinned server announced with another fingerprint is refused too.
    EXPECT_FALSE(
        checkAnnouncedCertificate(realHome, real.server, real.port.toInt(), rogueFingerprint)
            .isEmpty());
}

}  // namespace
}  // namespace zun::config
