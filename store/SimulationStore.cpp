/*
 * Sets up simulated and sample races directly in the race tables and reports figures for checking
 * a run. prepareSimulatedRace chains the steps: next race code, circuit, session row, package,
 * clock, then each participant's enrolment and optional login. prepareSampleRace applies the
 * schema and seed files, reuses the first session row, and enrols the given pupils on fixed
 * circuit and package codes. The remaining functions count stored answers, read server statement
 * counters and count participants outside the simulation class.
 */
#include "store/SimulationStore.h"

#include "store/PupilAccounts.h"
#include "store/Schema.h"
#include "store/SessionStore.h"
#include "store/Sql.h"

namespace zun::store {

// Rewrites the first session row by id into an active session with this code, its stored clock
// cleared; a new row is inserted only when the table holds none.
void prepareSimulatedSession(const QSqlDatabase& db, const QString& raceCode, int lama,
                             int maxSalah, int maxBypass, const QString& modeJawab) {
    // sisawkt starts at the whole race in seconds: lama 10 gives 600.
    const QVariantList values{raceCode, lama, maxSalah, maxBypass, modeJawab, lama * 60};
    const int changed = execute(
        db,
        QStringLiteral("UPDATE t_penyisihan SET id_race_det = ?, aktif = '1', lama = ?, "
                       "max_salah = ?, max_bypass = ?, hit_mundur = '', mode_jawab = ?, wkt = 0, "
                       "sisawkt = ?, wkt_mulai = '', currenttime = '', kendali = '', "
                       "clock_start = NULL, paused_at = NULL, paused_ms = 0 ORDER BY id LIMIT 1"),
        values);
    // A changed count of 0 alone does not show that the table is empty, so the row count decides
    // whether to insert.
    if (changed == 0 &&
        scalar(db, QStringLiteral("SELECT COUNT(*) FROM t_penyisihan")).toInt() == 0) {
        addSimulatedSession(db, raceCode, lama, maxSalah, maxBypass, modeJawab);
    }
}

SimulatedRace prepareSimulatedRace(const QSqlDatabase& db, const SimulatedRacePlan& plan) {
    SimulatedRace race;
    // The code is the prefix plus the highest stored number plus one, padded to four digits:
    // prefix "SM" with highest 7 gives "SM0008".
    race.raceCode = QStringLiteral("%1%2")
                        .arg(plan.codePrefix)
                        .arg(highestRaceNumber(db, plan.codePrefix) + 1, 4, 10, QLatin1Char('0'));
    ensureCircuit(db, plan.circuit, plan.track);
    // Unlike prepareSimulatedSession, this adds a new session row, with mode_jawab "O", a
    // wrong-answer limit of 30000 and no skips.
    addSimulatedSession(db, race.raceCode, plan.lama, 30000, 0, QStringLiteral("O"));
    race.package = currentPackage(db);
    // "T-B-S" is used when no current package is found.
    race.packageCode = race.package ? race.package->code : QStringLiteral("T-B-S");
    // The clock starts at wkt 0 with the full lama * 60 seconds left; currenttime is left
    // untouched.
    writeSessionClock(db, race.raceCode, 0, plan.lama * 60, plan.startClock, std::nullopt);
    for (int i = 0; i < plan.participants; ++i) {
        const SamplePupil p = plan.pupil(race.raceCode, i);
        enrolSimulatedParticipant(db, race.raceCode, p.id, p.nama, p.warna, plan.circuit,
                                  race.packageCode);
        // Each login overwrites ownAccounts, so it ends as the result for the last participant.
        if (plan.password) {
            race.ownAccounts = setSimulatedLogin(db, race.raceCode, p.id, plan.password(p.id));
        }
    }
    return race;
}

void prepareSampleRace(const QSqlDatabase& db, const QString& raceCode, int lama, int maxSalah,
                       const std::vector<SamplePupil>& pupils) {
    // Schema and seed are applied before the session, because the session and enrolment write into
    // their tables.
    applySqlFile(db, schemaFile());
    applySqlFile(db, seedFile());
    // Skip limit 99 and an empty answer mode.
    prepareSimulatedSession(db, raceCode, lama, maxSalah, 99, QString());
    for (const SamplePupil& p : pupils) {
        enrolSimulatedParticipant(db, raceCode, p.id, p.nama, p.warna, QStringLiteral("S01"),
                                  QStringLiteral("T-B-S"));
    }
}

void addSimulatedSession(const QSqlDatabase& db, const QString& raceCode, int lama, int maxSalah,
                         int maxBypass, const QString& modeJawab) {
    execute(db,
            QStringLiteral("INSERT INTO t_penyisihan (id_race_det, aktif, lama, max_salah, "
                           "max_bypass, hit_mundur, mode_jawab, wkt, sisawkt, wkt_mulai, "
                           "currenttime, kendali) VALUES (?, '1', ?, ?, ?, '', ?, 0, ?, '', '', "
                           "'')"),
            {raceCode, lama, maxSalah, maxBypass, modeJawab, lama * 60});
}

void endSimulatedSession(const QSqlDatabase& db, const QString& raceCode) {
    // Removes every session row with the code, not only the first.
    execute(db, QStringLiteral("DELETE FROM t_penyisihan WHERE id_race_det = ?"), {raceCode});
}

ServerCounters serverCounters(const QSqlDatabase& db) {
    ServerCounters c;
    // Names are matched case-insensitively; a counter the server does not return keeps the value
    // ServerCounters starts with.
    Rows q = query(db, QStringLiteral("SHOW GLOBAL STATUS WHERE Variable_name IN ('Questions', "
                                      "'Com_stmt_prepare', 'Com_stmt_reset', 'Com_stmt_close')"));
    while (q.next()) {
        const QString name = q.value(0).toString();
        const uint64_t v = q.value(1).toULongLong();
        if (name.compare(QStringLiteral("Questions"), Qt::CaseInsensitive) == 0) {
            c.questions = v;
        } else if (name.compare(QStringLiteral("Com_stmt_prepare"), Qt::CaseInsensitive) == 0) {
            c.stmtPrepares = v;
        } else if (name.compare(QStringLiteral("Com_stmt_reset"), Qt::CaseInsensitive) == 0) {
            c.stmtResets = v;
        } else if (name.compare(QStringLiteral("Com_stmt_close"), Qt::CaseInsensitive) == 0) {
            c.stmtCloses = v;
        }
    }
    return c;
}

void enrolSimulatedParticipant(const QSqlDatabase& db, const QString& raceCode,
                               const QString& participantId, const QString& nama, int warna,
                               const QString& circuitCode, const QString& packageCode) {
    // INSERT IGNORE keeps an existing participant row as it was, including its name and colour.
    execute(db,
            QStringLiteral("INSERT IGNORE INTO t_peserta (id_peserta, pass, nama, kelas, warna, "
                           "kategori) VALUES (?, '', ?, 'Simulasi', ?, 'SD')"),
            {participantId, nama, warna});
    // The record copies lama, max_salah and max_bypass from the session's first row; with no
    // session row for the code, no record is inserted.
    execute(db,
            QStringLiteral("INSERT INTO t_race (id_race_det, id_peserta, tgl_race, kd_paket, "
                           "kd_sirkuit, lama, maks_salah, maks_bypass, ijin, nourut, Status) "
                           "SELECT id_race_det, ?, CURDATE(), ?, ?, lama, max_salah, max_bypass, "
                           "1, 0, 'Race' FROM t_penyisihan WHERE id_race_det = ? ORDER BY id "
                           "LIMIT 1"),
            {participantId, packageCode, circuitCode, raceCode});
}

bool setSimulatedLogin(const QSqlDatabase& db, const QString& raceCode,
                       const QString& participantId, const QString& password) {
    // pass is built from a fixed prefix, the MD5 of the participant id as salt, and zun_hash of
    // the password with that salt and 1, joined by '$'.
    execute(db,
            QStringLiteral("UPDATE t_peserta SET pass = CONCAT('$sha2i$1$', MD5(id_peserta), '$', "
                           "zun_hash(?, MD5(id_peserta), 1)) WHERE id_peserta = ?"),
            {password, participantId});
    // The record is set to Status 'M' and its screen_uid is cleared.
    execute(
        db,
        QStringLiteral("UPDATE t_race SET Status = 'M', screen_uid = NULL WHERE id_race_det = ? "
                       "AND id_peserta = ?"),
        {raceCode, participantId});
    // Both updates above have already run when this returns false; the pupil account is saved only
    // when allowed.
    if (!mayMakePupilAccounts(db)) {
        return false;
    }
    savePupilAccount(db, participantId, password);
    return true;
}

void ensureCircuit(const QSqlDatabase& db, const QString& circuitCode,
                   const std::vector<TrackPoint>& points) {
    // An existing circuit is kept as it is, even if the points given differ.
    if (scalar(db, QStringLiteral("SELECT COUNT(*) FROM t__sirkuit WHERE kd_sirkuit = ?"),
               {circuitCode})
            .toInt() > 0) {
        return;
    }
    // totaltitik is the point count, and each coordinate is rounded to an integer with qRound.
    execute(db, QStringLiteral("INSERT INTO t__sirkuit (kd_sirkuit, totaltitik) VALUES (?, ?)"),
            {circuitCode, static_cast<int>(points.size())});
    for (const TrackPoint& p : points) {
        execute(db,
                QStringLiteral("INSERT INTO t_det_sirkuit (kd_sirkuit, skor, pos_X, pos_Y) "
                               "VALUES (?, ?, ?, ?)"),
                {circuitCode, p.skor, qRound(p.x), qRound(p.y)});
    }
}

StoredAnswers storedAnswers(const QSqlDatabase& db, const QString& raceCode) {
    StoredAnswers s;
    // These are three separate reads. rows differs from distinctUids when an answer_uid repeats or
    // is NULL, because COUNT(DISTINCT) skips NULL.
    s.rows = scalar(db, QStringLiteral("SELECT COUNT(*) FROM t_det_race WHERE id_race_det = ?"),
                    {raceCode})
                 .toInt();
    s.distinctUids =
        scalar(db,
               QStringLiteral("SELECT COUNT(DISTINCT answer_uid) FROM t_det_race WHERE "
                              "id_race_det = ?"),
               {raceCode})
            .toInt();
    // COALESCE makes a race with no records count 0.
    s.countedInRecords =
        scalar(db,
               QStringLiteral("SELECT COALESCE(SUM(totalsoal), 0) FROM t_race WHERE id_race_det "
                              "= ?"),
               {raceCode})
            .toInt();
    return s;
}

int highestRaceNumber(const QSqlDatabase& db, const QString& prefix) {
    // Reads the number from the third character on for codes starting with the prefix; with codes
    // SM0003 and SM0012 it returns 12, or 0 when there are none.
    return scalar(
               db,
               QStringLiteral("SELECT COALESCE(MAX(CAST(SUBSTRING(id_race_det, 3) AS UNSIGNED)), "
                              "0) FROM t_race WHERE id_race_det LIKE CONCAT(?, '%')"),
               {prefix})
        .toInt();
}

int realParticipants(const QSqlDatabase& db) {
    // Rows whose kelas is NULL are not counted either, since <> yields NULL for them.
    return scalar(db, QStringLiteral("SELECT COUNT(*) FROM t_peserta WHERE kelas <> ?"),
                  {QStringLiteral("Simulasi")})
        .toInt();
}

}  // namespace zun::store
