/*
 * Reads the "Web" section of config.ini into WebSettings, keeping the defaults for missing or
 * out-of-range numbers, and builds the address pupils type from those settings and the machine's
 * LAN addresses.
 */
#include "config/WebSettings.h"

#include "config/ConnectionSettings.h"
#include "config/Ini.h"

namespace zun::config {

WebSettings readWebSettings(const QString& home) {
    const QString path = config::configIniPath(home);
    const QString section = QStringLiteral("Web");
    // Every value is trimmed, so a key holding only blanks reads as empty.
    const auto read = [&](const char* key) {
        return config::bacaini(section, QString::fromLatin1(key), path).trimmed();
    };
    WebSettings s;
    bool ok = false;
    const int port = read("Port").toInt(&ok);
    // "0", "70000" and "abc" all leave the port at 8080.
    if (ok && port > 0 && port <= 65535) {
        s.port = static_cast<uint16_t>(port);
    }
    s.address = read("Alamat");
    s.certificateFile = read("Sertifikat");
    s.keyFile = read("Kunci");
    s.publicAddress = read("Alamat Siswa");
    // An empty value, "0" or "-5" gives the fallback, and "20" gives 20.
    const auto positive = [&](const char* key, int fallback) {
        bool number = false;
        const int value = read(key).toInt(&number);
        return number && value > 0 ? value : fallback;
    };
    s.maxConnectionsPerAddress =
        positive("Maks Sambungan per Alamat", WebSettings::kDefaultMaxConnectionsPerAddress);
    s.maxConnections = positive("Maks Sambungan", WebSettings::kDefaultMaxConnections);
    return s;
}

}  // namespace zun::config

namespace zun::config {

QString joinAddress(const WebSettings& s, const QStringList& lanAddresses, quint16 port) {
    // Wildcard listen addresses cannot be typed by a pupil, so they fall through to a LAN address.
    const bool anyAddress = s.address.isEmpty() || s.address == QStringLiteral("0.0.0.0") ||
                            s.address == QStringLiteral("::");
    const QString host = !s.publicAddress.isEmpty() ? s.publicAddress
                         : !anyAddress              ? s.address
                         : !lanAddresses.isEmpty()  ? lanAddresses.first()
                                                    : QStringLiteral("127.0.0.1");
    return QStringLiteral("%1://%2:%3/")
        .arg(s.https() ? QStringLiteral("https") : QStringLiteral("http"), host)
        .arg(port != 0 ? port : s.port);
}

}  // namespace zun::config
