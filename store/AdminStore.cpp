/*
 * Admin-side reads and writes of the race tables, each taking the connection to use. Session setup
 * rewrites the single session row of t_penyisihan. Enrolment adds t_race records, or rewrites one
 * whose id findRaceRecord returned. storeCurrentPackage wraps its check and updates in
 * inTransaction so they land together or not at all. Nothing is cached between calls; every
 * function reads the database afresh.
 */
#include "store/AdminStore.h"

#include <QSqlError>

#include "store/Sql.h"

namespace zun::store {

void inTransaction(const QSqlDatabase& db, const std::function<void()>& fn) {
    // The parameter is const but transaction(), commit() and rollback() are not, so a copy is
    // taken; a QSqlDatabase copy is a handle to the same connection, so the transaction runs on
    // the caller's connection.
    QSqlDatabase handle = db;
    if (!handle.isOpen() || !handle.transaction()) {
        // The flag passed to DbError is true only when the connection was not open at all.
        throw DbError(QStringLiteral("cannot start a transaction: ") + handle.lastError().text(),
                      !handle.isOpen());
    }
    try {
        fn();
    } catch (...) {
        // The rollback's own result is ignored and the original exception is rethrown unchanged,
        // so the caller sees fn's failure rather than a rollback error.
        handle.rollback();
        throw;
    }
    if (!handle.commit()) {
        // The text is taken before the rollback so the message names the commit's failure, not
        // whatever the rollback leaves in lastError.
        const QString error = handle.lastError().text();
        handle.rollback();
        throw DbError(QStringLiteral("commit failed: ") + error, false);
    }
}

QStringList circuitCodes(const QSqlDatabase& db) {
    // GROUP BY yields each kd_sirkuit once, however many detail rows share it; the order is the
    // text order of the codes.
    Rows q = query(db, QStringLiteral("SELECT t_det_sirkuit.kd_sirkuit FROM t_det_sirkuit "
                                      "GROUP BY t_det_sirkuit.kd_sirkuit "
                                      "ORDER BY t_det_sirkuit.kd_sirkuit ASC"));
    QStringList out;
    while (q.next()) {
        out << text(q.value(0));
    }
    return out;
}

QString greatestRaceCode(const QSqlDatabase& db, const QString& prefix,
                         const std::optional<QString>& participantId) {
    // The tail test keeps codes without four final digits out of MAX: with prefix "R", the codes
    // "R0009", "R0010" and "Rx" give "R0010".
    static const QString digitsTail =
        QStringLiteral(" AND RIGHT(id_race_det, 4) REGEXP '^[0-9]{4}$'");
    if (participantId) {
        return text(scalar(db,
                           QStringLiteral("SELECT MAX(t_race.id_race_det) FROM t_race "
                                          "WHERE id_peserta = ? AND LEFT(id_race_det, 1) = ?") +
                               digitsTail,
                           {*participantId, prefix}));
    }
    return text(
        scalar(db,
               QStringLiteral(
                   "SELECT MAX(t_race.id_race_det) FROM t_race WHERE LEFT(id_race_det, 1) = ?") +
                   digitsTail,
               {prefix}));
}

void writeSessionRow(const QSqlDatabase& db, const SessionSetup& s) {
    // Claims expire after two days; a new session is a quiet moment to remove them.
    execute(db, QStringLiteral("DELETE FROM t_klaim WHERE dibuat < NOW(3) - INTERVAL 2 DAY"));
    // The lowest id is taken as the session row; any later rows are never touched here.
    const QVariant first =
        scalar(db, QStringLiteral("SELECT id FROM t_penyisihan ORDER BY id LIMIT 1"));
    if (first.isNull()) {
        // minutes is bound twice: once for lama and once for sisawkt, which the server computes,
        // so minutes "90" gives 5400 seconds; the new row is active ('1') with hit_mundur 'yes'.
        execute(db,
                QStringLiteral("INSERT INTO t_penyisihan (id_race_det, aktif, lama, max_salah, "
                               "max_bypass, hit_mundur, mode_jawab, wkt, sisawkt, wkt_mulai, "
                               "currenttime, kendali) "
                               "VALUES (?, '1', ?, ?, ?, 'yes', '', 0, ? * 60, '', '', '')"),
                {s.raceCode, s.minutes, s.maxWrong, s.maxBypass, s.minutes});
        return;
    }
    // The bindings follow the column order here, max_bypass before max_salah, and the row is
    // addressed by the id just read.
    execute(db,
            // A control letter left from the previous session must not stop the new one, and
            // its clock must not either: until the first tick of the new clock the row tells
            // a race that has not started (wkt 0) with all its time left, where the previous
            // race's remaining time of 0 would end the new race at its first check and its
            // positive elapsed time would let the waiting rooms start at once.
            QStringLiteral("UPDATE t_penyisihan SET id_race_det = ?, max_bypass = ?, "
                           "max_salah = ?, lama = ?, kendali = '', wkt = 0, sisawkt = ? * 60, "
                           "wkt_mulai = '', currenttime = '', clock_start = NULL, "
                           "paused_at = NULL, paused_ms = 0 WHERE id = ?"),
            {s.raceCode, s.maxBypass, s.maxWrong, s.minutes, s.minutes, first});
}

int raceRecordCount(const QSqlDatabase& db) {
    // Counts every race record of every code.
    return scalar(db, QStringLiteral("SELECT COUNT(*) FROM t_race")).toInt();
}

void insertRaceRecord(const QSqlDatabase& db, const Enrolment& e) {
    execute(db,
            QStringLiteral("INSERT INTO t_race (tgl_race, id_race_det, kd_paket, kd_sirkuit, "
                           "id_peserta, lama, maks_salah, maks_bypass, ijin, nourut, Status) "
                           "VALUES (?, ?, ?, ?, ?, ?, ?, ?, 1, ?, 'M')"),
            {e.date.toString(QStringLiteral("yyyy-MM-dd")), e.raceCode, e.packageCode,
             e.circuitCode, e.participantId, e.minutes, e.maxWrong, e.maxBypass, e.orderNumber});
}

std::optional<qint64> findRaceRecord(const QSqlDatabase& db, const QString& raceCode,
                                     const QString& participantId) {
    // With several records of the same code and participant, the one with the lowest id is
    // returned.
    const QVariant id = scalar(db,
                               QStringLiteral("SELECT id FROM t_race WHERE id_race_det = ? AND "
                                              "id_peserta = ? ORDER BY id LIMIT 1"),
                               {raceCode, participantId});
    // A NULL from scalar means no row matched.
    if (id.isNull()) {
        return std::nullopt;
    }
    return id.toLongLong();
}

void rewriteRaceRecord(const QSqlDatabase& db, qint64 id, const Enrolment& e) {
    // Same columns and bindings as insertRaceRecord, with the id bound last for the WHERE; the
    // date is written as "yyyy-MM-dd" text.
    execute(
        db,
        QStringLiteral("UPDATE t_race SET tgl_race = ?, id_race_det = ?, kd_paket = ?, "
                       "kd_sirkuit = ?, id_peserta = ?, lama = ?, maks_salah = ?, "
                       "maks_bypass = ?, ijin = 1, nourut = ?, Status = 'M' WHERE id = ?"),
        {e.date.toString(QStringLiteral("yyyy-MM-dd")), e.raceCode, e.packageCode, e.circuitCode,
         e.participantId, e.minutes, e.maxWrong, e.maxBypass, e.orderNumber, id});
}

PackageResult storeCurrentPackage(const QSqlDatabase& db, const QString& packageCode,
                                  double negatives, double upperBound) {
    PackageResult result = PackageResult::Stored;
    inTransaction(db, [&] {
        // The count runs inside the transaction together with the updates. With 0 or 2 or more
        // rows the lambda returns before writing, so the empty transaction commits and the result
        // becomes NoSinglePackageRow.
        const int rows =
            scalar(db, QStringLiteral("SELECT COUNT(*) FROM t_paket WHERE indeks_paket = '1'"))
                .toInt();
        if (rows != 1) {
            result = PackageResult::NoSinglePackageRow;
            return;
        }
        execute(db,
                QStringLiteral("UPDATE t_paket SET kd_paket = ?, bil_negatif = ?, "
                               "batas_atas = ? WHERE indeks_paket = '1'"),
                {packageCode, negatives, upperBound});
        // No WHERE: every race record of every code takes the new package code.
        execute(db, QStringLiteral("UPDATE t_race SET t_race.kd_paket = ?"), {packageCode});
    });
    // result is set by reference inside the lambda; when a statement throws, inTransaction rolls
    // back and rethrows, so this line is not reached.
    return result;
}

}  // namespace zun::store
