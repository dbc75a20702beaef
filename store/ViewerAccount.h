#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

namespace zun::store {

// The race web service's viewer account: one read of the standings, the session rows and the
// package for every browser pupil of a race, and the projector page's class view. It holds
// the viewers' role, which may only SELECT the views without passwords that the standings,
// the session and the circuit need: it writes nothing and reads no answer, password or claim.
inline constexpr const char* kViewerRole = "zun_peran_pemirsa";

// Gives the viewers' role its rights on the race database databaseName (once the schema has
// made the views). False when there is no such role or the account may not grant.
bool grantViewerRoleRights(const QSqlDatabase& db, const QString& databaseName);

// Makes the viewers' role and the account user for this machine's own hosts (and every other
// host when lan: the service may run on the teacher's machine), with password and the role as
// its default; an existing account takes the password again. Needs an account that may create
// accounts and grant. Returns what was done. Throws DbError.
QStringList installViewerAccount(const QSqlDatabase& admin, const QString& databaseName,
                                 const QString& user, const QString& password, bool lan);

// Removes the account user on every host (tests; nothing when absent). Throws DbError.
void dropViewerAccount(const QSqlDatabase& admin, const QString& user);

// A new random password for the viewer account: 32 characters from the system's random
// source. Never built in, never logged.
QString newViewerPassword();

}  // namespace zun::store
