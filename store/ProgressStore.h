#pragma once

#include <QDate>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

namespace zun::store {

// Which pupils and races the views across races read: a class (empty: every class) or a
// chosen group of participant ids (empty: no choice), and the races dated from/to (an
// invalid date leaves that end open; races without a date are then included).
struct ProgressScope {
    QString school;            // t_peserta.kelas
    QStringList participants;  // a chosen group; when set, school is ignored
    QDate from;
    QDate to;
};

// A pupil the views can show.
struct ProgressPupil {
    QString participantId;
    QString name;
    QString school;
    int64_t number = 0;  // t_peserta.id
};

// One race record of a pupil.
struct ProgressRace {
    QString participantId;
    QString raceCode;   // id_race_det ("G-..." group races, others a single machine's)
    QDate date;         // tgl_race
    QString package;    // kd_paket
    QString status;     // Status
    QString ending;     // keterangan
    int score = 0;      // skor
    int total = 0;      // totalsoal
    int64_t order = 0;  // the record's id: the order races were written in
};

// The answers of one pupil in one race of one kind and operation.
struct KindTally {
    QString participantId;
    QString raceCode;
    int kind = 0;       // t_det_race.jenis
    QString operation;  // "+", "-", "x", "/" or empty
    int asked = 0;      // answers and skips
    int right = 0;      // marked right
    int skipped = 0;
    // Seconds spent on these answers (each from the answer before it in the race, or from the
    // start) and how many answers that time covers; 0 when the read left times out.
    double seconds = 0;
    int timed = 0;
};

// A question shape answered wrong, with the answers given most often.
struct WrongShape {
    int kind = 0;
    QString shape;  // bentuk
    int wrong = 0;  // wrong answers (skips aside) of this shape
    int asked = 0;  // answers and skips of this shape
    struct Example {
        QString question;  // soal
        QString answer;    // jwbsiswa
        QString key;
        int times = 0;
    };
    QList<Example> examples;  // most frequent first, at most three
};

struct ProgressData {
    QList<ProgressPupil> pupils;
    QList<ProgressRace> races;
    QList<KindTally> tallies;
    // Each pupil's answers per race over all kinds (kind -1), for the latest races only: the
    // class view's trend. Empty from progressData, whose tallies hold every race.
    QList<KindTally> raceTotals;
    QList<WrongShape> shapes;  // most wrong answers first, at most shapeLimit
};

// The classes participants are registered in, sorted. Throws DbError.
QStringList progressClasses(const QSqlDatabase& db);

// The pupils of the scope, by name. Throws DbError.
QList<ProgressPupil> progressPupils(const QSqlDatabase& db, const ProgressScope& scope);

// Races, per-kind tallies and the shapes answered wrong most often of the scope. withTimes
// also sums the seconds spent per answer (a pupil's view; the class view does without).
// Throws DbError.
ProgressData progressData(const QSqlDatabase& db, const ProgressScope& scope, bool withTimes,
                          int shapeLimit = 10);

// The class view's data: the races of the scope, the tallies summed per pupil and kind over
// every race (raceCode empty, no times), each pupil's totals of their latest recentRaces
// races (raceTotals), and the shapes. Read from the counts kept per record (a few rows a race
// instead of every answer), for a class's whole history; the examples of wrong answers come
// from the scope's latest race records. Throws DbError.
ProgressData classData(const QSqlDatabase& db, const ProgressScope& scope, int recentRaces,
                       int shapeLimit = 10);

}  // namespace zun::store
