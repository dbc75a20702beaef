#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QVariant>
#include <cstdint>
#include <optional>
#include <vector>

namespace zun::store {

// The columns of a participant's race record (t_race) that the race screen reads.
struct RaceRecord {
    int64_t id = 0;  // surrogate key of the row
    QString raceCode;
    QString participantId;
    QString packageCode;  // kd_paket
    QString circuitCode;  // kd_sirkuit
    QString status;       // Status
    QString keterangan;
    int skor = 0;
    double benar = 0;
    double salah = 0;
    int totBypass = 0;
    int totalsoal = 0;
    int sisaWkt = 0;
    double kecepatan = 0;
    QString screenUid;  // screen_uid: the race screen that holds the record, empty for none
};

class Rows;
// The race record at the current row of q (id, id_race_det, id_peserta, kd_paket, kd_sirkuit,
// Status, keterangan, skor, benar, salah, tot_bypass, totalsoal, sisa_wkt, kecepatan,
// screen_uid).
RaceRecord raceRecordOf(const Rows& q);

// Stamps the participant's record(s) of the session with the database server's time of
// reaching the finish (kept when already stamped). Throws DbError.
int recordFinish(const QSqlDatabase& db, const QString& raceCode, const QString& participantId);

// The participant's race record: the first row (stored order) with the race code and the
// participant whose ijin is 1; nullopt when there is none. Throws DbError.
std::optional<RaceRecord> raceRecord(const QSqlDatabase& db, const QString& raceCode,
                                     const QString& participantId);

// Values to store into a race record; only the fields that are set are written.
struct RaceRecordChanges {
    std::optional<QString> status;
    std::optional<QString> keterangan;
    std::optional<int> skor;
    std::optional<double> benar;
    std::optional<double> salah;
    std::optional<int> totBypass;
    std::optional<int> totalsoal;
    std::optional<int> sisaWkt;
    std::optional<double> kecepatan;

    bool empty() const;
    // The fields whose value differs from what the record already holds.
    RaceRecordChanges minus(const RaceRecord& current) const;
    // Sets the fields of this change on a record, so a cached copy stays current.
    void applyTo(RaceRecord& record) const;
};

// Stores the changes in the row with the given surrogate key, in one statement. Nothing is
// sent when the change is empty. A record that ended (Status "S") keeps that Status, and its
// keterangan once it holds an ending ("Finish", "Out", "Game Over", "Dihentikan"); before,
// only an ending can go in. Through a pupil's claim the server takes no counts or score (it
// derives them from the stored answers), an ending only where its own figures show it, and
// the remaining time and speed only within its own clock (see zun_catat in the schema).
// Returns the rows changed. Throws DbError.
int updateRaceRecord(const QSqlDatabase& db, int64_t recordId, const RaceRecordChanges& changes);

// Stores the changes in the first record of the participant with ijin 1 (as the screen's
// procedures do when they have no record at hand). Returns the rows changed. Throws DbError.
int updateRaceRecordOf(const QSqlDatabase& db, const QString& raceCode,
                       const QString& participantId, const RaceRecordChanges& changes);

// The sums the progress accounting needs over the participant's answer records, counted in
// the database over the join of the race record and its answers (answers only while the
// record's package is the current package).
struct AnswerSums {
    int rows = 0;    // n
    int nilai = 0;   // score sum
    int bypass = 0;  // skipped sum
};

// Where the participant's race ends: answers given after it do not count. An answer counts
// while the answers before it (in the order they were given) score below finishScore and
// hold fewer than wrongLimit wrong answers, and when it was given before the session's
// elapsed seconds reached totalSeconds (answers of unknown time count). A bound of 0 or less is not
// applied.
struct RaceBounds {
    int finishScore = 0;
    int wrongLimit = 0;
    int totalSeconds = 0;
};

// Throws DbError.
AnswerSums answerSums(const QSqlDatabase& db, const QString& recordCode, const QString& packageCode,
                      const QString& participantId, const RaceBounds& bounds = {});

// One answer or skip record of t_det_race.
struct AnswerRecord {
    QString raceCode;       // id_race_det
    QString participantId;  // id_peserta
    QString soal;
    QString jwbsiswa;
    QString key;
    int nilai = 0;
    bool skipped = false;  // a skip record stores bypass 1; an answer leaves the default
    QString ket;
    // Unique per answer: storing the same answer again changes nothing, so an answer whose
    // outcome was lost with the connection can be sent again safely.
    QString uid;
    // The session's elapsed seconds when the answer was given (given_wkt); unset when unknown.
    std::optional<int> givenWkt;
};

// The widest answer text the answer rows hold (jwbsiswa).
inline constexpr int kAnswerTextMax = 1000;

// Writes the record; a record whose uid is already stored is not written twice. Returns
// true when a new row was added. Throws DbError.
bool insertAnswer(const QSqlDatabase& db, const AnswerRecord& answer);

// What a race screen learns when it signs its record as alive.
enum class Presence {
    Refreshed,  // last_seen now holds the database server's time
    Displaced,  // another login holds the record now: this screen must stop
    NoRecord    // no permitted record of the participant in the session
};

// Stores the database server's time as the record's last sign of life of the screen
// screenUid (empty: a record no login has claimed); leaving clears it instead, as the screen
// closes. Throws DbError.
Presence refreshPresence(const QSqlDatabase& db, const QString& raceCode,
                         const QString& participantId, const QString& screenUid,
                         bool leaving = false);

// The participant's identity (first t_peserta row with the user id).
struct ParticipantIdentity {
    QString nama;
    QString kelas;
    QVariant warna;  // may be NULL
};

// Throws DbError.
std::optional<ParticipantIdentity> participantIdentity(const QSqlDatabase& db,
                                                       const QString& participantId);

// The current package: the first t_paket row whose indeks_paket is "1".
struct CurrentPackage {
    QString code;            // kd_paket
    QVariant negatives;      // bil_negatif
    int16_t lowerBound = 0;  // batas_bawah
    QVariant rangeLimit;     // batas_atas
};

// The package row at the current row of q (kd_paket, bil_negatif, batas_bawah, batas_atas).
CurrentPackage currentPackageOf(const Rows& q);

// Throws DbError.
std::optional<CurrentPackage> currentPackage(const QSqlDatabase& db);

}  // namespace zun::store
