/*
 * Reads and writes the supervision clock's columns of one t_penyisihan row. clockSession finds
 * that row's key and minutes, and each write function then updates columns of the row by that key.
 */
#include "store/ClockStore.h"

#include <QSqlQuery>

#include "store/Sql.h"

namespace zun::store {

std::optional<ClockSession> clockSession(const QSqlDatabase& db, const QString& sessionId) {
    // ORDER BY id LIMIT 1 takes the lowest id among the rows with this race code, so repeated
    // calls name the same row. With no such row, the result is nullopt.
    QSqlQuery q = exec(db,
                       QStringLiteral("SELECT id, lama FROM t_penyisihan WHERE id_race_det = ? "
                                      "ORDER BY id LIMIT 1"),
                       {sessionId});
    if (!q.next()) {
        return std::nullopt;
    }
    return ClockSession{q.value(0).toLongLong(), q.value(1).toInt()};
}

void writeElapsed(const QSqlDatabase& db, qint64 rowId, qint64 elapsed) {
    execute(db, QStringLiteral("UPDATE t_penyisihan SET wkt = ? WHERE id = ?"), {elapsed, rowId});
}

void writeRemaining(const QSqlDatabase& db, qint64 rowId, qint64 remaining) {
    execute(db, QStringLiteral("UPDATE t_penyisihan SET sisawkt = ? WHERE id = ?"),
            {remaining, rowId});
}

void writeStart(const QSqlDatabase& db, qint64 rowId, const QString& startTime, qint64 remaining) {
    execute(db, QStringLiteral("UPDATE t_penyisihan SET wkt_mulai = ?, sisawkt = ? WHERE id = ?"),
            {startTime, remaining, rowId});
}

qint64 writeRunning(const QSqlDatabase& db, qint64 rowId, const QString& now, qint64 remaining) {
    execute(db, QStringLiteral("UPDATE t_penyisihan SET currenttime = ?, sisawkt = ? WHERE id = ?"),
            {now, remaining, rowId});
    // The value is read back with a second statement on the same connection, so the caller gets
    // what the row holds and not only what it passed.
    return scalar(db, QStringLiteral("SELECT sisawkt FROM t_penyisihan WHERE id = ?"), {rowId})
        .toLongLong();
}

}  // namespace zun::store
