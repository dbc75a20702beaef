/*
 * Asks two yes/no questions, then runs the zunctl program from this program's own folder as
 * "server setup --yes". It adds "--lan" when the second answer is yes and shows what the program
 * printed as the result.
 */
#include "ui/ClassServerSetup.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QProcess>

#include "config/ConnectionSettings.h"

namespace zun::ui {

bool offerClassServerSetup(Messages& messages) {
    const QString title = QString::fromLatin1(config::kSetUpClassServer);
    if (!messages.askYesNo(QStringLiteral("Jadikan komputer ini server kelas? Database lomba, "
                                          "akun guru (kata kunci dibuat acak, disimpan hanya di "
                                          "config.ini komputer ini) dan akun peserta disiapkan; "
                                          "data yang sudah ada tetap tersimpan."),
                           title, MessageIcon::Question)) {
        // Declining the first question stops before anything runs.
        return false;
    }
    const bool lan = messages.askYesNo(
        QStringLiteral("Buka server untuk komputer peserta di jaringan (lomba berkelompok)?"),
        title, MessageIcon::Question);
    QStringList args{QStringLiteral("server"), QStringLiteral("setup"), QStringLiteral("--yes")};
    if (lan) {
        args << QStringLiteral("--lan");
    }
    QProcess p;
    // Merged channels so the shown message holds both the normal and the error output in one text.
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.setStandardInputFile(QProcess::nullDevice());  // no terminal: root is asked through polkit
    QApplication::setOverrideCursor(Qt::WaitCursor);
    p.start(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("zunctl")), args);
    // Blocks the interface for up to ten minutes under a wait cursor; a program still running
    // after that counts as a failure.
    const bool finished = p.waitForFinished(10 * 60 * 1000);
    QApplication::restoreOverrideCursor();
    const QString said = QString::fromUtf8(p.readAll()).trimmed();
    // Success needs a finish in time, a normal exit and exit code 0. On failure the program's
    // output is shown, or Qt's error text when it printed nothing, for example when it could not
    // be started.
    const bool ok = finished && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    messages.show(ok ? said
                     : QStringLiteral("Komputer ini belum menjadi server kelas:\n") +
                           (said.isEmpty() ? p.errorString() : said),
                  title, ok ? MessageIcon::Information : MessageIcon::Critical);
    return ok;
}

}  // namespace zun::ui
