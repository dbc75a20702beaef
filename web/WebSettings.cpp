/*
 * Reads the Web section of the config file into WebSettings, trimming each value. The default port
 * stays unless Port parses as a number from 1 to 65535.
 */
#include "web/WebSettings.h"

#include "config/ConnectionSettings.h"
#include "config/Ini.h"

namespace zun::web {

WebSettings readWebSettings(const QString& home) {
    const QString path = config::configIniPath(home);
    const QString section = QStringLiteral("Web");
    const auto read = [&](const char* key) {
        return config::bacaini(section, QString::fromLatin1(key), path).trimmed();
    };
    WebSettings s;
    bool ok = false;
    const int port = read("Port").toInt(&ok);
    // For example, "70000" or "abc" leaves 8080.
    if (ok && port > 0 && port <= 65535) {
        s.port = static_cast<uint16_t>(port);
    }
    s.address = read("Alamat");
    s.certificateFile = read("Sertifikat");
    s.keyFile = read("Kunci");
    s.publicAddress = read("Alamat Siswa");
    return s;
}

}  // namespace zun::web
