/*
 * Locates the settings file, the package folder and the default model list under a home folder,
 * writes and reads the five DATA keys through the config ini helpers, and writes or reads model
 * list files line by line. Paths are built from home on every call, and nothing is cached between
 * calls.
 */
#include "admin/PackageFiles.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSaveFile>

#include "config/Home.h"
#include "config/Ini.h"

namespace zun::admin {
namespace {

const QString kSection = QStringLiteral("DATA");
const QString kListKey = QStringLiteral("Paket Soal");
const QString kMinutesKey = QStringLiteral("Durasi");
const QString kWrongKey = QStringLiteral("maxsalah");
const QString kBypassKey = QStringLiteral("maxbypass");
const QString kRotationKey = QStringLiteral("timelimit");

}  // namespace

QString settingsFilePath(const QString& home) {
    return config::joinPath(home, QStringLiteral("settingpaket.txt"));
}

QString packageFolder(const QString& home) {
    return config::joinPath(home, QStringLiteral("paket"));
}

QString defaultModelListPath(const QString& home) {
    return config::joinPath(packageFolder(home), QStringLiteral("modelsoal.txt"));
}

QStringList defaultModelCodes() {
    return {QStringLiteral("T-B-S#0#20#1"), QStringLiteral("T-B-S#1#20#2"),
            QStringLiteral("K-B-S#0#10#1"), QStringLiteral("K-B-S#1#10#2"),
            QStringLiteral("M-B-S#0#10#1"), QStringLiteral("M-B-S#1#10#2"),
            QStringLiteral("T-B-M#0#10#2"), QStringLiteral("T-B-M#1#10#1")};
}

bool writeDefaultModelList(const QString& home) {
    // mkpath also succeeds when the folder is already there.
    if (!QDir().mkpath(packageFolder(home))) {
        return false;
    }
    // With QSaveFile an earlier list is replaced only when commit succeeds; a failed write makes
    // commit return false.
    QSaveFile file(defaultModelListPath(home));
    if (!file.open(QIODevice::WriteOnly)) {
        return false;
    }
    for (const QString& code : defaultModelCodes()) {
        file.write(code.toUtf8() + "\r\n");
    }
    return file.commit();
}

bool writePackageSettings(const QString& path, const PackageSettings& s) {
    // The && chain stops at the first key that fails, so the keys after it are not written while
    // the ones before it stay written.
    return config::tulisini(kSection, kListKey, s.listPath, path) &&
           config::tulisini(kSection, kMinutesKey, s.minutes, path) &&
           config::tulisini(kSection, kWrongKey, s.maxWrong, path) &&
           config::tulisini(kSection, kBypassKey, s.maxBypass, path) &&
           config::tulisini(kSection, kRotationKey, s.rotationMinutes, path);
}

PackageSettings readPackageSettings(const QString& path) {
    // The five reads follow the field order of PackageSettings, as the brace initialisation
    // requires.
    return {config::bacaini(kSection, kListKey, path), config::bacaini(kSection, kMinutesKey, path),
            config::bacaini(kSection, kWrongKey, path), config::bacaini(kSection, kBypassKey, path),
            config::bacaini(kSection, kRotationKey, path)};
}

std::optional<QStringList> readModelList(const QString& path) {
    QFile file(path);
    // An empty path gives nullopt without any attempt to open a file.
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly)) {
        return std::nullopt;
    }
    QStringList codes;
    while (!file.atEnd()) {
        QByteArray line = file.readLine();
        // Stripping every trailing CR and LF handles both line ends; a line holding only breaks
        // becomes empty and is skipped, while spaces are kept.
        while (line.endsWith('\n') || line.endsWith('\r')) {
            line.chop(1);
        }
        if (!line.isEmpty()) {
            codes << QString::fromUtf8(line);
        }
    }
    return codes;
}

}  // namespace zun::admin
