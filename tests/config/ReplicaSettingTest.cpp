// The "Replika" key of config.ini: where a read replica listens, or none.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "config/ConnectionSettings.h"
#include "config/Ini.h"

namespace zun::config {
namespace {

// With 3306 as the default port, blanks around the text are trimmed, and "host:port", "[v6]:port"
// and "[v6]" are read. A bare IPv6 address is taken whole as the host. Any malformed form gives an
// empty host: an empty host or port, a non-digit or signed port, port 0 or above 65535, a blank
// inside, an unclosed bracket, or text after the bracket.
TEST(ReplicaSetting, addressesAreReadWithThePrimarysPortAsDefaultAndMalformedOnesMeanNone) {
    struct Case {
        const char* text;
        const char* host;  // "" when no replica is named
        int port;
    };
    const Case cases[] = {
        {"", "", 0},
        {"   ", "", 0},
        {"10.0.0.7:3307", "10.0.0.7", 3307},
        {" replika.sekolah ", "replika.sekolah", 3306},
        {"[::1]:3310", "::1", 3310},
        {"[fe80::2]", "fe80::2", 3306},
        {"fe80::2", "fe80::2", 3306},  // a bare IPv6 address carries no port
        {"host:", "", 0},
        {":3307", "", 0},
        {"host:abc", "", 0},
        {"host:0", "", 0},
        {"host:70000", "", 0},
        {"host:+33", "", 0},
        {"two words:3307", "", 0},
        {"[::1", "", 0},
        {"[::1]x", "", 0},
    };
    for (const Case& c : cases) {
        const ReplicaAddress a = parseReplicaAddress(QString::fromUtf8(c.text), 3306);
        EXPECT_EQ(a.host, QString::fromUtf8(c.host)) << c.text;
        // The port is checked only when a host is expected, since an empty result's port is not
        // part of the rule.
        if (*c.host) {
            EXPECT_EQ(a.port, c.port) << c.text;
        }
    }
}

// While the replica is empty and was never set, no Replika key is written. Once set, it is written
// and read back. A later write with an empty replica must not leave the old address readable.
TEST(ReplicaSetting, isReadFromKoneksiAndWrittenOnlyWhenSetOrSetBefore) {
    QTemporaryDir home;
    ConnectionSettings s;
    s.databaseName = "db";
    s.server = "127.0.0.1";
    s.port = "3306";
    writeConnectionSettings(home.path(), s);
    const QString ini = configIniPath(home.path());
    QFile file(ini);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_FALSE(file.readAll().contains("Replika"));
    EXPECT_TRUE(readConnectionSettings(home.path()).replica.isEmpty());

    s.replica = "127.0.0.1:3307";
    writeConnectionSettings(home.path(), s);
    EXPECT_EQ(bacaini("Koneksi", "Replika", ini), "127.0.0.1:3307");
    EXPECT_EQ(readConnectionSettings(home.path()).replica, "127.0.0.1:3307");

    s.replica.clear();  // cleared, not left behind
    writeConnectionSettings(home.path(), s);
    EXPECT_TRUE(readConnectionSettings(home.path()).replica.isEmpty());
}

}  // namespace
}  // namespace zun::config
