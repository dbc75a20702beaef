/*
 * Captures every row of a fixed list of tables as sorted text and compares two such captures.
 * snapshotOf reads each table and turns each row into one string. changesBetween diffs two
 * snapshots per table, by whole-row string. changedTables turns that diff into short labels. A
 * test takes a snapshot before an action and one after, then diffs them and prints the labels when
 * the diff is not what it expects.
 */
#include "DatabaseSnapshot.h"

#include <QSqlRecord>

#include "store/Sql.h"

namespace zun::testing {

DatabaseSnapshot snapshotOf(const QSqlDatabase& db) {
    // There are seven tables in all, and only these are captured.
    static const char* const kTables[] = {"t_peserta", "t_penyisihan", "t_race",       "t_det_race",
                                          "t_paket",   "t__sirkuit",   "t_det_sirkuit"};
    DatabaseSnapshot snapshot;
    for (const char* table : kTables) {
        // Table names are this list's own constants, never input.
        store::Rows q = store::query(db, QStringLiteral("SELECT * FROM ") + QLatin1String(table));
        QStringList rows;
        while (q.next()) {
            QStringList values;
            for (int i = 0; i < q.columns(); ++i) {
                const QVariant v = q.value(i);
                // NULL gets its own marker, so it does not read the same as an empty value.
                values << (v.isNull() ? QStringLiteral("<NULL>") : v.toString());
            }
            // Columns are joined by the control character U+001F rather than a printable one, so
            // commas or spaces inside values do not blur where columns end.
            rows << values.join(QChar(0x1f));
        }
        // Sorting makes the capture independent of the order in which the server returns rows.
        rows.sort();
        snapshot[QLatin1String(table)] = rows;
    }
    return snapshot;
}

std::map<QString, TableChange> changesBetween(const DatabaseSnapshot& before,
                                              const DatabaseSnapshot& after) {
    std::map<QString, TableChange> changes;
    for (const auto& [table, rowsAfter] : after) {
        const auto it = before.find(table);
        // A table that is missing from before counts all its rows as added. Tables found only in
        // before are never visited.
        const QStringList rowsBefore = it == before.end() ? QStringList() : it->second;
        TableChange c;
        for (const QString& r : rowsAfter) {
            // Rows are compared by presence only. A row that exists before and appears twice after
            // counts as no change.
            if (!rowsBefore.contains(r)) {
                c.added << r;
            }
        }
        for (const QString& r : rowsBefore) {
            if (!rowsAfter.contains(r)) {
                c.removed << r;
            }
        }
        // Only differing tables get an entry, so an empty map means no captured row changed.
        if (!c.empty()) {
            changes[table] = c;
        }
    }
    return changes;
}

QStringList changedTables(const std::map<QString, TableChange>& changes) {
    QStringList names;
    for (const auto& [table, change] : changes) {
        // For example, a table that lost one row and gained none reads "t_race (+0 -1)".
        names << QStringLiteral("%1 (+%2 -%3)")
                     .arg(table)
                     .arg(change.added.size())
                     .arg(change.removed.size());
    }
    return names;
}

}  // namespace zun::testing
