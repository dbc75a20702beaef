/*
 * Drives the pupil progress screen. open reads the class list, and each scope change (class, date
 * range, group) reads the class data again; that answer builds the class view and then reads the
 * chosen pupil. Every read goes through the gateway client with a name and a callback, and a
 * failed read only shows a message and leaves the state as it was. The callbacks keep the views in
 * s_ and the raw data in classData_ and pupilData_, which practice packages are later weighed
 * from, then emit changed. The save methods write CSV or practice files and report the outcome as
 * a message.
 */
#include "admin/ProgressLogic.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QSaveFile>

#include "admin/PackageFiles.h"
#include "admin/ProgressCsv.h"
#include "store/ProgressOperations.h"

namespace zun::admin {
namespace {

// A name that is safe as one file name.
QString fileSafe(QString name) {
    // Every character other than a letter, digit, space, hyphen or underscore becomes an
    // underscore, dots included, so callers append the extension after this call. For example,
    // "Perkembangan Kelas 5/A" gives "Perkembangan Kelas 5_A".
    for (QChar& c : name) {
        if (!(c.isLetterOrNumber() || c == u' ' || c == u'-' || c == u'_')) {
            c = u'_';
        }
    }
    // A name that is blank once trimmed becomes a single underscore, so the file name never
    // consists of the extension alone.
    return name.trimmed().isEmpty() ? QStringLiteral("_") : name.trimmed();
}

}  // namespace

ProgressLogic::ProgressLogic(ProgressDeps deps, QObject* parent)
    : QObject(parent), deps_(std::move(deps)), db_(deps_.gateway) {}

void ProgressLogic::open() {
    db_.ask<QStringList>(QStringLiteral("classes"), store::readProgressClasses(),
                         [this](const store::Answer<QStringList>& a) {
                             if (!a.outcome.done()) {
                                 notRead(a.outcome);
                                 return;
                             }
                             s_.classes = a.value;
                             emit changed();
                             // The class is read only after the class list has arrived and been
                             // shown.
                             loadClass();
                         });
}

void ProgressLogic::setSchool(const QString& school) {
    s_.school = school;
    // A group chosen in the previous class is dropped, so the new class is read whole.
    s_.group.clear();
    loadClass();
}

void ProgressLogic::setRange(const QDate& from, const QDate& to) {
    s_.from = from;
    s_.to = to;
    loadClass();
}

void ProgressLogic::setGroup(const QStringList& participantIds) {
    s_.group = participantIds;
    loadClass();
}

void ProgressLogic::choosePupil(const QString& participantId) {
    s_.pupilId = participantId;
    loadPupil();
}

void ProgressLogic::loadClass() {
    const store::ProgressScope scope{s_.school, s_.group, s_.from, s_.to};
    db_.ask<store::ProgressData>(
        QStringLiteral("class"),
        // The latest races of twice the rule's count, as some may have too few answers.
        store::readClassProgress(scope, rule_.lastRaces * 2),
        [this](const store::Answer<store::ProgressData>& a) {
            if (!a.outcome.done()) {
                notRead(a.outcome);
                return;
            }
            showClass(a.value);
            // The order matters: showClass may have switched pupilId to the class's first pupil,
            // and loadPupil then reads that pupil.
            loadPupil();
        });
}

void ProgressLogic::loadPupil() {
    // With no pupil chosen, as for an empty class, nothing is read.
    if (s_.pupilId.isEmpty()) {
        return;
    }
    // The id is copied into the callback, so the answer is shown for the pupil it was read for.
    const QString id = s_.pupilId;
    const store::ProgressScope scope{QString(), {id}, s_.from, s_.to};
    db_.ask<store::ProgressData>(QStringLiteral("pupil"), store::readProgress(scope, true, 5),
                                 [this, id](const store::Answer<store::ProgressData>& a) {
                                     if (!a.outcome.done()) {
                                         notRead(a.outcome);
                                         return;
                                     }
                                     showPupil(a.value, id);
                                 });
}

void ProgressLogic::readEveryPupil(std::function<void(const QList<PupilProgress>&)> done) {
    const store::ProgressScope scope{s_.school, s_.group, s_.from, s_.to};
    db_.ask<store::ProgressData>(
        QStringLiteral("everyPupil"), store::readProgress(scope, true, 0),
        [this, done = std::move(done)](const store::Answer<store::ProgressData>& a) {
            // On failure done is never called; only the message appears.
            if (!a.outcome.done()) {
                notRead(a.outcome);
                return;
            }
            done(pupilProgresses(a.value));
        });
}

QString ProgressLogic::periodText() const {
    // When both ends are open there is no text. When only one end is open, that end shows as
    // "...".
    if (!s_.from.isValid() && !s_.to.isValid()) {
        return {};
    }
    const QLocale id(QLocale::Indonesian);
    const auto text = [&id](const QDate& d) {
        return d.isValid() ? id.toString(d, QStringLiteral("d MMMM yyyy")) : QStringLiteral("...");
    };
    return text(s_.from) + QStringLiteral(" - ") + text(s_.to);
}

void ProgressLogic::showClass(const store::ProgressData& data) {
    classData_ = data;
    s_.pupils = data.pupils;
    s_.classView = classProgress(data, rule_);
    bool known = false;
    for (const store::ProgressPupil& p : s_.pupils) {
        // Ids are compared without regard to case.
        known = known || p.participantId.compare(s_.pupilId, Qt::CaseInsensitive) == 0;
    }
    // When the shown pupil is not in the new class or group, the first listed pupil takes over
    // (none when the list is empty). The old pupil's view, shapes and data are cleared, so a pupil
    // practice package cannot be built from a pupil outside the view.
    if (!known) {
        s_.pupilId = s_.pupils.isEmpty() ? QString() : s_.pupils.first().participantId;
        s_.pupil = {};
        s_.pupilShapes.clear();
        pupilData_ = {};
    }
    emit changed();
}

void ProgressLogic::showPupil(const store::ProgressData& data, const QString& participantId) {
    pupilData_ = data;
    s_.pupilId = participantId;
    s_.pupil = pupilProgress(data, participantId);
    s_.pupilShapes = data.shapes;
    emit changed();
}

void ProgressLogic::notRead(const store::Outcome& outcome) {
    QString text = QStringLiteral("Perkembangan Siswa Tidak Dapat Dibaca.");
    // The reason is added only when the outcome was refused and gave a reason.
    if (outcome.refused() && !outcome.reason.isEmpty()) {
        text += QLatin1Char('\n') + outcome.reason;
    }
    deps_.messages.show(text, QStringLiteral("Error"), MessageIcon::Exclamation);
}

QString ProgressLogic::groupName() const {
    // In file names, a chosen group takes precedence over the class.
    if (!s_.group.isEmpty()) {
        return QStringLiteral("Grup");
    }
    return s_.school.isEmpty() ? QStringLiteral("Semua Kelas")
                               : QStringLiteral("Kelas ") + s_.school;
}

QString ProgressLogic::suggestedPupilPath(const QString& suffix) const {
    // A pupil without a name is named by participant id.
    const QString name =
        s_.pupil.pupil.name.isEmpty() ? s_.pupil.pupil.participantId : s_.pupil.pupil.name;
    return QDir(deps_.defaultFolder)
        .filePath(fileSafe(QStringLiteral("Perkembangan ") + name) + suffix);
}

QString ProgressLogic::suggestedClassPath() const {
    return QDir(deps_.defaultFolder)
        .filePath(fileSafe(QStringLiteral("Perkembangan ") + groupName()) + QStringLiteral(".csv"));
}

QString ProgressLogic::suggestedClassPdfPath() const {
    return QDir(deps_.defaultFolder)
        .filePath(fileSafe(QStringLiteral("Perkembangan ") + groupName()) + QStringLiteral(".pdf"));
}

bool ProgressLogic::write(const QString& path, const QByteArray& bytes) {
    // The target folder is created first. QSaveFile writes to a temporary file and replaces the
    // target only on commit, so a failed write leaves any existing file unchanged.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile file(path);
    // A short write also counts as a failure.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        deps_.messages.show(QStringLiteral("File Tidak Dapat Ditulis:\n") + path,
                            QStringLiteral("Error"), MessageIcon::Exclamation);
        return false;
    }
    deps_.messages.show(QStringLiteral("Tersimpan di:\n") + path, QStringLiteral("Pesan"),
                        MessageIcon::Information);
    return true;
}

bool ProgressLogic::savePupilCsv(const QString& path, const CsvDialect& dialect) {
    return write(path, pupilProgressCsv(s_.pupil, dialect));
}

bool ProgressLogic::saveClassCsv(const QString& path, const CsvDialect& dialect) {
    return write(path, classProgressCsv(s_.classView, dialect));
}

PracticePackage ProgressLogic::practice(PracticeFor who) const {
    // The pupil's package weighs only that pupil's answers from the pupil read; the group's
    // package uses the whole class read.
    return who == PracticeFor::Pupil ? practicePackage(kindSums(pupilData_, {s_.pupilId}))
                                     : practicePackage(kindSums(classData_));
}

QString ProgressLogic::suggestedPracticePath(PracticeFor who) const {
    const QString name = who == PracticeFor::Pupil
                             ? (s_.pupil.pupil.name.isEmpty() ? s_.pupilId : s_.pupil.pupil.name)
                             : groupName();
    return QDir(packageFolder(deps_.home))
        .filePath(fileSafe(QStringLiteral("Latihan ") + name + QLatin1Char(' ') +
                           deps_.clock.now().date().toString(QStringLiteral("yyyy-MM-dd"))) +
                  QStringLiteral(".txt"));
}

bool ProgressLogic::savePractice(PracticeFor who, const QString& path) {
    const PracticePackage p = practice(who);
    // Without answers there is nothing to weigh, so no file is written.
    if (p.modelCodes.isEmpty()) {
        deps_.messages.show(QStringLiteral("Belum ada jawaban untuk menyusun Paket Latihan."),
                            QStringLiteral("Pesan"), MessageIcon::Information);
        return false;
    }
    if (!writePracticePackage(path, p)) {
        deps_.messages.show(QStringLiteral("File Tidak Dapat Ditulis:\n") + path,
                            QStringLiteral("Error"), MessageIcon::Exclamation);
        return false;
    }
    deps_.messages.show(QStringLiteral("Paket Latihan tersimpan di:\n") + path +
                            QStringLiteral("\nBuka dengan \"Paket Soal\" di Kontrol Paket."),
                        QStringLiteral("Pesan"), MessageIcon::Information);
    return true;
}

}  // namespace zun::admin
