// Results, reports and history.
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QPointer>
#include <QSaveFile>

#include "admin/AdminLogic.h"
#include "admin/ReportFolder.h"
#include "admin/ReportText.h"

namespace zun::admin {

// Refreshes the results grid by reading the board for racePrefix(). When busy_ already holds
// "results", the name this read is sent under, the call only sets resultsAgain_, so calls made
// during a read collapse into one more read.
void AdminLogic::tampilkanhasil() {
    if (busy_.contains(QStringLiteral("results"))) {
        // The refresh on its way may have read before a change of this screen: read once
        // more when it is back.
        resultsAgain_ = true;
        return;
    }
    // Cleared before sending, so only a call that arrives while this read is out can ask for
    // another one.
    resultsAgain_ = false;
    // Only the server role reads the session row with the board and applies its snapshot before
    // the rows.
    const bool server = deps_.app.role == Role::Server;
    // The teacher's role judges the grid against the running session's row.
    request(QStringLiteral("results"), store::readResultsBoard(racePrefix(), server),
            [this, server](const store::Answer<store::ResultsBoard>& a) {
                // Not read: the grid keeps the last rows; the next refresh tries again.
                if (a.outcome.done()) {
                    if (server) {
                        applySnapshot(snapshotOf(a.value.session));
                    }
                    // On failure setRows is skipped, so the grid keeps the last rows it had.
                    results_.setRows(a.value.rows);
                }
                // Runs whether or not the read succeeded, so a change asked for during a failed
                // read is still read again.
                if (resultsAgain_) {
                    tampilkanhasil();
                }
            });
}

// Handles a pick in the results grid. Rows outside the grid are ignored. Otherwise the row is
// remembered in s_, and s_.deleteChosenRow chooses between printing its report and deleting it.
void AdminLogic::chooseRow(int row) {
    if (row < 0 || row >= results_.rows().size()) {
        return;
    }
    const store::ResultRow& r = results_.rows().at(row);
    s_.chosenRaceCode = r.raceCode;
    s_.chosenName = r.name;
    s_.chosenParticipantId = r.participantId;
    // With deleting off, the pick prints at once: the report path comes from the preferred folder
    // or its fallback, and the race code and name of the row.
    if (!s_.deleteChosenRow) {
        const QString folder =
            reportFolder(deps_.preferredReportFolder, deps_.fallbackReportFolder);
        s_.reportPath = reportFilePath(folder, r.raceCode, r.name);
        cetaklaporan(s_.chosenRaceCode, s_.chosenName, s_.reportPath, s_.chosenParticipantId);
        emit stateChanged();
        return;
    }
    // The "delete" entry is taken here and dropped in the refreshRunningRace callback, so a second
    // pick made during the refresh is ignored.
    if (busy_.contains(QStringLiteral("delete"))) {
        return;  // a deletion is on its way
    }
    busy_.insert(QStringLiteral("delete"));
    // Code and participant are captured by value because r points into results_, whose rows a
    // refresh may replace before this callback runs.
    refreshRunningRace([this, code = r.raceCode, participant = r.participantId] {
        busy_.remove(QStringLiteral("delete"));
        // Checked only after refreshRunningRace, so the decision uses the race running now and not
        // the one known when the row was picked.
        if (!deleteRowAllowed(code, runningRace())) {
            // Its pupils are still racing: their records must stay.
            deps_.messages.show(QStringLiteral("Lomba Ini Sedang Berlangsung, Datanya Tidak "
                                               "Dapat Dihapus"),
                                QStringLiteral("Informasi"), MessageIcon::Exclamation);
            emit stateChanged();
            return;
        }
        if (!deps_.messages.askYesNo(QStringLiteral("Apakah Kamu Ingin Menghapus"),
                                     QStringLiteral("Tanya"), MessageIcon::Question)) {
            deps_.messages.show(QStringLiteral("Kamu Membatalkan Proses Penghapusan"),
                                QStringLiteral("Tanya"), MessageIcon::Information);
            // A cancel changes no state, so no stateChanged is emitted.
            return;
        }
        deleteThen(QStringLiteral("delete"), store::deleteRaceResult(code, participant),
                   QStringLiteral("Proses Penghapusan Berhasil"), QStringLiteral("Informasi"));
    });
}

// Sends a removal and handles its answer. A failure goes to stepFailed and ends there. On success,
// a non-empty doneText is shown, then the grid is re-read and freshRaceCode runs. An empty
// doneText, as hapus passes, finishes with none of these.
void AdminLogic::deleteThen(const QString& command, store::Operation<store::Done> remove,
                            const QString& doneText, const QString& doneTitle) {
    request(command, std::move(remove),
            [this, doneText, doneTitle](const store::Answer<store::Done>& a) {
                if (!a.outcome.done()) {
                    stepFailed(QStringLiteral("Penghapusan Gagal, Tidak Ada Data yang Dihapus."),
                               a.outcome);
                    return;
                }
                if (!doneText.isEmpty()) {
                    deps_.messages.show(doneText, doneTitle, MessageIcon::Information);
                    tampilkanhasil();
                    freshRaceCode();
                }
            });
}

// Reads the answers stored under the name and race code, then hands them to writeReport with
// participantId. If the read fails, stepFailed reports it and no file is written.
void AdminLogic::cetaklaporan(const QString& raceCode, const QString& name, const QString& path,
                              const QString& participantId) {
    request(QStringLiteral("report"), store::readReportAnswers(name, raceCode),
            [this, path, participantId](const store::Answer<QList<store::AnswerRow>>& a) {
                if (!a.outcome.done()) {
                    stepFailed(QStringLiteral("Laporan Tidak Dapat Dibuat."), a.outcome);
                    return;
                }
                writeReport(a.value, path, participantId);
            });
}

// Rows come by value, so the filter below changes only this copy. An empty participantId keeps
// every row read for the name.
bool AdminLogic::writeReport(QList<store::AnswerRow> rows, const QString& path,
                             const QString& participantId) {
    // Two participants of one race may share a name: keep the chosen participant's answers.
    if (!participantId.isEmpty()) {
        rows.removeIf([&](const store::AnswerRow& a) {
            return a.participantId.compare(participantId, Qt::CaseInsensitive) != 0;
        });
    }
    // Returns false with nothing written when the filter or the read left no answers.
    if (rows.isEmpty()) {
        deps_.messages.show(QStringLiteral("Tidak Bisa Dicetak Karena Tidak Ada Nilai"), QString(),
                            MessageIcon::Critical);
        return false;
    }
    s_.reportLines.clear();
    // Lines are numbered from 1: the third answer gets reportAnswerLine(3, rows[2]).
    for (int i = 0; i < rows.size(); ++i) {
        s_.reportLines << reportAnswerLine(i + 1, rows[i]);
    }
    // QSaveFile writes to a temporary file and replaces path only on commit, so a failed open,
    // write or commit leaves any earlier report at path untouched.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(reportText(rows, deps_.clock.now(), QLocale::system())) < 0 || !file.commit()) {
        deps_.messages.show(
            QStringLiteral("Laporan Tidak Dapat Ditulis: ") + QDir::toNativeSeparators(path),
            QStringLiteral("Error"), MessageIcon::Exclamation);
        return false;
    }
    // Preview runs only after a successful commit, so tpreview finds a finished file.
    tpreview(path);
    return true;
}

// Opens a written report for viewing. Nothing happens without an openUrl dependency. A path that
// does not exist is reported with its native separators.
void AdminLogic::tpreview(const QString& path) {
    if (!deps_.openUrl) {
        return;
    }
    const QString where = QDir::toNativeSeparators(path);
    if (!QFileInfo::exists(path)) {
        deps_.messages.show(QStringLiteral("File not found\n") + where, QStringLiteral("Error"),
                            MessageIcon::Exclamation);
        return;
    }
    // Built once because both the success branch and the fallback question open the same folder.
    const QUrl folder = QUrl::fromLocalFile(QFileInfo(path).absolutePath());
    if (deps_.openUrl(QUrl::fromLocalFile(path))) {
        // Show the report's folder as well, as the file manager would with the file selected.
        deps_.openUrl(folder);
        return;
    }
    // No program opens text files here: say where the report is and offer its folder.
    if (!deps_.messages.askYesNo(QStringLiteral("Laporan Tersimpan di ") + where +
                                     QStringLiteral("\rTidak Ada Program untuk Membukanya di "
                                                    "Komputer Ini.\rBuka Folder Laporan?"),
                                 QStringLiteral("Laporan"), MessageIcon::Question)) {
        return;
    }
    // Reached only after the user agrees; a failure here still tells where the report lies.
    if (!deps_.openUrl(folder)) {
        deps_.messages.show(QStringLiteral("Folder Laporan Tidak Dapat Dibuka.\rLaporan "
                                           "Tersimpan di ") +
                                where,
                            QStringLiteral("Laporan"), MessageIcon::Exclamation);
    }
}

// Deletes one participant's result through deleteThen with empty texts. On success it shows no
// message, re-reads nothing and makes no fresh race code; a failure is still shown through
// stepFailed.
void AdminLogic::hapus(const QString& raceCode, const QString& participantId) {
    deleteThen(QStringLiteral("hapus"), store::deleteRaceResult(raceCode, participantId), QString(),
               QString());
}

// Deletes the whole history under racePrefix(). It is refused while the button is disabled, which
// setWatchingGroup does while a group race is watched, and while an earlier request is still
// waiting for its refresh.
void AdminLogic::deleteAllRows() {
    if (!s_.deleteAllButtonEnabled) {
        return;
    }
    if (busy_.contains(QStringLiteral("deleteAll"))) {
        return;  // the deletion asked before is on its way
    }
    busy_.insert(QStringLiteral("deleteAll"));
    refreshRunningRace([this] {
        busy_.remove(QStringLiteral("deleteAll"));
        // deleteAllEnabled is judged after refreshRunningRace, so a group race that started since
        // the screen last looked blocks the deletion.
        if (!deleteAllEnabled()) {
            deps_.messages.show(QStringLiteral("Lomba Kelompok Sedang Berlangsung, Histori "
                                               "Tidak Dapat Dihapus"),
                                QStringLiteral("Informasi"), MessageIcon::Exclamation);
            emit stateChanged();
            return;
        }
        if (!deps_.messages.askYesNo(
                QStringLiteral("Apakah Anda Ingin Menghapus Semua Data dalam Histori?"),
                QStringLiteral(""), MessageIcon::Question)) {
            deps_.messages.show(QStringLiteral("Penghapusan Data Dibatalkan"), QStringLiteral(""),
                                MessageIcon::Exclamation);
            return;
        }
        // Only races under the current prefix go, so a single role's "R" history and a group
        // role's "G" history are deleted apart.
        deleteThen(QStringLiteral("deleteAll"), store::deleteRaceHistory(racePrefix()),
                   QStringLiteral("Hapus Data Berhasil"), QStringLiteral(""));
    });
}

// Picks the same folder as chooseRow's reports, so the folder offered is the one a report would be
// written to.
void AdminLogic::showReportFolder() {
    const QString folder = reportFolder(deps_.preferredReportFolder, deps_.fallbackReportFolder);
    const QString where = QDir::toNativeSeparators(folder);
    if (!deps_.messages.askYesNo(QStringLiteral("Laporan Tersimpan di ") + where +
                                     QStringLiteral("\rBuka Folder Laporan?"),
                                 QStringLiteral("Laporan"), MessageIcon::Question)) {
        return;
    }
    // A missing openUrl dependency is reported the same way as a failed open.
    if (!deps_.openUrl || !deps_.openUrl(QUrl::fromLocalFile(folder))) {
        deps_.messages.show(QStringLiteral("Folder Laporan Tidak Dapat Dibuka.\rLaporan "
                                           "Tersimpan di ") +
                                where,
                            QStringLiteral("Laporan"), MessageIcon::Exclamation);
    }
}

// Writes the rows the grid holds now, without re-reading them. The file is committed through
// QSaveFile, so a failed export leaves any earlier file at path as it was.
bool AdminLogic::exportCsv(const QString& path, const CsvDialect& dialect) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(resultsCsv(results_.rows(), dialect)) < 0 ||
        !file.commit()) {
        deps_.messages.show(
            QStringLiteral("File CSV Tidak Dapat Ditulis: ") + QDir::toNativeSeparators(path),
            QStringLiteral("Error"), MessageIcon::Exclamation);
        return false;
    }
    deps_.messages.show(
        QStringLiteral("Hasil Lomba Tersimpan di ") + QDir::toNativeSeparators(path),
        QStringLiteral("Informasi"), MessageIcon::Information);
    return true;
}

// The one prefix the board read and the history deletion both use: "R" when isSingleRole(),
// otherwise "G".
QString AdminLogic::racePrefix() const {
    return isSingleRole() ? QStringLiteral("R") : QStringLiteral("G");
}

// Lets a participant from the grid rejoin. An out-of-range row or a missing rejoin dependency does
// nothing.
void AdminLogic::allowRejoin(int row) {
    if (row < 0 || row >= results_.rows().size() || !deps_.rejoin) {
        return;
    }
    // A copy, not a reference: the grid may be refreshed before rejoin is done with the row.
    const store::ResultRow r = results_.rows().at(row);
    // The answer may come after the screen closed.
    deps_.rejoin(r.raceCode, r.participantId, [self = QPointer<AdminLogic>(this)] {
        // The QPointer turns null if the AdminLogic is destroyed first, so the callback then skips
        // the refresh.
        if (self) {
            self->tampilkanhasil();
        }
    });
}

}  // namespace zun::admin
