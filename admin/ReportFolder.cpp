/*
 * Chooses and creates the folder for report files, and builds report file names that stay within
 * one folder. reportFolder tries the preferred path, then the fallback. reportFilePath joins a
 * folder with reportFileName's result.
 */
#include "admin/ReportFolder.h"

#include <QDir>
#include <QFileInfo>

namespace zun::admin {

void MkPath(const QString& path) {
    if (!path.isEmpty()) {
        // mkpath's result is ignored. DirExists decides afterwards.
        QDir().mkpath(path);
    }
}

bool DirExists(const QString& path) {
    return !path.isEmpty() && QFileInfo(path).isDir();
}

QString reportFolder(const QString& preferred, const QString& fallback) {
    MkPath(preferred);
    // An empty preferred path fails here and goes straight to the fallback.
    if (DirExists(preferred)) {
        return QDir::cleanPath(preferred);
    }
    MkPath(fallback);
    return QDir::cleanPath(fallback);
}

QString reportFileName(const QString& raceCode, const QString& name) {
    QString stem = raceCode + QLatin1Char('-') + name;
    for (QChar& c : stem) {
        const char16_t u = c.unicode();
        // Below 32 and 127 are the control characters, NUL included. Both separators are replaced
        // so the name stays a single path component.
        if (u < 32 || u == 127 || c == QLatin1Char('/') || c == QLatin1Char('\\')) {
            c = QLatin1Char('_');
        }
    }
    // A leading dot would hide the file; file names are at most 255 bytes.
    if (stem.startsWith(QLatin1Char('.'))) {
        stem[0] = QLatin1Char('_');
    }
    // The limit counts UTF-8 bytes. 240 leaves room for ".txt" under 255.
    while (stem.toUtf8().size() > 240) {
        stem.chop(1);
    }
    return stem + QStringLiteral(".txt");
}

QString reportFilePath(const QString& folder, const QString& raceCode, const QString& name) {
    return QDir(folder).filePath(reportFileName(raceCode, name));
}

}  // namespace zun::admin
