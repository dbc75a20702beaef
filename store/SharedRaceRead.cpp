/*
 * Reads every race record of a session joined with its participant's name, class and colour,
 * optionally only records whose change counter passed a given value. It also reads the session
 * rows with the current package, and wraps both reads as Operations. Each result row is parsed
 * once by raceRecordOf, and the standings copy its fields. The remaining standings columns are
 * then read by position, so the column order of kSharedRows and the indices below must move
 * together.
 */
#include "store/SharedRaceRead.h"

#include "store/Sql.h"

namespace zun::store {
namespace {

// The record's columns in the order of raceRecordOf, then what the standings add.
const QString kSharedRows = QStringLiteral(
    "SELECT t_race.id, t_race.id_race_det, t_race.id_peserta, t_race.kd_paket, "
    "t_race.kd_sirkuit, t_race.Status, t_race.keterangan, t_race.skor, t_race.benar, "
    "t_race.salah, t_race.tot_bypass, t_race.totalsoal, t_race.sisa_wkt, t_race.kecepatan, "
    "t_race.screen_uid, t_race.ijin, t_race.chg, "
    "DATE_FORMAT(t_race.finish_at, '%Y-%m-%d %H:%i:%s.%f'), t_peserta.nama, t_peserta.kelas, "
    "t_peserta.warna FROM v_race AS t_race INNER JOIN v_peserta AS t_peserta "
    "ON t_peserta.id_peserta = t_race.id_peserta WHERE t_race.id_race_det = ?");

}  // namespace

std::vector<SharedRaceRow> sharedRaceRows(const QSqlDatabase& db, const QString& raceCode,
                                          std::optional<int64_t> after) {
    QString sql = kSharedRows;
    QVariantList values{raceCode};
    // The filter is strict: with after = 42, a record whose chg is 42 is left out and one with 43
    // is returned.
    if (after) {
        sql += QStringLiteral(" AND t_race.chg > ?");
        values << QVariant::fromValue<qlonglong>(*after);
    }
    sql += QStringLiteral(" ORDER BY t_race.id");
    Rows q = query(db, sql, values);
    std::vector<SharedRaceRow> rows;
    while (q.next()) {
        SharedRaceRow r;
        r.record = raceRecordOf(q);
        StandingsRow& s = r.standings;
        s.recordId = r.record.id;
        s.participantId = r.record.participantId;
        s.circuitCode = r.record.circuitCode;
        s.status = r.record.status;
        s.skor = r.record.skor;
        s.sisaWkt = r.record.sisaWkt;
        s.benar = r.record.benar;
        s.salah = r.record.salah;
        s.kecepatan = r.record.kecepatan;
        s.keterangan = r.record.keterangan;
        // Indices 15 to 20 are ijin, chg, finish_at, nama, kelas and warna in kSharedRows; allowed
        // is true only when ijin reads as exactly 1.
        s.allowed = q.value(15).toInt() == 1;
        s.change = q.value(16).toLongLong();
        s.finishAt = text(q.value(17));
        s.nama = text(q.value(18));
        s.kelas = text(q.value(19));
        // warna stays a QVariant, unconverted.
        s.warna = q.value(20);
        rows.push_back(std::move(r));
    }
    return rows;
}

SharedSessionRead sharedSessionRead(const QSqlDatabase& db, const QString& raceCode) {
    // Two separate statements, the session rows first and then the package, in the order of
    // SharedSessionRead's members.
    return {sessionRowsOf(db, raceCode), currentPackage(db)};
}

Operation<std::vector<SharedRaceRow>> readSharedRaceRows(const QString& raceCode,
                                                         std::optional<int64_t> after) {
    // The lambda converts to the Operation and holds copies of raceCode and after until it runs.
    return
        [raceCode, after](const QSqlDatabase& db) { return sharedRaceRows(db, raceCode, after); };
}

Operation<SharedSessionRead> readSharedSession(const QString& raceCode) {
    return [raceCode](const QSqlDatabase& db) { return sharedSessionRead(db, raceCode); };
}

}  // namespace zun::store
