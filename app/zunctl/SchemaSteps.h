#pragma once

#include <QSqlDatabase>
#include <QTextStream>

namespace zun::ctl {

// Brings the open race database up to date in place: the tables and routines of the schema,
// plain passwords hashed, the initial content of the seed. Keeps every row. Throws DbError.
void applySchemaAndSeed(const QSqlDatabase& db, QTextStream& out);

}  // namespace zun::ctl
