/*
 * Reads and writes a participant's race record, answers and presence in the race views and tables.
 * Each write takes one of two paths: when ownAccountToken yields a token, a stored function
 * (zun_catat, zun_selesai, zun_jawab, zun_hadir) does the work under that claim; otherwise an
 * UPDATE built here, or zun_jawab_langsung, runs directly. kOwnRecord is the shared selection of
 * the participant's first permitted record. RaceRecordChanges::minus, empty and applyTo let a
 * caller send only what differs and keep a cached RaceRecord in step. raceRecordOf and
 * currentPackageOf decode rows by column position, so every select list they read must keep that
 * order.
 */
#include "store/RaceStore.h"

#include <algorithm>

#include "store/OwnAccount.h"
#include "store/SameText.h"
#include "store/Sql.h"

namespace zun::store {
namespace {

// The participant's own record, as every procedure of the race screen selects it.
const QString kOwnRecord =
    QStringLiteral(" WHERE id_race_det = ? AND id_peserta = ? AND ijin = '1' ORDER BY id LIMIT 1");

// Column assignments of a change, in a fixed order; names are ours, values are bound. A
// record that ended keeps its Status and its ending, by the same database functions the
// pupils' writes go through; keterangan comes first, so its rule sees the Status as it was.
void assignments(const RaceRecordChanges& c, QStringList& sets, QVariantList& values) {
    // Each call appends a "column = ?" text and its value together, so sets and values stay
    // aligned position for position; the callers append the WHERE values after all of them.
    auto add = [&](const char* column, const QVariant& v) {
        sets << QString::fromLatin1(column) + QStringLiteral(" = ?");
        values << v;
    };
    if (c.keterangan) {
        sets << QStringLiteral("keterangan = zun_keterangan_baru(Status, keterangan, ?)");
        values << *c.keterangan;
    }
    if (c.status) {
        // The IF keeps the stored Status when zun_berakhir reports it as ended; otherwise the
        // bound value is written.
        sets << QStringLiteral("Status = IF(zun_berakhir(Status), Status, ?)");
        values << *c.status;
    }
    if (c.skor)
        add("skor", *c.skor);
    if (c.benar)
        add("benar", *c.benar);
    if (c.salah)
        add("salah", *c.salah);
    if (c.totBypass)
        add("tot_bypass", *c.totBypass);
    if (c.totalsoal)
        add("totalsoal", *c.totalsoal);
    if (c.sisaWkt)
        add("sisa_wkt", std::max(0, *c.sisaWkt));  // a remaining time is never below 0
    if (c.kecepatan)
        add("kecepatan", *c.kecepatan);
}

// The arguments of zun_catat after the token, record id and race code: NULL keeps a column.
// The counts and score are not among them: on a pupil's machine the server counts the stored
// answers itself, and a change of counts only asks it to.
QVariantList functionArguments(const RaceRecordChanges& c) {
    // The order must match zun_catat's parameters after the first three. A change that holds only
    // counts or a score reaches the function as four nulls.
    auto opt = [](const auto& v) { return v ? QVariant(*v) : QVariant(); };
    return {opt(c.status), opt(c.keterangan), opt(c.sisaWkt), opt(c.kecepatan)};
}

// Seven placeholders: the token, a record id, a race code, then the four values from
// functionArguments. updateRaceRecord passes an empty race code, and updateRaceRecordOf passes id
// 0.
const QString kRecordFunction = QStringLiteral("SELECT zun_catat(?, ?, ?, ?, ?, ?, ?)");

}  // namespace

// Reads columns 0 to 14 by position, so any query or result set handed in must list them in the
// order given in the header; benar and salah are read as doubles.
RaceRecord raceRecordOf(const Rows& q) {
    RaceRecord r;
    r.id = q.value(0).toLongLong();
    r.raceCode = text(q.value(1));
    r.participantId = text(q.value(2));
    r.packageCode = text(q.value(3));
    r.circuitCode = text(q.value(4));
    r.status = text(q.value(5));
    r.keterangan = text(q.value(6));
    r.skor = q.value(7).toInt();
    r.benar = q.value(8).toDouble();
    r.salah = q.value(9).toDouble();
    r.totBypass = q.value(10).toInt();
    r.totalsoal = q.value(11).toInt();
    r.sisaWkt = q.value(12).toInt();
    r.kecepatan = q.value(13).toDouble();
    r.screenUid = text(q.value(14));
    return r;
}

std::optional<RaceRecord> raceRecord(const QSqlDatabase& db, const QString& raceCode,
                                     const QString& participantId) {
    // kOwnRecord supplies the WHERE clause, whose two placeholders take raceCode and participantId
    // in that order.
    Rows q = query(db,
                   QStringLiteral("SELECT id, id_race_det, id_peserta, kd_paket, kd_sirkuit, "
                                  "Status, keterangan, skor, benar, salah, tot_bypass, "
                                  "totalsoal, sisa_wkt, kecepatan, screen_uid FROM v_race") +
                       kOwnRecord,
                   {raceCode, participantId});
    // Only the first permitted row by id is read; with none, the caller gets nullopt.
    if (!q.next()) {
        return std::nullopt;
    }
    RaceRecord r = raceRecordOf(q);
    return r;
}

// True when no field is set; both update functions then return 0 without any statement.
bool RaceRecordChanges::empty() const {
    return !status && !keterangan && !skor && !benar && !salah && !totBypass && !totalsoal &&
           !sisaWkt && !kecepatan;
}

// Keeps only the set fields whose value differs. For example, skor 12 against a stored 12 is
// dropped, while 15 against 12 is kept; a field unset here stays unset.
RaceRecordChanges RaceRecordChanges::minus(const RaceRecord& r) const {
    RaceRecordChanges d;
    // A text written in another letter case is kept as it is: the database sees it as equal.
    if (status && !sameText(*status, r.status))
        d.status = status;
    if (keterangan && !sameText(*keterangan, r.keterangan))
        d.keterangan = keterangan;
    if (skor && *skor != r.skor)
        d.skor = skor;
    if (benar && *benar != r.benar)
        d.benar = benar;
    if (salah && *salah != r.salah)
        d.salah = salah;
    if (totBypass && *totBypass != r.totBypass)
        d.totBypass = totBypass;
    if (totalsoal && *totalsoal != r.totalsoal)
        d.totalsoal = totalsoal;
    if (sisaWkt && *sisaWkt != r.sisaWkt)
        d.sisaWkt = sisaWkt;
    // kecepatan is stored as DOUBLE but computed in single precision: compare as stored.
    if (kecepatan && *kecepatan != r.kecepatan)
        d.kecepatan = kecepatan;
    return d;
}

// Unset fields leave the record as it is, so applying a change after a write keeps a cached copy
// equal to what was sent.
void RaceRecordChanges::applyTo(RaceRecord& r) const {
    if (status)
        r.status = *status;
    if (keterangan)
        r.keterangan = *keterangan;
    if (skor)
        r.skor = *skor;
    if (benar)
        r.benar = *benar;
    if (salah)
        r.salah = *salah;
    if (totBypass)
        r.totBypass = *totBypass;
    if (totalsoal)
        r.totalsoal = *totalsoal;
    if (sisaWkt)
        r.sisaWkt = *sisaWkt;
    if (kecepatan)
        r.kecepatan = *kecepatan;
}

// Returns the function's integer result on the token path and the affected row count otherwise.
// For example, a change with status "S" and sisaWkt -5 builds "UPDATE t_race SET Status =
// IF(zun_berakhir(Status), Status, ?), sisa_wkt = ? WHERE id = ?" and binds "S", 0 and the record
// id.
int updateRaceRecord(const QSqlDatabase& db, int64_t recordId, const RaceRecordChanges& c) {
    if (c.empty()) {
        return 0;
    }
    if (const auto token = ownAccountToken(db)) {
        return scalar(db, kRecordFunction,
                      QVariantList{*token, QVariant::fromValue<qlonglong>(recordId), QString()} +
                          functionArguments(c))
            .toInt();
    }
    QStringList sets;
    QVariantList values;
    assignments(c, sets, values);
    // The id goes last to fill the trailing "WHERE id = ?".
    values << QVariant::fromValue<qlonglong>(recordId);
    return execute(db,
                   QStringLiteral("UPDATE t_race SET ") + sets.join(QStringLiteral(", ")) +
                       QStringLiteral(" WHERE id = ?"),
                   values);
}

int updateRaceRecordOf(const QSqlDatabase& db, const QString& raceCode,
                       const QString& participantId, const RaceRecordChanges& c) {
    if (c.empty()) {
        return 0;
    }
    if (const auto token = ownAccountToken(db)) {
        // On this path participantId is not sent; record id 0 with the race code names the record.
        return scalar(db, kRecordFunction, QVariantList{*token, 0, raceCode} + functionArguments(c))
            .toInt();
    }
    QStringList sets;
    QVariantList values;
    assignments(c, sets, values);
    // These fill kOwnRecord's two placeholders, after all the assignment values.
    values << raceCode << participantId;
    return execute(
        db, QStringLiteral("UPDATE t_race SET ") + sets.join(QStringLiteral(", ")) + kOwnRecord,
        values);
}

// COALESCE keeps the first stamp, so a second call changes no value; the token path sends only the
// token and race code.
int recordFinish(const QSqlDatabase& db, const QString& raceCode, const QString& participantId) {
    if (const auto token = ownAccountToken(db)) {
        return scalar(db, QStringLiteral("SELECT zun_selesai(?, ?)"), {*token, raceCode}).toInt();
    }
    return execute(
        db,
        QStringLiteral("UPDATE t_race SET finish_at = COALESCE(finish_at, NOW(3))") + kOwnRecord,
        {raceCode, participantId});
}

AnswerSums answerSums(const QSqlDatabase& db, const QString& recordCode, const QString& packageCode,
                      const QString& participantId, const RaceBounds& bounds) {
    // Running sums over the answers in the order they were stored (the order they were
    // given: the journal sends them in that order) tell which answers came after the end.
    constexpr int kNoBound = 1 << 30;
    // A bound of 0 or less becomes 2^30, which the running sums and seconds are not expected to
    // reach. Example: with finishScore 10 and answers scoring 4, 4, 4, 4, score_before is 0, 4, 8,
    // 12, so three answers count: rows 3, nilai 12.
    auto bound = [](int b) { return b > 0 ? b : kNoBound; };
    Rows q = query(
        db,
        QStringLiteral("SELECT COUNT(*), COALESCE(SUM(nilai), 0), COALESCE(SUM(bypass), 0) FROM ("
                       "SELECT t_det_race.nilai, t_det_race.bypass, t_det_race.given_wkt, "
                       "SUM(t_det_race.nilai) OVER w - t_det_race.nilai AS score_before, "
                       "SUM(IF(t_det_race.nilai = 0 AND t_det_race.bypass = 0, 1, 0)) OVER w - "
                       "IF(t_det_race.nilai = 0 AND t_det_race.bypass = 0, 1, 0) AS wrong_before "
                       "FROM v_race AS t_race INNER JOIN v_det_race AS t_det_race "
                       "ON t_race.id_race_det = t_det_race.id_race_det AND "
                       "t_det_race.id_peserta = t_race.id_peserta WHERE t_race.id_race_det = ? AND "
                       "t_race.kd_paket = ? AND t_race.ijin = '1' AND t_det_race.id_peserta = ? "
                       "WINDOW w AS (ORDER BY t_det_race.id ROWS UNBOUNDED PRECEDING)) AS given "
                       "WHERE score_before < ? AND wrong_before < ? AND "
                       "(given_wkt IS NULL OR given_wkt < ?)"),
        {recordCode, packageCode, participantId, bound(bounds.finishScore),
         bound(bounds.wrongLimit), bound(bounds.totalSeconds)});
    // The aggregate has no GROUP BY, so it yields one row; with no matching answers, COUNT and the
    // COALESCEs give 0, 0, 0.
    AnswerSums s;
    if (q.next()) {
        s.rows = q.value(0).toInt();
        s.nilai = q.value(1).toInt();
        s.bypass = q.value(2).toInt();
    }
    return s;
}

// An unknown time binds as a typed NULL; answerSums counts such answers against any time bound.
// The result is true only when the function returns 1.
bool insertAnswer(const QSqlDatabase& db, const AnswerRecord& a) {
    const QVariant given =
        a.givenWkt ? QVariant(*a.givenWkt) : QVariant(QMetaType::fromType<int>());
    if (const auto token = ownAccountToken(db)) {
        // The token path does not send participantId.
        return scalar(db, QStringLiteral("SELECT zun_jawab(?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                      {*token, a.raceCode, a.soal, a.jwbsiswa, a.key, a.nilai, a.skipped ? 1 : 0,
                       a.ket, a.uid, given})
                   .toInt() == 1;
    }
    // On a repeated uid the row is left as it is.
    return scalar(db, QStringLiteral("SELECT zun_jawab_langsung(?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                  {a.raceCode, a.participantId, a.soal, a.jwbsiswa, a.key, a.nilai,
                   a.skipped ? 1 : 0, a.ket, a.uid, given})
               .toInt() == 1;
}

Presence refreshPresence(const QSqlDatabase& db, const QString& raceCode,
                         const QString& participantId, const QString& screenUid, bool leaving) {
    // Only one of these two fixed literals is spliced into the UPDATE text; every other value is
    // bound.
    const QString seen = leaving ? QStringLiteral("NULL") : QStringLiteral("NOW(3)");
    const auto token = ownAccountToken(db);
    const int changed =
        token ? scalar(db, QStringLiteral("SELECT zun_hadir(?, ?, ?, ?)"),
                       {*token, raceCode, screenUid.isNull() ? QStringLiteral("") : screenUid,
                        leaving ? 1 : 0})
                    .toInt()
              : execute(
                    db,
                    QStringLiteral("UPDATE t_race SET last_seen = ") + seen +
                        QStringLiteral(" WHERE id_race_det = ? AND id_peserta = ? AND "
                                       "ijin = '1' AND COALESCE(screen_uid, '') = ? "
                                       "ORDER BY id LIMIT 1"),
                    // A null text would bind as NULL, which equals nothing.
                    {raceCode, participantId, screenUid.isNull() ? QStringLiteral("") : screenUid});
    // Any changed row means this screen still holds the record.
    if (changed > 0) {
        return Presence::Refreshed;
    }
    // Nothing changed: the record went, another login holds it, or the time was the same.
    const auto record = raceRecord(db, raceCode, participantId);
    if (!record) {
        return Presence::NoRecord;
    }
    // The record's screen_uid is compared with this screen's. Qt compares null and empty texts as
    // equal, so a null screenUid matches an unclaimed record.
    return record->screenUid == screenUid ? Presence::Refreshed : Presence::Displaced;
}

std::optional<ParticipantIdentity> participantIdentity(const QSqlDatabase& db,
                                                       const QString& participantId) {
    // Only the first row by id with the user id is read; warna stays a QVariant so a NULL
    // survives.
    Rows q = query(db,
                   QStringLiteral("SELECT nama, kelas, warna FROM v_peserta WHERE "
                                  "id_peserta = ? ORDER BY id LIMIT 1"),
                   {participantId});
    if (!q.next()) {
        return std::nullopt;
    }
    return ParticipantIdentity{text(q.value(0)), text(q.value(1)), q.value(2)};
}

// Columns are read by position: kd_paket, bil_negatif, batas_bawah, batas_atas. batas_bawah is
// narrowed to int16_t by the cast.
CurrentPackage currentPackageOf(const Rows& q) {
    CurrentPackage p;
    p.code = text(q.value(0));
    p.negatives = q.value(1);
    p.lowerBound = static_cast<int16_t>(q.value(2).toInt());
    p.rangeLimit = q.value(3);
    return p;
}

std::optional<CurrentPackage> currentPackage(const QSqlDatabase& db) {
    // The package is the first row by id whose indeks_paket is '1'; with none, the caller gets
    // nullopt.
    Rows q = query(db, QStringLiteral("SELECT kd_paket, bil_negatif, batas_bawah, batas_atas "
                                      "FROM v_paket WHERE indeks_paket = '1' ORDER BY id "
                                      "LIMIT 1"));
    if (!q.next()) {
        return std::nullopt;
    }
    return currentPackageOf(q);
}

}  // namespace zun::store
