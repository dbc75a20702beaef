#pragma once

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <optional>

namespace zun::store {

// One line of the results list.
struct ResultRow {
    QString raceCode;        // id_race_det
    QString name;            // nama
    QString date;            // tgl_race, "YYYY-MM-DD"
    QString totalQuestions;  // totalsoal
    QString right;           // benar
    QString wrong;           // salah
    QString skipped;         // tot_bypass
    QString score;           // skor
    QString speed;           // kecepatan
    QString participantId;   // id_peserta
    QString status;          // Status
    // Seconds since the record's race screen last signed it (database server's clock); unset
    // when no screen holds it.
    std::optional<int> secondsSinceSeen;
};

// Races of one kind with their participants' names: prefix "R" ranks single races by score
// over all races; any other prefix lists its races by code, best score first within a code.
QList<ResultRow> listResults(const QSqlDatabase& db, const QString& prefix);

// One answer row of a report.
struct AnswerRow {
    QString raceCode;
    QString participantId;
    QString name;
    QString school;  // kelas
    QString question;
    QString answer;
    QString key;
    int bypass = 0;
    int value = 0;   // nilai
    QString remark;  // ket
};

// Answer rows of a race of the participant with that name, in the order they were written.
QList<AnswerRow> reportAnswers(const QSqlDatabase& db, const QString& name,
                               const QString& raceCode);

// Deletes one race of one participant: its answer rows, then its race record, together.
void deleteRace(const QSqlDatabase& db, const QString& raceCode, const QString& participantId);

// Deletes every answer row and race record whose code begins with prefix ("R" or "G").
void deleteHistory(const QSqlDatabase& db, const QString& prefix);

}  // namespace zun::store
