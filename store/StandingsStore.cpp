/*
 * Reads a session's circuit track and standings from the race views, always with values bound to
 * placeholders through query. circuitTrack takes the points and the circuit's existence from one
 * joined read, with a count as fallback. standingsChangedAfter runs kStandingsColumns, optionally
 * narrowed by the change counter, and turns each row into a StandingsRow through standingsRowOf,
 * which reads the columns by position. standings runs the full four-table ranked join instead.
 * Stored coordinates go through leadingNumber, so a coordinate column holding text reads as its
 * leading number, or 0.
 */
#include "store/StandingsStore.h"

#include "config/LeadingNumber.h"
#include "store/Sql.h"

namespace zun::store {

using config::leadingStoredNumber;

namespace {

// A stored number: the leading number of its text, 0 when there is none.
double leadingNumber(const QVariant& v) {
    return leadingStoredNumber(text(v));
}

// standingsRowOf reads these columns by index, from t_race.id at 0 to the finish time at 15, so
// adding or moving a column means changing both. The one placeholder is the race code, and
// standingsChangedAfter appends its own condition after it. %f keeps the finish time's
// microseconds in the text.
const QString kStandingsColumns = QStringLiteral(
    "SELECT t_race.id, t_race.id_peserta, t_peserta.nama, t_peserta.kelas, t_peserta.warna, "
    "t_race.kd_sirkuit, t_race.Status, t_race.ijin, t_race.skor, t_race.sisa_wkt, "
    "t_race.chg, t_race.benar, t_race.salah, "
    "t_race.kecepatan, t_race.keterangan, "
    "DATE_FORMAT(t_race.finish_at, '%Y-%m-%d %H:%i:%s.%f') FROM v_race AS t_race INNER JOIN "
    "v_peserta AS t_peserta "
    "ON t_peserta.id_peserta = t_race.id_peserta WHERE t_race.id_race_det = ?");

}  // namespace

Track circuitTrack(const QSqlDatabase& db, const QString& circuitCode) {
    // The circuit's existence comes with its points (joined, not a select-list parameter).
    Rows q = query(db,
                   QStringLiteral("SELECT d.skor, d.pos_X, d.pos_Y, s.kd_sirkuit FROM "
                                  "v_det_sirkuit d LEFT JOIN v__sirkuit s ON s.kd_sirkuit "
                                  "= d.kd_sirkuit WHERE d.kd_sirkuit = ? ORDER BY d.id"),
                   {circuitCode});
    // circuitExists is taken from the first row only. The LEFT JOIN gives every row the same
    // s.kd_sirkuit, which is null when the circuit row is missing.
    Track t;
    bool first = true;
    while (q.next()) {
        if (first) {
            t.circuitExists = !q.value(3).isNull();
            first = false;
        }
        // Points arrive in ORDER BY d.id, which is the driving order the Track keeps.
        t.points.push_back(
            {q.value(0).toInt(), leadingNumber(q.value(1)), leadingNumber(q.value(2))});
    }
    // With no points, the join has no row to report the circuit on. A separate count decides
    // instead, so a circuit that exists but has no points still gives circuitExists true.
    if (first) {
        t.circuitExists = scalar(db,
                                 QStringLiteral("SELECT COUNT(*) FROM v__sirkuit WHERE "
                                                "kd_sirkuit = ?"),
                                 {circuitCode})
                              .toInt() > 0;
    }
    return t;
}

StandingsRow standingsRowOf(const Rows& q) {
    StandingsRow r;
    r.recordId = q.value(0).toLongLong();
    r.participantId = text(q.value(1));
    r.nama = text(q.value(2));
    r.kelas = text(q.value(3));
    // warna stays a QVariant, so a NULL colour remains distinguishable from colour 0.
    r.warna = q.value(4);
    r.circuitCode = text(q.value(5));
    r.status = text(q.value(6));
    // Compared as a number, so both a stored 1 and a stored "1" give true, and anything else gives
    // false.
    r.allowed = q.value(7).toInt() == 1;
    r.skor = q.value(8).toInt();
    r.sisaWkt = q.value(9).toInt();
    r.change = q.value(10).toLongLong();
    r.benar = q.value(11).toDouble();
    r.salah = q.value(12).toDouble();
    r.kecepatan = q.value(13).toDouble();
    r.keterangan = text(q.value(14));
    r.finishAt = text(q.value(15));
    return r;
}

std::vector<StandingsRow> standingsChangedAfter(const QSqlDatabase& db, const QString& raceCode,
                                                std::optional<int64_t> afterChange) {
    QString sql = kStandingsColumns;
    QVariantList values{raceCode};
    // For example, afterChange 41 returns only records whose chg is above 41, while nullopt
    // returns every record of the session. The value is bound as qlonglong to carry the 64-bit
    // counter.
    if (afterChange) {
        sql += QStringLiteral(" AND t_race.chg > ?");
        values << QVariant::fromValue<qlonglong>(*afterChange);
    }
    Rows q = query(db, sql, values);
    std::vector<StandingsRow> rows;
    while (q.next()) {
        rows.push_back(standingsRowOf(q));
    }
    return rows;
}

std::vector<RankedRow> standings(const QSqlDatabase& db, const QString& circuitCode,
                                 const QString& raceCode) {
    // Each record is placed at the circuit point whose skor equals its own. A record drops out
    // when no point has that score, when ijin is not 1, or when it has no participant row. Equal
    // scores rank by sisa_wkt, then by the record id.
    Rows q = query(
        db,
        QStringLiteral(
            "SELECT t_race.id_peserta, t_peserta.nama, t_peserta.warna, t_race.skor, "
            "t_det_sirkuit.pos_X, t_det_sirkuit.pos_Y FROM v_race AS t_race INNER JOIN v_peserta "
            "AS t_peserta ON "
            "t_peserta.id_peserta = t_race.id_peserta INNER JOIN v_det_sirkuit AS t_det_sirkuit ON "
            "t_det_sirkuit.skor = t_race.skor INNER JOIN v__sirkuit AS t__sirkuit ON "
            "t_race.kd_sirkuit = "
            "t__sirkuit.kd_sirkuit AND t__sirkuit.kd_sirkuit = t_det_sirkuit.kd_sirkuit WHERE "
            "t_race.ijin = '1' AND t_race.kd_sirkuit = ? AND t_race.id_race_det = ? ORDER BY "
            "t_race.skor DESC, t_race.sisa_wkt DESC, t_race.id"),
        {circuitCode, raceCode});
    std::vector<RankedRow> rows;
    while (q.next()) {
        rows.push_back({text(q.value(0)), text(q.value(1)), q.value(2), q.value(3).toInt(),
                        leadingNumber(q.value(4)), leadingNumber(q.value(5))});
    }
    return rows;
}

}  // namespace zun::store
