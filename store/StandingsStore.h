#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QVariant>
#include <cstdint>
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
    QString updatedAt;  // server time of the record's last write, "yyyy-MM-dd hh:mm:ss.zzzzzz"
    QString finishAt;   // server time of reaching the finish, same form; empty while racing

    double benar = 0;      // right answers
    double salah = 0;      // wrong answers
    double kecepatan = 0;  // questions per second
    QString keterangan;    // "Race", "Out", "Game Over" or "Finish"
};

// The records of a session written after `since` minus `overlapMicroseconds` (a server time
// as returned in StandingsRow::updatedAt; empty: every record). The overlap re-reads records
// whose write was still being committed when the previous read ran. Throws DbError.
std::vector<StandingsRow> standingsChangedSince(const QSqlDatabase& db, const QString& raceCode,
                                                const QString& since, int overlapMicroseconds);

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
