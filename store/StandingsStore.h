#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QVariant>
#include <cstdint>
#include <optional>
#include <vector>

namespace zun::store {

// One point of a circuit (t_det_sirkuit), in circuit units (3000 x 2000, y downwards).
struct TrackPoint {
    int skor = 0;
    double x = 0;
    double y = 0;
};

// A circuit's track: its points in stored (driving) order, and whether the circuit itself
// exists in t__sirkuit (the standings show only participants of an existing circuit).
struct Track {
    std::vector<TrackPoint> points;
    bool circuitExists = false;
};

// Reads the track of a circuit. Throws DbError.
Track circuitTrack(const QSqlDatabase& db, const QString& circuitCode);

// One race record of a session as the standings need it, with the participant's name and
// colour. Records without a participant row are not returned (as the standings join drops
// them).
struct StandingsRow {
    int64_t recordId = 0;  // t_race.id: identity of the line, and the tie-break of last resort
    QString participantId;
    QString nama;
    QString kelas;
    QVariant warna;
    QString circuitCode;
    QString status;
    bool allowed = false;  // ijin is 1
    int skor = 0;
    int sisaWkt = 0;
    int64_t change = 0;  // the session's change counter at the record's last change (chg)
    QString finishAt;    // server time of reaching the finish, same form; empty while racing

    double benar = 0;      // right answers
    double salah = 0;      // wrong answers
    double kecepatan = 0;  // questions per second
    QString keterangan;    // "Race", "Out", "Game Over" or "Finish"
};

class Rows;
// The standings row at the current row of q, in the column order of the standings reads.
StandingsRow standingsRowOf(const Rows& q);

// The records of a session whose standings changed after the change counter value
// `afterChange` (the highest StandingsRow::change read before; nullopt: every record). Changes
// commit in counter order, so a record changed before the highest value read has been read.
// Throws DbError.
std::vector<StandingsRow> standingsChangedAfter(const QSqlDatabase& db, const QString& raceCode,
                                                std::optional<int64_t> afterChange);

// The literal standings of a session on a circuit: the four-table join, ranked by skor and
// then sisa_wkt, both descending. For screens that read it rarely (and for checking the
// incremental standings). Throws DbError.
struct RankedRow {
    QString participantId;
    QString nama;
    QVariant warna;
    int skor = 0;
    double x = 0;
    double y = 0;
};
std::vector<RankedRow> standings(const QSqlDatabase& db, const QString& circuitCode,
                                 const QString& raceCode);

}  // namespace zun::store
