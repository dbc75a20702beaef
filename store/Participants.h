#pragma once

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QVariant>
#include <optional>

namespace zun::store {

// One row of t_peserta (the password stays in the database).
struct Participant {
    QString id;  // id_peserta
    QString nama;
    QString kelas;
    QVariant warna;  // colour code; null when not set
    QString kategori;
};

// Why findByCredentials found nobody.
enum class LoginRefusal {
    WrongCredentials,  // unknown id, wrong password, or a plain-text row
    OldPasswordForm,   // a row in the earlier argon2id form, which only the teacher can convert
    TooManyAttempts    // too many failures of the id or of this machine's address: wait first
};

// The login. On a pupil's own account (the connection a pupil's machine opens with the typed
// id and password, see config::Connection) the server checked the password when the account
// logged in: the participant is the one whose account it is. On the teacher's account the
// server checks the password (zun_masuk): the participant with this user id (compared
// without regard to letter case) whose password matches, std::nullopt otherwise (why, when
// given, tells the reason); a participant registered before pupils had their own accounts
// gets one then, with the password just checked. A row in the earlier argon2id form is
// checked here and converted to the server's form (the teacher's account only). After too
// many failures the server refuses every attempt for a while (TooManyAttempts; waitSeconds,
// when given, tells how long) without checking the password. Throws DbError.
std::optional<Participant> findByCredentials(const QSqlDatabase& db, const QString& id,
                                             const QString& password, LoginRefusal* why = nullptr,
                                             int* waitSeconds = nullptr);

// The participant with this user id (database comparison); std::nullopt when none.
std::optional<Participant> findParticipant(const QSqlDatabase& db, const QString& id);

// True when a participant's id equals this one exactly (letter case and blanks counted).
bool participantIdTakenExactly(const QSqlDatabase& db, const QString& id);

// True when the database already holds an id it considers equal (letter case ignored),
// which its unique key would refuse.
bool participantIdTaken(const QSqlDatabase& db, const QString& id);

// Adds a participant; the server stores the password as its salted hash and, where this
// account may (store/PupilAccounts.h), makes the participant's own database account with it
// (the row goes again when that fails). Throws DbError (also when the id is taken).
void insertParticipant(const QSqlDatabase& db, const Participant& p, const QString& password);

// Adds every participant with its password (hashed by the server) in one transaction, then
// each one's own database account where this account may: all rows and accounts are stored
// or, on any failure (an id taken meanwhile, a lost connection), none.
// Throws DbError after rolling back.
void insertParticipants(const QSqlDatabase& db,
                        const QList<std::pair<Participant, QString>>& rowsWithPasswords);

// True when the stored password of the participant matches plain, as the server's login
// checks it (reads the password column: the teacher's account only). Throws DbError.
bool storedPasswordMatches(const QSqlDatabase& db, const QString& id, const QString& plain);

// Every participant in the order they registered.
QList<Participant> listParticipants(const QSqlDatabase& db);

// The same rows through the view without passwords, which the pupils' account may read.
QList<Participant> listParticipantsVisibleToPupils(const QSqlDatabase& db);

// Deletes the participant row (races and answers stay) and the participant's own database
// account. Returns the rows deleted.
int deleteParticipant(const QSqlDatabase& db, const QString& id);

// Replaces every password row still in plain text (from before passwords were hashed) by the
// server's hash of it; a plain row is never accepted at login. Returns how many rows were
// plain. Throws DbError.
int hashLegacyPasswords(const QSqlDatabase& db);

}  // namespace zun::store
