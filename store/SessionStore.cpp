#include "store/SessionStore.h"

#include <algorithm>
#include <utility>

#include "store/Sql.h"

namespace zun::store {
namespace {

// The columns of a stored clock read with the database server's time, the start its origin:
// microseconds from clock_start to now and to paused_at, and the paused milliseconds.
const QString kClockColumns = QStringLiteral(
    "TIMESTAMPDIFF(MICROSECOND, clock_start, NOW(3)), "
    "TIMESTAMPDIFF(MICROSECOND, clock_start, paused_at), paused_ms");

// The written figures, then the stored clock and the start's time of day.
const QString kSessionColumns =
    QStringLiteral(
        "id_race_det, aktif, lama, max_salah, max_bypass, hit_mundur, mode_jawab, "
        "wkt, sisawkt, wkt_mulai, currenttime, kendali, ") +
    kClockColumns + QStringLiteral(", DATE_FORMAT(clock_start, '%H:%i:%s')");

// The stored clock at column `at` of q (kClockColumns) and the server's time of the read;
// nullopt when the clock was never started on the server's time.
std::optional<std::pair<StoredClock, qint64>> storedClockOf(const Rows& q, int at) {
    if (q.value(at).isNull()) {
        return std::nullopt;
    }
    StoredClock c;
    if (!q.value(at + 1).isNull()) {
        c.pausedAtUs = q.value(at + 1).toLongLong();
    }
    c.pausedUs = q.value(at + 2).toLongLong() * 1000;
    return std::pair{c, q.value(at).toLongLong()};
}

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
    if (const auto stored = storedClockOf(q, 12)) {
        r.clock = stored->first;
        r.clockNowUs = stored->second;
        const SessionTime t = sessionTime(*r.clock, r.clockNowUs, r.lama);
        r.wkt = t.elapsed;
        r.sisawkt = t.remaining;
        if (r.wktMulai.isEmpty() && t.elapsed >= 0) {
            r.wktMulai = text(q.value(15));  // the start came with no program writing it
        }
    }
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
    Rows q = query(db, QStringLiteral("SELECT id_race_det, wkt, lama, ") + kClockColumns +
                           QStringLiteral(" FROM v_penyisihan WHERE aktif = '1' ORDER BY id "
                                          "LIMIT 1"));
    if (!q.next()) {
        return std::nullopt;
    }
    ActiveSession a{text(q.value(0)), q.value(1).toInt()};
    if (const auto stored = storedClockOf(q, 3)) {
        a.wkt = sessionTime(stored->first, stored->second, q.value(2).toInt()).elapsed;
    }
    return a;
}

int writeKendali(const QSqlDatabase& db, const QString& raceCode, const QString& code) {
    return execute(db, QStringLiteral("UPDATE t_penyisihan SET kendali = ?") + kFirstRowOfRace,
                   {code, raceCode});
}

int writeSessionClock(const QSqlDatabase& db, const QString& raceCode, int32_t wkt, int32_t sisawkt,
                      const std::optional<QString>& wktMulai,
                      const std::optional<QString>& currentTime) {
    QString sql = QStringLiteral("UPDATE t_penyisihan SET wkt = ?, sisawkt = ?");
    QVariantList values{wkt, std::max(0, sisawkt)};  // a late tick never stores less than 0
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
    Rows q = query(db,
                   QStringLiteral("SELECT lama, wkt, kendali, ") + kClockColumns +
                       QStringLiteral(" FROM v_penyisihan WHERE id_race_det = ? ORDER BY id "
                                      "LIMIT 1"),
                   {raceCode});
    if (!q.next()) {
        return std::nullopt;
    }
    SessionClockRow r;
    r.lama = q.value(0).toInt();
    r.wkt = q.value(1).toInt();
    r.kendali = text(q.value(2));
    r.paused = !q.value(4).isNull();
    if (const auto stored = storedClockOf(q, 3)) {
        r.elapsedUs = sessionTime(stored->first, stored->second, r.lama).elapsedUs;
    }
    return r;
}

int startSessionClock(const QSqlDatabase& db, const QString& raceCode, int32_t counter) {
    return execute(db,
                   QStringLiteral("UPDATE t_penyisihan SET clock_start = NOW(3) - INTERVAL ? "
                                  "SECOND, paused_at = NULL, paused_ms = 0") +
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
    // The start stays where it was and the pause's length joins the paused total, in the one
    // statement that clears the pause: a reader sees the pause either running or counted.
    // Assignments run left to right, so paused_at is cleared last.
    return execute(db,
                   QStringLiteral("UPDATE t_penyisihan SET kendali = 'R', paused_ms = paused_ms + "
                                  "IF(paused_at IS NULL, 0, GREATEST(0, TIMESTAMPDIFF(MICROSECOND, "
                                  "paused_at, NOW(3)) DIV 1000)), paused_at = NULL") +
                       kFirstRowOfRace,
                   {raceCode});
}

int stopSession(const QSqlDatabase& db, const QString& raceCode) {
    // The clock stands still at the stop, as a pause holds it: a stopped race keeps the
    // remaining time it was stopped with.
    execute(db,
            QStringLiteral("UPDATE t_penyisihan SET kendali = 'S', paused_at = "
                           "COALESCE(paused_at, NOW(3))") +
                kFirstRowOfRace,
            {raceCode});
    return execute(db,
                   QStringLiteral("UPDATE t_race SET Status = 'S', keterangan = "
                                  "IF(keterangan IN ('Finish', 'Out', 'Game Over'), keterangan, "
                                  "'Dihentikan') WHERE id_race_det = ?"),
                   {raceCode});
}

}  // namespace zun::store
