#include "store/SessionStore.h"

#include "store/Sql.h"

namespace zun::store {
namespace {

const QString kSessionColumns = QStringLiteral(
    "id_race_det, aktif, lama, max_salah, max_bypass, hit_mundur, mode_jawab, wkt, sisawkt, "
    "wkt_mulai, currenttime, kendali");

SessionRow readRow(const Rows& q) {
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
                       QStringLiteral(" FROM t_penyisihan WHERE id_race_det = ? ORDER BY id"),
                   {raceCode});
    std::vector<SessionRow> rows;
    while (q.next()) {
        rows.push_back(readRow(q));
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
                       QStringLiteral(" FROM t_penyisihan WHERE aktif = '1' AND "
                                      "id_race_det = ? ORDER BY id LIMIT 1"),
                   {raceCode});
    if (!q.next()) {
        return std::nullopt;
    }
    return readRow(q);
}

std::optional<ActiveSession> lookupActiveSession(const QSqlDatabase& db) {
    Rows q = query(db, QStringLiteral("SELECT id_race_det, wkt FROM t_penyisihan "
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

}  // namespace zun::store
