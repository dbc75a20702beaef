#pragma once

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

namespace zun::store {

// One participant's race record of a race, as the class results read it.
struct ClassRaceRecord {
    QString participantId;     // id_peserta
    QString name;              // nama; empty when the participant was deleted since
    QString school;            // kelas
    QString date;              // tgl_race, "YYYY-MM-DD"
    int score = 0;             // skor
    double right = 0;          // benar
    double wrong = 0;          // salah
    int skipped = 0;           // tot_bypass
    int totalQuestions = 0;    // totalsoal
    double speed = 0;          // kecepatan
    int remainingSeconds = 0;  // sisa_wkt: more is an earlier end
    QString status;            // Status: "M", "Race" or "S"
    QString ending;            // keterangan: "Race", "Out", "Game Over", "Finish" or empty
    QString finishAt;  // finish_at, the server's moment of the finish; empty when not reached
};

// One answer record of a race, reduced to what the per-kind shares need.
struct ClassAnswer {
    QString participantId;
    QString question;  // soal
    int value = 0;     // nilai: 2 right, 0 wrong or skipped
};

// What the class results document of one race is made from.
struct ClassRaceData {
    QString raceCode;
    QList<ClassRaceRecord> records;  // in the order they were written
    QList<ClassAnswer> answers;      // in the order they were written
    // The session row of this race holds the stop code ("S" or "W"): races still open then
    // were stopped by the administrator.
    bool stoppedByAdmin = false;
};

// Every race record and answer record of the race code. Throws DbError.
ClassRaceData classRaceData(const QSqlDatabase& db, const QString& raceCode);

// The race codes beginning with prefix ("R" or "G") that have race records, newest first.
// Throws DbError.
QStringList raceCodesOf(const QSqlDatabase& db, const QString& prefix);

}  // namespace zun::store
