#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include "config/ConnectionSettings.h"

namespace zun::store {

// The seven tables of the system.
QStringList tableNames();

// Creates the database named in the settings when it does not exist yet (connecting to the
// server without choosing a database). Throws DbError.
void createDatabaseIfMissing(const config::ConnectionSettings& settings);

// Drops the database named in the settings. Throws DbError.
void dropDatabase(const config::ConnectionSettings& settings);

// Runs every statement of an SQL file (statements end with ";" at the end of a line).
// Throws DbError, also when the file cannot be read.
void applySqlFile(const QSqlDatabase& db, const QString& path);

// Gives the pupils' account (every host it exists for) its only rights on the open database:
// SELECT on the views without passwords and EXECUTE on the race functions of the schema.
// Needs an account that may grant (the teacher's). Returns the number of hosts the account
// exists for (0: it does not exist, or the connection's account may not see it). Throws
// DbError.
int grantPupilRights(const QSqlDatabase& db, const QString& pupilUser);
// The same on the named database, over a connection that may have chosen none.
int grantPupilRights(const QSqlDatabase& db, const QString& databaseName, const QString& pupilUser);

// The same rights for the pupils' role (store/PupilAccounts.h), which every pupil's own
// account holds. False when the role does not exist or this account may not grant (the
// connection's account is not the set-up's). Throws DbError when the connection is lost.
bool grantPupilRoleRights(const QSqlDatabase& db, const QString& databaseName);

// True when the connection's account holds the teacher's rights on the race tables (judged
// by the server: it may read the participants' table). Throws DbError when the connection
// is lost.
bool mayAdminister(const QSqlDatabase& db);

// The tables of tableNames() that are missing from the open database.
QStringList missingTables(const QSqlDatabase& db);

// Paths of db/schema.sql and db/seed.sql: in the data folder of the installation the program
// runs from (share/zun/db beside its bin folder), else in the source tree it was built from.
QString schemaFile();
QString seedFile();
// db/accounts.sql: the procedures that make each pupil's account (see store/PupilAccounts.h).
QString accountsFile();

}  // namespace zun::store
