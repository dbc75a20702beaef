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
void createDatabaseIfMissing(const ConnectionSettings& settings);

// Drops the database named in the settings. Throws DbError.
void dropDatabase(const ConnectionSettings& settings);

// Runs every statement of an SQL file (statements end with ";" at the end of a line).
// Throws DbError, also when the file cannot be read.
void applySqlFile(const QSqlDatabase& db, const QString& path);

// The tables of tableNames() that are missing from the open database.
QStringList missingTables(const QSqlDatabase& db);

// Paths of db/schema.sql and db/seed.sql: in the data folder of the installation the program
// runs from (share/zun/db beside its bin folder), else in the source tree it was built from.
QString schemaFile();
QString seedFile();

}  // namespace zun::store
