#include "store/Sql.h"

#include <mysql.h>

#include <QSqlError>
#include <atomic>
#include <unordered_map>

namespace zun::store {
namespace {

std::atomic<uint64_t> statements{0};

bool isConnectionLoss(const QSqlError& e) {
    // Client error codes of a lost or refused connection (CR_CONNECTION_ERROR,
    // CR_CONN_HOST_ERROR, CR_SERVER_GONE_ERROR, CR_SERVER_LOST, ...).
    bool ok = false;
    const int code = e.nativeErrorCode().toInt(&ok);
    return e.type() == QSqlError::ConnectionError || (ok && code >= 2000 && code < 2100) ||
           (ok && (code == 1927 || code == 1053));
}

[[noreturn]] void fail(const QSqlError& e, const QString& sql) {
    throw DbError(e.text() + QStringLiteral(" [") + sql.left(80) + QStringLiteral("]"),
                  isConnectionLoss(e), e.nativeErrorCode().toInt());
}

}  // namespace

struct PreparedStatements::Cache {
    NativeStatements native;
};

namespace {

// Connections whose statements are kept prepared, by connection name (per thread, as Qt's
// connections are).
std::unordered_map<QString, std::weak_ptr<PreparedStatements::Cache>>& preparedRegistry() {
    thread_local std::unordered_map<QString, std::weak_ptr<PreparedStatements::Cache>> registry;
    return registry;
}

std::shared_ptr<PreparedStatements::Cache> keptFor(const QSqlDatabase& db) {
    const auto found = preparedRegistry().find(db.connectionName());
    return found != preparedRegistry().end() ? found->second.lock() : nullptr;
}

// A statement without values on a connection whose statements are not kept: as text, which
// every statement the server knows may be (a procedure's definition cannot be prepared).
QSqlQuery asText(const QSqlDatabase& db, const QString& sql) {
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.exec(sql)) {
        fail(q.lastError(), sql);
    }
    return q;
}

// Every other statement: a prepared statement of the client library, kept when the
// connection keeps them.
NativeResult prepared(const QSqlDatabase& db, const QString& sql, const QVariantList& values,
                      PreparedStatements::Cache* kept) {
    MYSQL* handle = nativeHandle(db);
    if (!handle) {
        throw DbError(QStringLiteral("not connected"), true);
    }
    return kept ? kept->native.run(handle, sql, values)
                : NativeStatement(handle, sql).execute(values);
}

}  // namespace

PreparedStatements::PreparedStatements(const QSqlDatabase& db)
    : connectionName_(db.connectionName()) {
    auto& slot = preparedRegistry()[connectionName_];
    cache_ = slot.lock();
    if (!cache_) {
        cache_ = std::make_shared<Cache>();
        slot = cache_;
    }
}

PreparedStatements::~PreparedStatements() {
    cache_.reset();
    auto& registry = preparedRegistry();
    const auto it = registry.find(connectionName_);
    if (it != registry.end() && it->second.expired()) {
        registry.erase(it);
    }
}

Rows query(const QSqlDatabase& db, const QString& sql, const QVariantList& values) {
    if (!db.isValid() || !db.isOpen()) {
        throw DbError(QStringLiteral("not connected"), true);
    }
    statements.fetch_add(1, std::memory_order_relaxed);
    const auto kept = keptFor(db);
    if (!kept && values.isEmpty()) {
        return Rows(asText(db, sql));
    }
    return Rows(prepared(db, sql, values, kept.get()));
}

std::vector<NativeResult::Set> resultSets(const QSqlDatabase& db, const QString& sql,
                                          const QVariantList& values) {
    if (!db.isValid() || !db.isOpen()) {
        throw DbError(QStringLiteral("not connected"), true);
    }
    statements.fetch_add(1, std::memory_order_relaxed);
    const auto kept = keptFor(db);
    NativeResult r = prepared(db, sql, values, kept.get());
    std::vector<NativeResult::Set> sets;
    sets.reserve(1 + r.later.size());
    sets.push_back(std::move(r.rows));
    for (auto& later : r.later) {
        sets.push_back(std::move(later));
    }
    return sets;
}

QVariant scalar(const QSqlDatabase& db, const QString& sql, const QVariantList& values) {
    Rows q = query(db, sql, values);
    return q.next() ? q.value(0) : QVariant();
}

uint64_t statementCount() {
    return statements.load(std::memory_order_relaxed);
}

int execute(const QSqlDatabase& db, const QString& sql, const QVariantList& values) {
    return query(db, sql, values).numRowsAffected();
}

QString quotedIdentifier(const QString& name) {
    QString escaped = name;
    escaped.replace(QLatin1Char('`'), QStringLiteral("``"));
    return QLatin1Char('`') + escaped + QLatin1Char('`');
}

QString quotedText(const QString& value) {
    QString escaped = value;
    escaped.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    escaped.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QLatin1Char('\'') + escaped + QLatin1Char('\'');
}

QString quotedAccount(const QString& user, const QString& host) {
    return quotedText(user) + QLatin1Char('@') + quotedText(host);
}

}  // namespace zun::store
