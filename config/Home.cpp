/*
 * Finds the program's home folder from ZUN_HOME or the per-user data location, creating it, and
 * joins paths under it.
 */
#include "config/Home.h"

#include <QDir>
#include <QStandardPaths>

namespace zun::config {

QString homeFolder() {
    QString folder = qEnvironmentVariable("ZUN_HOME");
    if (folder.isEmpty()) {
        folder = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
                 QStringLiteral("/zun");
    }
    QDir().mkpath(folder);
    return QDir(folder).absolutePath();
}

QString joinPath(const QString& folder, const QString& name) {
    // cleanPath collapses doubled separators and "." parts, so "a/" and "b" give "a/b".
    return QDir::cleanPath(folder + QLatin1Char('/') + name);
}

}  // namespace zun::config
