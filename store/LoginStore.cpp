/*
 * Reads and writes the race and package views behind the login screens with parameterised SQL
 * through the query, scalar and execute helpers. The claim, set and reset writes first ask
 * ownAccountToken. With a token they call a server function and return its integer result;
 * otherwise they run a conditional UPDATE and return the rows changed. Status moves between M,
 * which a login may claim, and Race, held by one screen whose last_seen lets releaseStaleRecord
 * tell a gone screen from a live one.
 */
#include "store/LoginStore.h"

#include "store/OwnAccount.h"
#include "store/PupilAccounts.h"
#include "store/Sql.h"

namespace zun::store {

QStringList activeSessionIds(const QSqlDatabase& db) {
    // The flag is bound as the text 1, as ijin is in the statements below.
    Rows q = query(db,
                   QStringLiteral("select id_race_det from v_penyisihan where aktif = ? "
                                  "order by id"),
                   {QStringLiteral("1")});
    QStringList ids;
    while (q.next()) {
        ids << text(q.value(0));
    }
    return ids;
}

QStringList packageIndexes(const QSqlDatabase& db) {
    Rows q = query(db, QStringLiteral("select indeks_paket from v_paket "
                                      "where indeks_paket <> '' order by indeks_paket asc"));
    QStringList indexes;
    while (q.next()) {
        indexes << text(q.value(0));
    }
    return indexes;
}

QList<LoginRaceRecord> permittedRaceRecords(const QSqlDatabase& db, const QString& raceCode,
                                            const QString& participantId) {
    Rows q = query(db,
                   QStringLiteral("select id_race_det, kd_paket, kd_sirkuit, Status "
                                  "from v_race where id_race_det = ? and id_peserta = ? "
                                  "and ijin = ? order by id"),
                   {raceCode, participantId, QStringLiteral("1")});
    QList<LoginRaceRecord> records;
    while (q.next()) {
        records.append(LoginRaceRecord{text(q.value(0)), text(q.value(1)), text(q.value(2)),
                                       text(q.value(3))});
    }
    return records;
}

std::optional<PackageBounds> packageOfRecord(const QSqlDatabase& db, const QString& participantId,
                                             const QString& raceCode, double packageIndex) {
    // packageIndex is bound against t_race.ijin. With order by t_paket.id and limit 1, the lowest
    // package row wins when the join matches several.
    Rows q = query(
        db,
        QStringLiteral("select t_race.kd_paket, t_paket.bil_negatif, t_paket.batas_bawah, "
                       "t_paket.batas_atas from v_paket as t_paket inner join v_race as t_race "
                       "on t_paket.kd_paket = t_race.kd_paket "
                       "where t_race.id_peserta = ? and t_race.id_race_det = ? "
                       "and t_race.ijin = ? order by t_paket.id limit 1"),
        {participantId, raceCode, packageIndex});
    if (!q.next()) {
        return std::nullopt;
    }
    return PackageBounds{text(q.value(0)), q.value(1), q.value(2), q.value(3)};
}

int claimRaceRecord(const QSqlDatabase& db, const QString& raceCode, const QString& participantId,
                    const QString& screenUid) {
    // An empty screenUid binds as SQL NULL rather than an empty string, so a claim without a
    // screen leaves screen_uid null.
    const QVariant screen = screenUid.isEmpty() ? QVariant() : QVariant(screenUid);
    // On a pupil's own account the server function picks the record from the token, so
    // participantId is not passed.
    if (const auto token = ownAccountToken(db)) {
        return scalar(db, QStringLiteral("SELECT zun_klaim(?, ?, ?)"), {*token, raceCode, screen})
            .toInt();
    }
    // The Status = M test inside the UPDATE makes the claim atomic: of two machines at once, the
    // second finds Race and changes 0 rows. last_seen is stamped now so releaseStaleRecord does
    // not take the fresh claim as stale.
    return execute(db,
                   QStringLiteral("update t_race set Status = ?, screen_uid = ?, "
                                  "last_seen = NOW(3) where id_race_det = ? and "
                                  "id_peserta = ? and ijin = ? and Status = ?"),
                   {QStringLiteral("Race"), screen, raceCode, participantId, QStringLiteral("1"),
                    QStringLiteral("M")});
}

int setRaceStatus(const QSqlDatabase& db, const QString& raceCode, const QString& participantId,
                  const QString& status) {
    if (const auto token = ownAccountToken(db)) {
        return scalar(db, QStringLiteral("SELECT zun_status(?, ?, ?)"), {*token, raceCode, status})
            .toInt();
    }
    // zun_berakhir on the server decides which statuses count as ended; those rows are skipped.
    return execute(db,
                   QStringLiteral("update t_race set Status = ? where id_race_det = ? and "
                                  "id_peserta = ? and ijin = ? and not zun_berakhir(Status)"),
                   {status, raceCode, participantId, QStringLiteral("1")});
}

int resetRaceStatus(const QSqlDatabase& db, const QString& raceCode, const QString& participantId) {
    if (const auto token = ownAccountToken(db)) {
        return scalar(db, QStringLiteral("SELECT zun_lepas(?, ?)"), {*token, raceCode}).toInt();
    }
    // No ijin test here: any of the participant's records in the session at Race goes back to M.
    return execute(db,
                   QStringLiteral("update t_race set Status = ? where id_race_det = ? and "
                                  "id_peserta = ? and Status = ?"),
                   {QStringLiteral("M"), raceCode, participantId, QStringLiteral("Race")});
}

Release releaseStaleRecord(const QSqlDatabase& db, const QString& raceCode,
                           const QString& participantId) {
    // The teacher letting a pupil in again also lets in every account the server blocked
    // after too many wrong passwords (a classmate's guesses may have blocked it).
    unblockPupilAccounts(db);
    // Judged on the server's clock. With kStaleAfterSeconds 15, a last_seen of 10:00:00 is
    // released once NOW(3) passes 10:00:15, and a row never seen (null) at once.
    const int released = execute(
        db,
        QStringLiteral("update t_race set Status = ? where id_race_det = ? and id_peserta = ? "
                       "and Status = ? and (last_seen is null or last_seen < "
                       "NOW(3) - INTERVAL ? SECOND)"),
        {QStringLiteral("M"), raceCode, participantId, QStringLiteral("Race"), kStaleAfterSeconds});
    if (released > 0) {
        return Release::Released;
    }
    // Nothing was released: counting rows still at Race tells a live screen (count above 0) from a
    // participant who was not racing.
    const QVariant racing = scalar(db,
                                   QStringLiteral("select count(*) from t_race where id_race_det = "
                                                  "? and id_peserta = ? and Status = ?"),
                                   {raceCode, participantId, QStringLiteral("Race")});
    return racing.toInt() > 0 ? Release::LiveScreen : Release::NotRacing;
}

}  // namespace zun::store
