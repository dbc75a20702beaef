/*
 * Drives the class results screen: open reads the race codes of one prefix through the DbClient
 * and picks one, load reads that race's data, and show turns it into the ClassResults held in
 * results_. Each read answers through a callback, and a failed read only shows a message, so
 * codes_, chosen_ and results_ keep their earlier values. html, saveCsv and savePdf all work from
 * results_, so they reflect whatever show last built. Saving ends in saved or notWritten, each of
 * which shows exactly one message.
 */
#include "admin/ClassResultsLogic.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

#include "admin/ReportFolder.h"
#include "store/AdminOperations.h"

namespace zun::admin {

ClassResultsLogic::ClassResultsLogic(ClassResultsDeps deps, QObject* parent)
    : QObject(parent), deps_(std::move(deps)), db_(deps_.gateway) {}

void ClassResultsLogic::open(const QString& raceCode) {
    db_.ask<QStringList>(QStringLiteral("codes"), store::readClassRaceCodes(deps_.prefix),
                         [this, raceCode](const store::Answer<QStringList>& a) {
                             // Returning before codes_ is touched keeps the list and choice from
                             // the previous open when this read fails.
                             if (!a.outcome.done()) {
                                 notRead(a.outcome);
                                 return;
                             }
                             codes_ = a.value;
                             // A raceCode not among the codes read falls back to the first code;
                             // with no codes at all, value(0) gives an empty string and nothing is
                             // loaded.
                             chosen_ = codes_.contains(raceCode) ? raceCode : codes_.value(0);
                             // codesChanged goes out before load, so listeners see the new choice
                             // before show emits changed.
                             emit codesChanged();
                             if (!chosen_.isEmpty()) {
                                 load(chosen_);
                             }
                         });
}

void ClassResultsLogic::load(const QString& raceCode) {
    db_.ask<store::ClassRaceData>(QStringLiteral("race"), store::readClassRace(raceCode),
                                  [this](const store::Answer<store::ClassRaceData>& a) {
                                      if (!a.outcome.done()) {
                                          notRead(a.outcome);
                                          return;
                                      }
                                      show(a.value);
                                  });
}

void ClassResultsLogic::notRead(const store::Outcome& outcome) {
    QString text = QStringLiteral("Hasil Lomba Tidak Dapat Dibaca.");
    // The store's reason is added only for a refused outcome that carries one; other failures show
    // just the first line.
    if (outcome.refused() && !outcome.reason.isEmpty()) {
        text += QLatin1Char('\n') + outcome.reason;
    }
    deps_.messages.show(text, QStringLiteral("Error"), MessageIcon::Exclamation);
}

void ClassResultsLogic::show(const store::ClassRaceData& data) {
    // The whole document is replaced, including raceCode, which suggestedPath uses for the file
    // name.
    results_ = buildClassResults(data);
    emit changed();
}

QString ClassResultsLogic::html() const {
    // The time comes from the injected clock rather than the system clock, so a test clock fixes
    // the printed moment.
    return classResultsHtml(results_, deps_.clock.now(), QLocale::system());
}

QString ClassResultsLogic::suggestedPath(const QString& suffix) const {
    // The report file name rules keep a hostile race code inside the folder.
    const QString name = reportFileName(QStringLiteral("Hasil Kelas"), results_.raceCode);
    // completeBaseName drops whatever follows the last dot of that name, so the given suffix
    // replaces any extension instead of being added after it.
    return QDir(deps_.defaultFolder).filePath(QFileInfo(name).completeBaseName() + suffix);
}

bool ClassResultsLogic::saveCsv(const QString& path, const CsvDialect& dialect) {
    // QSaveFile replaces the file at path only on a successful commit, so a failed open, write or
    // commit leaves any earlier file as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(classResultsCsv(results_, dialect)) < 0 ||
        !file.commit()) {
        notWritten(path);
        return false;
    }
    saved(path);
    return true;
}

bool ClassResultsLogic::savePdf(const QString& path) {
    // A missing writePdf function counts as a failed write and shows the same message.
    if (!deps_.writePdf || !deps_.writePdf(html(), path)) {
        notWritten(path);
        return false;
    }
    saved(path);
    return true;
}

void ClassResultsLogic::saved(const QString& path) {
    deps_.messages.show(
        QStringLiteral("Hasil Kelas Tersimpan di ") + QDir::toNativeSeparators(path),
        QStringLiteral("Informasi"), MessageIcon::Information);
}

void ClassResultsLogic::notWritten(const QString& path) {
    deps_.messages.show(
        QStringLiteral("File Tidak Dapat Ditulis: ") + QDir::toNativeSeparators(path),
        QStringLiteral("Error"), MessageIcon::Exclamation);
}

}  // namespace zun::admin
