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

// The participant with this user id (compared as the database compares text: without regard
// to letter case) whose password matches. A legacy plain-text password that matches is
// replaced by a hash on the way. std::nullopt for an unknown id or a wrong password.
// Throws DbError.
std::optional<Participant> findByCredentials(const QSqlDatabase& db, const QString& id,
                                             const QString& password);

// The participant with this user id (database comparison); std::nullopt when none.
std::optional<Participant> findParticipant(const QSqlDatabase& db, const QString& id);

// True when a participant's id equals this one exactly (letter case and blanks counted).
bool participantIdTakenExactly(const QSqlDatabase& db, const QString& id);

// True when the database already holds an id it considers equal (letter case ignored),
// which its unique key would refuse.
bool participantIdTaken(const QSqlDatabase& db, const QString& id);

// Adds a participant; the password is stored as a hash. Throws DbError (also when the id
// is taken).
void insertParticipant(const QSqlDatabase& db, const Participant& p, const QString& password);

// Adds every participant with its already hashed password (hashPassword) in one
// transaction: all rows are stored or, on any failure (an id taken meanwhile, a lost
// connection), none. Throws DbError after rolling back.
void insertParticipantsHashed(const QSqlDatabase& db,
                              const QList<std::pair<Participant, QString>>& rowsWithHashes);

// Every participant in the order they registered.
QList<Participant> listParticipants(const QSqlDatabase& db);

// Deletes the participant row only (races and answers stay). Returns the rows deleted.
int deleteParticipant(const QSqlDatabase& db, const QString& id);

// Replaces every password row still in plain text (from before passwords were hashed) by its
// hash; a plain row is never accepted at login. Returns how many rows were plain. Throws
// DbError.
int hashLegacyPasswords(const QSqlDatabase& db);

}  // namespace zun::store
