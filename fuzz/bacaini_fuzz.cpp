// The INI reader over any file content: it never fails, a read value stays within the
// receive buffer, and a value written next to the content reads back as written.
// links: zun_config
#include <QFile>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>

#include "config/Ini.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("fuzz.ini"));
    {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        f.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size));
    }
    for (const char* key : {"NAMA DATABASE", "IPserver", "user", "pass"}) {
        for (const char* section : {"Koneksi", "Data"}) {
            const QString v =
                zun::config::bacaini(QString::fromLatin1(section), QString::fromLatin1(key), path);
            if (v.size() > 254)
                __builtin_trap();
        }
    }
    const QString value = QStringLiteral("192.168.1.20");
    if (zun::config::tulisini(QStringLiteral("Koneksi"), QStringLiteral("IPserver"), value, path) &&
        zun::config::bacaini(QStringLiteral("Koneksi"), QStringLiteral("IPserver"), path) !=
            value) {
        __builtin_trap();
    }
    return 0;
}
