#include "store/SessionStore.h"

#include "store/Sql.h"

namespace zun::store {
namespace {

const QString kSessionColumns = QStringLiteral(
    "id_race_det, aktif, lama, max_salah, max_bypass, hit_mundur, mode_jawab, wkt, sisawkt, "
    "wkt_mulai, currenttime, kendali");

}  // namespace

SessionRow sessionRowOf(const Rows& q) {
    SessionRow r;
    r.raceCode = text(q.value(0));
    r.aktif = text(q.value(1));
    r.lama = q.value(2).toInt();
    r.maxSalah = q.value(3).toInt();
    r.maxBypass = q.value(4).toInt();
    r.hitMundur = text(q.value(5));
    r.modeJawab = text(q.value(6));
    r.wkt = q.value(7).toInt();
    r.sisawkt = q.value(8).toInt();
    r.wktMulai = text(q.value(9));
    r.currentTime = text(q.value(10));
    r.kendali = text(q.value(11));
    return r;
}

namespace {

// Appended to an UPDATE of t_penyisihan: only the first row with the race code changes, as
// storing into the first row of a select would.
const QString kFirstRowOfRace = QStringLiteral(" WHERE id_race_det = ? ORDER BY id LIMIT 1");

}  // namespace

bool SessionRow::isActive() const {
    QString a = aktif;
    while (a.endsWith(QLatin1Char(' '))) {
        a.chop(1);
    }
    return a == QStringLiteral("1");
}

std::vector<SessionRow> sessionRowsOf(const QSqlDatabase& db, const QString& raceCode) {
    Rows q = query(db,
                   QStringLiteral("SELECT ") + kSessionColumns +
                       QStringLiteral(" FROM v_penyisihan WHERE id_race_det = ? ORDER BY id"),
                   {raceCode});
    std::vector<SessionRow> rows;
    while (q.next()) {
        rows.push_back(sessionRowOf(q));
    }
    return rows;
}

std::optional<SessionRow> firstActive(const std::vector<SessionRow>& rows) {
    for (const SessionRow& r : rows) {
        if (r.isActive()) {
            return r;
        }
    }
    return std::nullopt;
}

std::optional<SessionRow> activeSessionRow(const QSqlDatabase& db, const QString& raceCode) {
    Rows q = query(db,
                   QStringLiteral("SELECT ") + kSessionColumns +
                       QStringLiteral(" FROM v_penyisihan WHERE aktif = '1' AND "
                                      "id_race_det = ? ORDER BY id LIMIT 1"),
                   {raceCode});
    if (!q.next()) {
        return std::nullopt;
    }
    return sessionRowOf(q);
}

std::optional<ActiveSession> lookupActiveSession(const QSqlDatabase& db) {
    Rows q = query(db, QStringLiteral("SELECT id_race_det, wkt FROM v_penyisihan "
                                      "WHERE aktif = '1' ORDER BY id LIMIT 1"));
    if (!q.next()) {
        return std::nullopt;
    }
    return ActiveSession{text(q.value(0)), q.value(1).toInt()};
}

int writeKendali(const QSqlDatabase& db, const QString& raceCode, const QString& code) {
    return execute(db, QStringLiteral("UPDATE t_penyisihan SET kendali = ?") + kFirstRowOfRace,
                   {code, raceCode});
}

int writeSessionClock(const QSqlDatabase& db, const QString& raceCode, int32_t wkt, int32_t sisawkt,
                      const std::optional<QString>& wktMulai,
                      const std::optional<QString>& currentTime) {
    QString sql = QStringLiteral("UPDATE t_penyisihan SET wkt = ?, sisawkt = ?");
    QVariantList values{wkt, sisawkt};
    if (wktMulai) {
        sql += QStringLiteral(", wkt_mulai = ?");
        values << *wktMulai;
    }
    if (currentTime) {
        sql += QStringLiteral(", currenttime = ?");
        values << *currentTime;
    }
    sql += kFirstRowOfRace;
    values << raceCode;
    return execute(db, sql, values);
}

std::optional<SessionClockRow> readSessionClock(const QSqlDatabase& db, const QString& raceCode) {
    Rows q =
        query(db,
              QStringLiteral("SELECT lama, wkt, kendali, TIMESTAMPDIFF(MICROSECOND, "
                             "clock_start, COALESCE(paused_at, NOW(3))), paused_at IS NOT "
                             "NULL FROM v_penyisihan WHERE id_race_det = ? ORDER BY id LIMIT 1"),
              {raceCode});
    if (!q.next()) {
        return std::nullopt;
    }
    SessionClockRow r;
    r.lama = q.value(0).toInt();
    r.wkt = q.value(1).toInt();
    r.kendali = text(q.value(2));
    if (!q.value(3).isNull()) {
        r.elapsedUs = q.value(3).toLongLong();
    }
    r.paused = q.value(4).toInt() != 0;
    return r;
}

int startSessionClock(const QSqlDatabase& db, const QString& raceCode, int32_t counter) {
    return execute(db,
                   QStringLiteral("UPDATE t_penyisihan SET clock_start = NOW(3) - INTERVAL ? "
                                  "SECOND, paused_at = NULL") +
                       kFirstRowOfRace,
                   {counter, raceCode});
}

int pauseSession(const QSqlDatabase& db, const QString& raceCode) {
    return execute(db,
                   QStringLiteral("UPDATE t_penyisihan SET kendali = 'P', paused_at = "
                                  "COALESCE(paused_at, NOW(3))") +
                       kFirstRowOfRace,
                   {raceCode});
}

int resumeSession(const QSqlDatabase& db, const QString& raceCode) {
    // The pause shifts the stored start rather than adding up paused seconds: the elapsed
    // time stays one subtraction from the start, for every reader and for a program that
    // takes the clock over. Assignments run left to right, so paused_at is cleared last.
    return execute(db,
                   QStringLiteral("UPDATE t_penyisihan SET kendali = 'R', clock_start = "
                                  "IF(paused_at IS NULL OR clock_start IS NULL, clock_start, "
                                  "clock_start + INTERVAL TIMESTAMPDIFF(MICROSECOND, paused_at, "
                                  "NOW(3)) MICROSECOND), paused_at = NULL") +
                       kFirstRowOfRace,
                   {raceCode});
}

int stopSession(const QSqlDatabase& db, const QString& raceCode) {
    writeKendali(db, raceCode, QStringLiteral("S"));
    return execute(db,
                   QStringLiteral("UPDATE t_race SET Status = 'S', keterangan = "
                                  "IF(keterangan IN ('Finish', 'Out', 'Game Over'), keterangan, "
                                  "'Dihentikan') WHERE id_race_det = ?"),
                   {raceCode});
}

}  // namespace zun::store
