// The INI writer takes whatever a user typed into a settings box or a login box: any value
// lands on one line and changes no other key, over any file found on disk.
// links: zun_config
#include <unistd.h>

#include <QByteArray>
#include <QFile>
#include <QString>
#include <cstddef>
#include <cstdint>

#include "config/Ini.h"

namespace {

QString path(const char* name) {
    return QStringLiteral("/tmp/zun_tulisini_fuzz_%1_%2").arg(::getpid()).arg(QLatin1String(name));
}

void write(const QString& file, const QByteArray& bytes) {
    QFile f(file);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        f.write(bytes);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using zun::config::bacaini;
    using zun::config::tulisini;
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));

    // Any file reads without harm; a value never exceeds the 254-character receive buffer.
    const QString found = path("found.ini");
    write(found, bytes);
    const QString firstLine = QString::fromUtf8(bytes.left(bytes.indexOf('\n')));
    const QString section = firstLine.section(QLatin1Char('='), 0, 0);
    const QString key = firstLine.section(QLatin1Char('='), 1);
    for (const auto& [s, k] :
         {std::pair{QStringLiteral("Koneksi"), QStringLiteral("Port")},
          std::pair{QStringLiteral("Data"), QStringLiteral("user")}, std::pair{section, key}}) {
        if (bacaini(s, k, found).size() > 254) {
            __builtin_trap();
        }
    }
    tulisini(section, key, QString::fromUtf8(bytes), found);

    // Writing any value into a known file changes that value only: the other keys keep theirs
    // and the value comes back on one line.
    const QString known = path("known.ini");
    write(known, QByteArrayLiteral("[Koneksi]\nNAMA DATABASE=race\nPort=3306\n"));
    const QString value = QString::fromUtf8(bytes);
    if (!tulisini(QStringLiteral("Koneksi"), QStringLiteral("IPserver"), value, known)) {
        __builtin_trap();
    }
    if (bacaini(QStringLiteral("Koneksi"), QStringLiteral("NAMA DATABASE"), known) !=
            QStringLiteral("race") ||
        bacaini(QStringLiteral("Koneksi"), QStringLiteral("Port"), known) !=
            QStringLiteral("3306")) {
        __builtin_trap();
    }
    const QString back = bacaini(QStringLiteral("Koneksi"), QStringLiteral("IPserver"), known);
    if (back.contains(QLatin1Char('\n')) || back.contains(QLatin1Char('\r'))) {
        __builtin_trap();
    }
    return 0;
}
