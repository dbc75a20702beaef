#include "admin/ClassResultsLogic.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

#include "admin/ReportFolder.h"
#include "store/Sql.h"

namespace zun::admin {

ClassResultsLogic::ClassResultsLogic(ClassResultsDeps deps, QObject* parent)
    : QObject(parent), deps_(std::move(deps)) {}

QStringList ClassResultsLogic::raceCodes() {
    try {
        return store::raceCodesOf(deps_.connection.database(), deps_.prefix);
    } catch (const store::DbError&) {
        deps_.messages.show(QStringLiteral("Hasil Lomba Tidak Dapat Dibaca."),
                            QStringLiteral("Error"), MessageIcon::Exclamation);
        return {};
    }
}

bool ClassResultsLogic::load(const QString& raceCode) {
    try {
        show(store::classRaceData(deps_.connection.database(), raceCode));
        return true;
    } catch (const store::DbError&) {
        deps_.messages.show(QStringLiteral("Hasil Lomba Tidak Dapat Dibaca."),
                            QStringLiteral("Error"), MessageIcon::Exclamation);
        return false;
    }
}

void ClassResultsLogic::show(const store::ClassRaceData& data) {
    results_ = buildClassResults(data);
    emit changed();
}

QString ClassResultsLogic::html() const {
    return classResultsHtml(results_, deps_.clock.now(), QLocale::system());
}

QString ClassResultsLogic::suggestedPath(const QString& suffix) const {
    // The report file name rules keep a hostile race code inside the folder.
    const QString name = reportFileName(QStringLiteral("Hasil Kelas"), results_.raceCode);
    return QDir(deps_.defaultFolder).filePath(QFileInfo(name).completeBaseName() + suffix);
}

bool ClassResultsLogic::saveCsv(const QString& path) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(classResultsCsv(results_)) < 0 ||
        !file.commit()) {
        notWritten(path);
        return false;
    }
    saved(path);
    return true;
}

bool ClassResultsLogic::savePdf(const QString& path) {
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
