#pragma once

#include <QDate>
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>

#include "admin/CsvField.h"
#include "admin/PracticePackage.h"
#include "admin/Progress.h"
#include "core/Clock.h"
#include "core/Messages.h"
#include "store/DbGateway.h"

namespace zun::admin {

// Everything the progress view needs from outside.
struct ProgressDeps {
    Messages& messages;
    const Clock& clock;
    store::DbGateway& gateway;  // the program's (synchronous in tests and pictures)
    QString home;               // practice packages go to its paket/ folder
    QString defaultFolder;      // where the save dialogs start
};

// What "Perkembangan Siswa" shows.
struct ProgressState {
    QStringList classes;  // to choose from; "" stands for every class
    QString school;       // the chosen class; empty: every class
    QStringList group;    // a chosen group of participant ids; empty: the class
    QDate from;           // the date range; invalid: open
    QDate to;
    QList<store::ProgressPupil> pupils;  // of the class or group, by name
    QString pupilId;                     // the pupil shown
    PupilProgress pupil;
    QList<store::WrongShape> pupilShapes;  // the pupil's own shapes answered wrong
    ClassProgress classView;               // the class or group view
};

// "Perkembangan Siswa": each pupil's progress across races and the class (or group) view
// over a date range, their CSV files and the practice packages made from them. QtCore only;
// the reads go through the gateway and their answers arrive as signals.
class ProgressLogic : public QObject {
    Q_OBJECT
  public:
    explicit ProgressLogic(ProgressDeps deps, QObject* parent = nullptr);

    const ProgressState& state() const { return s_; }
    const HelpRule& rule() const { return rule_; }

    // Reads the classes, then the class view and the first pupil.
    void open();
    void setSchool(const QString& school);
    void setRange(const QDate& from, const QDate& to);
    void setGroup(const QStringList& participantIds);
    void choosePupil(const QString& participantId);

    // The views from data already read (no database): the class view, then the pupil's.
    void showClass(const store::ProgressData& data);
    void showPupil(const store::ProgressData& data, const QString& participantId);

    // Reads every pupil of the class or group over the date range with their times, then
    // hands their progress to done (nothing after a message when the read failed).
    void readEveryPupil(std::function<void(const QList<PupilProgress>&)> done);
    // The period of the date range as the parents' pages name it; empty when open.
    QString periodText() const;

    // "Perkembangan <name>.csv", "Perkembangan Kelas 5A.csv", in the default folder.
    QString suggestedPupilPath(const QString& suffix) const;
    QString suggestedClassPath() const;
    QString suggestedClassPdfPath() const;
    // Write the CSV files; false (after a message) when the file could not be written.
    bool savePupilCsv(const QString& path, const CsvDialect& dialect = shownCsvDialect());
    bool saveClassCsv(const QString& path, const CsvDialect& dialect = shownCsvDialect());

    // "Paket Latihan" for the pupil shown, or for the class or group of the view.
    enum class PracticeFor { Pupil, Group };
    PracticePackage practice(PracticeFor who) const;
    // home/paket/"Latihan <name> <yyyy-MM-dd>.txt"
    QString suggestedPracticePath(PracticeFor who) const;
    // Writes the package as a model list "Paket Soal" opens; a message says where it went
    // (or that it could not be written, or that nothing was answered yet to weigh).
    bool savePractice(PracticeFor who, const QString& path);

  signals:
    void changed();

  private:
    void loadClass();
    void loadPupil();
    void notRead(const store::Outcome& outcome);
    bool write(const QString& path, const QByteArray& bytes);
    QString groupName() const;

    ProgressDeps deps_;
    store::DbClient db_;
    HelpRule rule_;
    ProgressState s_;
    store::ProgressData classData_;
    store::ProgressData pupilData_;
};

}  // namespace zun::admin
