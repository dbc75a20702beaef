#include "store/RaceRound.h"

#include "store/OwnAccount.h"
#include "store/Sql.h"

namespace zun::store {
namespace {

QVariant optionalInt(const std::optional<int>& v) {
    return v ? QVariant(*v) : QVariant(QMetaType::fromType<int>());
}
QVariant optionalDouble(const std::optional<double>& v) {
    return v ? QVariant(*v) : QVariant(QMetaType::fromType<double>());
}
QVariant tokenOf(const QSqlDatabase& db) {
    const auto token = ownAccountToken(db);
    return token ? QVariant(*token) : QVariant(QMetaType::fromType<QString>());
}

// The standings part of a round on its own: a plain prepared SELECT costs the server less
// than the procedure (no stored-program executor around it). The standings' columns are the
// views' (db/schema.sql), which the procedure's first result set reads too. The complete read
// joins the names and colours; a read of what changed since does not (the screen has them
// from its complete read): one table, so the server plans it in a fraction of the join's
// time, ten times a second per screen.
const QString kAllStandings = QStringLiteral("SELECT * FROM v_klasemen WHERE id_race_det = ?");
const QString kChangedStandings =
    QStringLiteral("SELECT * FROM v_klasemen_berubah WHERE id_race_det = ? AND chg > ?");

}  // namespace

RaceRound raceRound(const QSqlDatabase& db, const RoundRequest& r) {
    const bool writes = r.presence || (r.recordId > 0 && (r.sisaWkt || r.kecepatan));
    if (!r.rest && !writes) {
        RaceRound round;
        Rows q = r.after ? query(db, kChangedStandings,
                                 {r.raceCode, QVariant::fromValue<qlonglong>(*r.after)})
                         : query(db, kAllStandings, {r.raceCode});
        while (q.next()) {
            round.standings.push_back(standingsRowOf(q));
        }
        return round;
    }
    const QVariant after = r.after ? QVariant::fromValue<qlonglong>(*r.after)
                                   : QVariant(QMetaType::fromType<qlonglong>());
    std::vector<NativeResult::Set> sets =
        resultSets(db, QStringLiteral("CALL zun_putaran(?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                   {tokenOf(db), r.raceCode, r.participantId, after, r.rest ? 1 : 0,
                    QVariant::fromValue<qlonglong>(r.recordId), optionalInt(r.sisaWkt),
                    optionalDouble(r.kecepatan), r.presence ? 1 : 0,
                    r.screenUid.isNull() ? QStringLiteral("") : r.screenUid});
    RaceRound round;
    auto rowsOf = [&sets](size_t k) {
        NativeResult n;
        if (k < sets.size()) {
            n.rows = std::move(sets[k]);
        }
        return Rows(std::move(n));
    };
    {
        Rows q = rowsOf(0);
        while (q.next()) {
            round.standings.push_back(standingsRowOf(q));
        }
    }
    if (!r.rest) {
        return round;
    }
    if (sets.size() < 4) {
        throw DbError(QStringLiteral("a round without its session, package and record"), false);
    }
    round.hasRest = true;
    {
        Rows q = rowsOf(1);
        while (q.next()) {
            round.sessions.push_back(sessionRowOf(q));
        }
    }
    if (Rows q = rowsOf(2); q.next()) {
        round.package = currentPackageOf(q);
    }
    if (Rows q = rowsOf(3); q.next()) {
        round.record = raceRecordOf(q);
    }
    return round;
}

CountedAnswer storeAnswerCounted(const QSqlDatabase& db, const AnswerRecord& a,
                                 const QString& packageCode, const RaceBounds& bounds,
                                 const QString& screenUid) {
    const QVariant given =
        a.givenWkt ? QVariant(*a.givenWkt) : QVariant(QMetaType::fromType<int>());
    std::vector<NativeResult::Set> sets = resultSets(
        db, QStringLiteral("CALL zun_jawab_hitung(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
        {tokenOf(db), a.raceCode, a.participantId, a.soal, a.jwbsiswa, a.key, a.nilai,
         a.skipped ? 1 : 0, a.ket, a.uid, given, packageCode, bounds.finishScore, bounds.wrongLimit,
         bounds.totalSeconds, screenUid.isNull() ? QStringLiteral("") : screenUid});
    if (sets.empty() || sets.front().empty() || sets.front().front().size() < 5) {
        throw DbError(QStringLiteral("an answer stored without its counts"), false);
    }
    const auto& row = sets.front().front();
    CountedAnswer c;
    c.added = row[0].toInt() == 1;
    c.sums.rows = row[1].toInt();
    c.sums.nilai = row[2].toInt();
    c.sums.bypass = row[3].toInt();
    c.recordId = row[4].toLongLong();
    return c;
}

}  // namespace zun::store
