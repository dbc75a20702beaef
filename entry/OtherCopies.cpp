/*
 * Scans /proc for processes owned by the current user that run the same resolved executable, and
 * sends each of them SIGTERM. endOtherCopiesOfThisProgram passes in the running program's own
 * executable and pid, so the caller itself is left alone.
 */
#include "entry/OtherCopies.h"

#include <sys/stat.h>
#include <unistd.h>
#include <QDir>
#include <QFileInfo>
#include <csignal>

namespace zun::entry {
namespace {

// The executable of a process, as /proc shows it ("... (deleted)" when it was replaced).
QString executableOf(const QString& pidText) {
    return QFileInfo(QStringLiteral("/proc/%1/exe").arg(pidText)).symLinkTarget();
}

}  // namespace

int endCopiesOf(const QString& exePath, pid_t excludePid) {
    // Resolving symlinks lets the path compare equal to /proc/<pid>/exe link targets. A path that
    // does not exist resolves to empty, and then nothing is signalled.
    const QString target = QFileInfo(exePath).canonicalFilePath();
    if (target.isEmpty()) {
        return 0;
    }
    const uid_t me = getuid();
    int signalled = 0;
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs);
    for (const QString& entry : entries) {
        bool isPid = false;
        const pid_t pid = static_cast<pid_t>(entry.toLong(&isPid));
        // Entries that are not numbers, such as "self", are skipped. So are pid 1 and the excluded
        // pid.
        if (!isPid || pid == excludePid || pid <= 1) {
            continue;
        }
        struct stat info {};
        const QByteArray dir = QStringLiteral("/proc/%1").arg(entry).toLocal8Bit();
        if (stat(dir.constData(), &info) != 0 || info.st_uid != me) {
            continue;
        }
        if (executableOf(entry) != target) {
            continue;
        }
        if (kill(pid, SIGTERM) == 0) {
            ++signalled;
        }
    }
    return signalled;
}

int endOtherCopiesOfThisProgram() {
    return endCopiesOf(QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget(), getpid());
}

}  // namespace zun::entry
