/*
 * Keeps claim tokens in one process-wide registry behind one mutex, so every function here may be
 * called from any thread. Tokens are keyed by database plus normalised participant id. Record
 * owners map a database plus record id to that same participant key, and claimOfRecord follows
 * both maps in turn.
 */
#include "store/Claims.h"

#include <QHash>
#include <mutex>

namespace zun::store {
namespace {

struct Registry {
    std::mutex mutex;
    QHash<QString, QString> tokens;        // participant key -> token
    QHash<QString, QString> recordOwners;  // database key + record id -> participant key
};

Registry& registry() {
    // A function-local static is built once, on first use, and the language makes that
    // initialisation thread-safe.
    static Registry r;
    return r;
}

QString databaseKey(const QSqlDatabase& db) {
    // The closing '/' separates the database part from what is appended, e.g. "h:3306/race/" then
    // "42" for a record id.
    return db.hostName() + QLatin1Char(':') + QString::number(db.port()) + QLatin1Char('/') +
           db.databaseName() + QLatin1Char('/');
}

QString keyOf(const QSqlDatabase& db, const QString& participantId) {
    // The case folding and the stripping of trailing blanks make "Ab12 " and "aB12" give the same
    // key.
    QString k = databaseKey(db) + participantId.toCaseFolded();
    while (k.endsWith(QLatin1Char(' '))) {
        k.chop(1);
    }
    return k;
}

}  // namespace

void rememberClaim(const QSqlDatabase& db, const QString& participantId, const QString& token) {
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    r.tokens.insert(keyOf(db, participantId), token);
}

std::optional<QString> claimOf(const QSqlDatabase& db, const QString& participantId) {
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    const auto found = r.tokens.constFind(keyOf(db, participantId));
    if (found == r.tokens.constEnd()) {
        return std::nullopt;
    }
    return *found;
}

void noteRecordOwner(const QSqlDatabase& db, int64_t recordId, const QString& participantId) {
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    r.recordOwners.insert(databaseKey(db) + QString::number(recordId), keyOf(db, participantId));
}

std::optional<QString> claimOfRecord(const QSqlDatabase& db, int64_t recordId) {
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    const auto owner = r.recordOwners.constFind(databaseKey(db) + QString::number(recordId));
    if (owner == r.recordOwners.constEnd()) {
        return std::nullopt;
    }
    // An owner noted without a token, or whose token was cleared, yields nullopt.
    const auto found = r.tokens.constFind(*owner);
    if (found == r.tokens.constEnd()) {
        return std::nullopt;
    }
    return *found;
}

void forgetClaims() {
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    r.tokens.clear();
    r.recordOwners.clear();
}

}  // namespace zun::store
