#pragma once

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>

// What the entry screens (participant login, waiting room) read and write: the active race
// sessions, the package indexes, a participant's race record and its status. The session row
// itself and the active-session lookup are in store/SessionStore.h.
namespace zun::store {

// id_race_det of every active session (aktif '1'), in the order the database returns them.
QStringList activeSessionIds(const QSqlDatabase& db);

// The non-empty package indexes (indeks_paket), ascending.
QStringList packageIndexes(const QSqlDatabase& db);

// A participant's race record in a session, as the login reads it. (Named apart from
// RaceStore.h's record: two types of one name in one namespace are one type to the linker,
// and a program linking both crashed.)
struct LoginRaceRecord {
    QString raceCode;     // id_race_det
    QString packageCode;  // kd_paket
    QString circuitCode;  // kd_sirkuit
    QString status;       // Status
};

// The participant's permitted records (ijin 1) of the session, in the order of the table.
QList<LoginRaceRecord> permittedRaceRecords(const QSqlDatabase& db, const QString& raceCode,
                                            const QString& participantId);

// The bounds of the package of the participant's record in the session whose permission
// equals packageIndex (the first row of the package join); std::nullopt when none joins.
struct PackageBounds {
    QString packageCode;  // kd_paket
    QVariant negatives;   // bil_negatif
    QVariant lowerBound;  // batas_bawah
    QVariant rangeLimit;  // batas_atas
};
std::optional<PackageBounds> packageOfRecord(const QSqlDatabase& db, const QString& participantId,
                                             const QString& raceCode, double packageIndex);

// The writes below go through the server's functions on a pupil's own account (the account
// names the pupil, store/OwnAccount.h), else as plain statements of the teacher's account.

// Marks the participant's permitted record "Race", only while it is "M": of two machines
// logging the same participant in at once, exactly one wins. The record then belongs to the
// race screen screenUid (seen now): a screen that held it before stops when it sees that.
// Returns the rows changed.
int claimRaceRecord(const QSqlDatabase& db, const QString& raceCode, const QString& participantId,
                    const QString& screenUid = {});

// Sets Status of the participant's permitted record(s) of the session; a record that ended
// ("S") is left as it is. Returns rows changed.
int setRaceStatus(const QSqlDatabase& db, const QString& raceCode, const QString& participantId,
                  const QString& status);

// Lets a participant whose program ended while logged in log in again: the record's status
// "Race" goes back to "M". Records with another status are left alone. Returns rows changed.
int resetRaceStatus(const QSqlDatabase& db, const QString& raceCode, const QString& participantId);

// A race screen whose last sign of life is older than this (on the database server's clock)
// is taken as gone.
inline constexpr int kStaleAfterSeconds = 15;

// What a re-admission did.
enum class Release {
    Released,    // the record went back from "Race" to "M"
    LiveScreen,  // refused: the screen holding the record is still alive
    NotRacing    // no record of the participant at "Race" in the session
};

// resetRaceStatus for the administrator ("Izinkan Login Ulang"): only a record whose screen
// is gone (never seen, or not seen for kStaleAfterSeconds) is released, so a pupil can never
// race on two machines. It also lets in again every pupil's account the server blocked after
// too many wrong passwords.
Release releaseStaleRecord(const QSqlDatabase& db, const QString& raceCode,
                           const QString& participantId);

}  // namespace zun::store
