// The race web service's settings and the address pupils type to reach it.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "config/ConnectionSettings.h"
#include "config/WebSettings.h"

namespace zun::config {
namespace {

// Writes the given ini text to the config file of a fresh temporary home and reads the web
// settings back; the home is removed only after readWebSettings has returned.
WebSettings settingsFrom(const QByteArray& ini) {
    QTemporaryDir home;
    QFile f(configIniPath(home.path()));
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(ini);
    f.close();
    return readWebSettings(home.path());
}

TEST(WebSettings, missingKeysAndBadPortsReadAsTheDefaults) {
    const WebSettings none = settingsFrom("[Koneksi]\nPort=3306\n");
    EXPECT_EQ(none.port, WebSettings::kDefaultPort);  // the database's port is another key
    EXPECT_TRUE(none.address.isEmpty());
    EXPECT_FALSE(none.https());
    // Zero, 65536, a negative number, a non-number and an empty value each fall back to the
    // default port.
    for (const char* bad : {"0", "65536", "-1", "delapan", ""}) {
        EXPECT_EQ(settingsFrom(QByteArray("[Web]\nPort=") + bad + "\n").port,
                  WebSettings::kDefaultPort)
            << bad;
    }
    const WebSettings set = settingsFrom(
        "[Web]\nPort=9090\nAlamat=10.0.0.5\nSertifikat=/etc/zun/web.pem\nKunci=/etc/zun/web.key\n");
    EXPECT_EQ(set.port, 9090);
    EXPECT_EQ(set.address, QStringLiteral("10.0.0.5"));
    EXPECT_TRUE(set.https());
    // A certificate without its key is no HTTPS.
    EXPECT_FALSE(settingsFrom("[Web]\nSertifikat=/etc/zun/web.pem\n").https());
}

TEST(WebSettings, theJoinAddressIsWhatPupilsCanReach) {
    WebSettings plain;
    const QStringList lan{QStringLiteral("192.168.1.10"), QStringLiteral("10.0.0.2")};
    EXPECT_EQ(joinAddress(plain, lan), QStringLiteral("http://192.168.1.10:8080/"));
    EXPECT_EQ(joinAddress(plain, {}), QStringLiteral("http://127.0.0.1:8080/"));
    // The third argument overrides the port.
    EXPECT_EQ(joinAddress(plain, lan, 18080), QStringLiteral("http://192.168.1.10:18080/"));
    WebSettings bound = plain;
    bound.address = QStringLiteral("10.0.0.2");
    EXPECT_EQ(joinAddress(bound, lan), QStringLiteral("http://10.0.0.2:8080/"));
    bound.address = QStringLiteral("0.0.0.0");
    EXPECT_EQ(joinAddress(bound, lan), QStringLiteral("http://192.168.1.10:8080/"));
    WebSettings told = plain;
    told.publicAddress = QStringLiteral("kelas5a.sekolah.lan");
    told.certificateFile = QStringLiteral("c.pem");
    told.keyFile = QStringLiteral("k.pem");
    // The public address replaces any LAN address, and a certificate plus a key switch the scheme
    // to https while the port stays 8080.
    EXPECT_EQ(joinAddress(told, lan), QStringLiteral("https://kelas5a.sekolah.lan:8080/"));
}

}  // namespace
}  // namespace zun::config
