#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <map>

namespace zun::testing {

// Every row of the seven tables as text (columns joined by a separator, NULL marked), sorted
// per table, so a test can tell exactly which rows an action added, changed or removed.
using DatabaseSnapshot = std::map<QString, QStringList>;

DatabaseSnapshot snapshotOf(const QSqlDatabase& db);

// What changed in one table: rows only after (added) and rows only before (removed). A
// changed row shows as one removed and one added.
struct TableChange {
    QStringList added;
    QStringList removed;
    bool empty() const { return added.isEmpty() && removed.isEmpty(); }
};

// The tables whose rows differ, with their changes.
std::map<QString, TableChange> changesBetween(const DatabaseSnapshot& before,
                                              const DatabaseSnapshot& after);

// The changed tables' names, for readable failure messages.
QStringList changedTables(const std::map<QString, TableChange>& changes);

}  // namespace zun::testing
