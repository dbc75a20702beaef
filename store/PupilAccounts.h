#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <optional>

// Each pupil's own database account (named by config/PupilAccountName.h): made, given a new
// password and removed by the teacher's program through the server's procedures of
// db/accounts.sql, which the server's set-up (or root of a private server) installs.
namespace zun::store {

// The role every pupil's account holds as its default: exactly the rights a pupil's machine
// needs (the views without passwords and the race functions, see grantPupilRights).
inline constexpr const char* kPupilRole = "zun_peran_peserta";

// For an account that may create accounts and grant (root, the set-up's administrator): the
// pupils' role, its rights on the race database databaseName and the account procedures of
// db/accounts.sql there (run with this account's rights), which each of teacherAccounts
// ('user'@'host' as quotedAccount gives them) may call. Returns what was done, one line each.
// Throws DbError.
QStringList installPupilAccounts(const QSqlDatabase& admin, const QString& databaseName,
                                 const QStringList& teacherAccounts);

// True when the connection's account may make pupils' accounts on its race database (the
// procedures are installed and it may call them). Throws DbError when the connection is lost.
bool mayMakePupilAccounts(const QSqlDatabase& db);

// Makes the participant's own account (or gives it the password again) with the password the
// pupil types, and records its name on the participant's row. The row must exist. Throws
// DbError (also when another participant's id gives the same account name).
void savePupilAccount(const QSqlDatabase& db, const QString& participantId,
                      const QString& password);

// Removes the account of the participant, when it has one. Throws DbError.
void dropPupilAccount(const QSqlDatabase& db, const QString& participantId);

// Removes the own account of every participant of the race database (before the database
// itself goes: a simulation's, a test's). Throws DbError.
void dropPupilAccountsOf(const QSqlDatabase& db);

// Lets every account the server blocked after too many wrong passwords log in again. False
// when this account may not (a server without the account procedures). Throws DbError when
// the connection is lost.
bool unblockPupilAccounts(const QSqlDatabase& db);

// The ids of participants without an account of their own yet (registered before pupils had
// one): each gets it at the next login on the teacher's machine, or with a new password.
QStringList participantsWithoutAccount(const QSqlDatabase& db);

// True when the participant's row names an account of their own.
bool hasPupilAccount(const QSqlDatabase& db, const QString& participantId);

// The participant whose own account this connection is; std::nullopt on any other account.
std::optional<QString> participantOfConnection(const QSqlDatabase& db);

}  // namespace zun::store
