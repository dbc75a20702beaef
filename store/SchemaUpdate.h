#pragma once

#include <QSqlDatabase>
#include <QString>
#include <functional>

namespace zun::store {

// Brings the open race database up to date in place: the tables and routines of the schema,
// plain passwords hashed, the initial content of the seed. Keeps every row. Each step is told
// to say (one line, no line end) as it starts or ends, so a failure shows how far it got.
// Throws DbError.
void bringSchemaUpToDate(const QSqlDatabase& db, const std::function<void(const QString&)>& say);

}  // namespace zun::store
