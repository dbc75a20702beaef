#include "config/Ini.h"

// Values are UTF-8 bytes both in the file and in QString::toUtf8: no conversion layer.
#define SI_NO_CONVERSION
#define SI_IMPLEMENTATION
#include <SimpleIni.h>

#include <QFile>

namespace zun::config {
namespace {

constexpr qsizetype kReceiveBufferChars = 254;  // 255 minus the terminating NUL

bool load(CSimpleIniA& ini, const QString& path) {
    ini.SetUnicode(true);
    ini.SetSpaces(false);
    const QByteArray native = QFile::encodeName(path);
    return ini.LoadFile(native.constData()) >= 0;
}

}  // namespace

QString bacaini(const QString& section, const QString& key, const QString& path) {
    CSimpleIniA ini;
    if (!load(ini, path)) {
        return QString();
    }
    const QByteArray s = section.toUtf8();
    const QByteArray k = key.toUtf8();
    const char* value = ini.GetValue(s.constData(), k.constData(), "");
    return QString::fromUtf8(value).left(kReceiveBufferChars);
}

bool tulisini(const QString& section, const QString& key, const QString& value,
              const QString& path) {
    CSimpleIniA ini;
    if (QFile::exists(path) && !load(ini, path)) {
        return false;
    }
    ini.SetUnicode(true);
    ini.SetSpaces(false);
    const QByteArray s = section.toUtf8();
    const QByteArray k = key.toUtf8();
    // A value is one line of the file: line breaks inside it would make new keys.
    QString oneLine = value;
    oneLine.replace(QLatin1Char('\r'), QLatin1Char(' '))
        .replace(QLatin1Char('\n'), QLatin1Char(' '));
    const QByteArray v = oneLine.toUtf8();
    if (ini.SetValue(s.constData(), k.constData(), v.constData()) < 0) {
        return false;
    }
    const QByteArray native = QFile::encodeName(path);
    // The program's INI files can hold a database password or a remembered login: readable
    // by their owner only. A new file is created that way before anything is written to it.
    constexpr auto kOwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    if (!QFile::exists(path)) {
        QFile created(path);
        if (!created.open(QIODevice::WriteOnly) || !created.setPermissions(kOwnerOnly)) {
            return false;
        }
    }
    QFile::setPermissions(path, kOwnerOnly);
    return ini.SaveFile(native.constData(), false) >= 0;
}

}  // namespace zun::config
