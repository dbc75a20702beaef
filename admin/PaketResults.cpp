// Results, reports and history.
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QSaveFile>

#include "admin/PaketLogic.h"
#include "admin/ReportFolder.h"
#include "admin/ReportText.h"
#include "store/ResultsStore.h"
#include "store/Sql.h"

namespace zun::admin {

// The running race is reread first, so the grid and the controls that depend on it reflect the
// same moment; rows are those of prefix "R" for the single role, "G" otherwise.
void PaketLogic::tampilkanhasil() {
    refreshRunningRace();
    try {
        results_.setRows(
            store::listResults(db(), isSingleRole() ? QStringLiteral("R") : QStringLiteral("G")));
    } catch (const store::DbError&) {
        // The grid keeps the last rows; the next refresh tries again.
    }
}

void PaketLogic::chooseRow(int row) {
    // A row outside the grid is ignored without any message.
    if (row < 0 || row >= results_.rows().size()) {
        return;
    }
    const store::ResultRow& r = results_.rows().at(row);
    s_.chosenRaceCode = r.raceCode;
    s_.chosenName = r.name;
    s_.chosenParticipantId = r.participantId;
    // With Check2 false a click prints the row's report; with it true the click goes on to delete
    // the row's race records.
    if (!s_.Check2) {
        const QString folder =
            reportFolder(deps_.preferredReportFolder, deps_.fallbackReportFolder);
        // reportPath stays in s_, so the path last printed remains known after the call.
        s_.reportPath = reportFilePath(folder, r.raceCode, r.name);
        cetaklaporan(s_.chosenRaceCode, s_.chosenName, s_.reportPath, s_.chosenParticipantId);
        emit stateChanged();
        return;
    }
    // Rereading just before the check means a race started elsewhere since the last refresh still
    // blocks the deletion.
    refreshRunningRace();
    if (!deleteRowAllowed(r.raceCode, runningRace())) {
        // Its pupils are still racing: their records must stay.
        deps_.messages.show(QStringLiteral("Lomba Ini Sedang Berlangsung, Datanya Tidak Dapat "
                                           "Dihapus"),
                            QStringLiteral("Informasi"), MessageIcon::Exclamation);
        emit stateChanged();
        return;
    }
    if (!deps_.messages.askYesNo(QStringLiteral("Apakah Kamu Ingin Menghapus"),
                                 QStringLiteral("Tanya"), MessageIcon::Question)) {
        deps_.messages.show(QStringLiteral("Kamu Membatalkan Proses Penghapusan"),
                            QStringLiteral("Tanya"), MessageIcon::Information);
        return;
    }
    // The chosen code and participant are copied before deleting, since tampilkanhasil and
    // freshRaceCode run afterwards.
    const QString code = s_.chosenRaceCode;
    const QString participant = s_.chosenParticipantId;
    try {
        store::deleteRace(db(), code, participant);
    } catch (const store::DbError&) {
        databaseFailure(QStringLiteral("Penghapusan Gagal, Tidak Ada Data yang Dihapus."));
        return;
    }
    deps_.messages.show(QStringLiteral("Proses Penghapusan Berhasil"), QStringLiteral("Informasi"),
                        MessageIcon::Information);
    // The grid is reread so the deleted row disappears; freshRaceCode runs only after the rows
    // have changed.
    tampilkanhasil();
    freshRaceCode();
}

bool PaketLogic::cetaklaporan(const QString& raceCode, const QString& name, const QString& path,
                              const QString& participantId) {
    QList<store::AnswerRow> rows;
    try {
        // Answers are looked up by name and race code; the participant filter below narrows them
        // further.
        rows = store::reportAnswers(db(), name, raceCode);
    } catch (const store::DbError&) {
        databaseFailure(QStringLiteral("Laporan Tidak Dapat Dibuat."));
        return false;
    }
    // Two participants of one race may share a name: keep the chosen participant's answers.
    if (!participantId.isEmpty()) {
        // The comparison ignores case; an empty participantId keeps every row.
        rows.removeIf([&](const store::AnswerRow& a) {
            return a.participantId.compare(participantId, Qt::CaseInsensitive) != 0;
        });
    }
    // Also reached when the filter removed every row; no file is written and no preview opens.
    if (rows.isEmpty()) {
        deps_.messages.show(QStringLiteral("Tidak Bisa Dicetak Karena Tidak Ada Nilai"), QString(),
                            MessageIcon::Critical);
        return false;
    }
    // List2 is rebuilt from scratch and numbered from 1 in the order the rows came back.
    s_.List2.clear();
    for (int i = 0; i < rows.size(); ++i) {
        s_.List2 << reportAnswerLine(i + 1, rows[i]);
    }
    // The report replaces the file at path only on commit, and the preview runs only after a
    // successful write.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(reportText(rows, deps_.clock.now(), QLocale::system())) < 0 || !file.commit()) {
        deps_.messages.show(
            QStringLiteral("Laporan Tidak Dapat Ditulis: ") + QDir::toNativeSeparators(path),
            QStringLiteral("Error"), MessageIcon::Exclamation);
        return false;
    }
    tpreview(path);
    return true;
}

void PaketLogic::tpreview(const QString& path) {
    if (!deps_.openUrl) {
        return;
    }
    // The folder is opened whatever happened with the file, and the result of opening it is not
    // checked.
    const bool opened = deps_.openUrl(QUrl::fromLocalFile(path));
    // Show the report's folder as well, as the file manager would with the file selected.
    deps_.openUrl(QUrl::fromLocalFile(QFileInfo(path).absolutePath()));
    if (!opened) {
        // Say where the report is, so it can still be opened by hand.
        const QString where = QDir::toNativeSeparators(path);
        // QFileInfo::exists tells a written file that no program opened apart from a file that is
        // not there.
        const QString text =
            QFileInfo::exists(path)
                ? QStringLiteral("No associated application\nLaporan tersimpan di ") + where
                : QStringLiteral("File not found\n") + where;
        deps_.messages.show(text, QStringLiteral("Error"), MessageIcon::Exclamation);
    }
}

// Deletes without asking, without a success message and without rereading the grid; only a failure
// is reported.
void PaketLogic::hapus(const QString& raceCode, const QString& participantId) {
    try {
        store::deleteRace(db(), raceCode, participantId);
    } catch (const store::DbError&) {
        databaseFailure(QStringLiteral("Penghapusan Gagal, Tidak Ada Data yang Dihapus."));
    }
}

void PaketLogic::cmdHAPUS() {
    // A disabled button does nothing, and no message is shown.
    if (!s_.cmdHAPUSEnabled) {
        return;
    }
    // deleteAllEnabled checks against runningRace, so the fresh reading must come first.
    refreshRunningRace();
    if (!deleteAllEnabled()) {
        deps_.messages.show(QStringLiteral("Lomba Kelompok Sedang Berlangsung, Histori Tidak "
                                           "Dapat Dihapus"),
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
    try {
        // Only the history of this screen's prefix is deleted.
        store::deleteHistory(db(), isSingleRole() ? QStringLiteral("R") : QStringLiteral("G"));
    } catch (const store::DbError&) {
        databaseFailure(QStringLiteral("Penghapusan Gagal, Tidak Ada Data yang Dihapus."));
        return;
    }
    deps_.messages.show(QStringLiteral("Hapus Data Berhasil"), QStringLiteral(""),
                        MessageIcon::Information);
    tampilkanhasil();
    freshRaceCode();
}

void PaketLogic::label12() {
    // QFileInfo::isFile is false for a folder and for a missing path, so only an existing plain
    // file gives the first word.
    deps_.messages.show(QFileInfo(deps_.preferredReportFolder).isFile() ? QStringLiteral("ada")
                                                                        : QStringLiteral("tdk"),
                        QString(), MessageIcon::None);
}

bool PaketLogic::exportCsv(const QString& path) {
    QSaveFile file(path);
    // Exports the rows the grid holds now; nothing is reread from the database.
    if (!file.open(QIODevice::WriteOnly) || file.write(resultsCsv(results_.rows())) < 0 ||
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

QString PaketLogic::racePrefix() const {
    return isSingleRole() ? QStringLiteral("R") : QStringLiteral("G");
}

void PaketLogic::allowRejoin(int row) {
    // Without a rejoin function the call does nothing.
    if (row < 0 || row >= results_.rows().size() || !deps_.rejoin) {
        return;
    }
    const store::ResultRow r = results_.rows().at(row);
    // The grid is reread only when rejoin reports success.
    if (deps_.rejoin(r.raceCode, r.participantId)) {
        tampilkanhasil();
    }
}

}  // namespace zun::admin
