#include "store/SchemaUpdate.h"

#include <QStringList>

#include "store/Participants.h"
#include "store/Schema.h"

namespace zun::store {

void bringSchemaUpToDate(const QSqlDatabase& db, const std::function<void(const QString&)>& say) {
    const QStringList missing = missingTables(db);
    // The schema file only adds what is missing (tables, columns), so it also brings an
    // existing database up to date in place.
    say(QStringLiteral("schema from ") + schemaFile());
    applySqlFile(db, schemaFile());
    if (missing.isEmpty()) {
        say(QStringLiteral("database %1 already has every table; brought up to date, existing "
                           "data kept")
                .arg(db.databaseName()));
    } else {
        say(QStringLiteral("created tables: ") + missing.join(QStringLiteral(", ")));
    }
    const int hashed = hashLegacyPasswords(db);
    if (hashed > 0) {
        say(QStringLiteral("hashed %1 password(s) still stored in plain text").arg(hashed));
    }
    // The seed only adds what is missing (session row, package row, circuits).
    say(QStringLiteral("seed from ") + seedFile());
    applySqlFile(db, seedFile());
    say(QStringLiteral("initial content present (session row, package row, circuits)"));
}

}  // namespace zun::store
