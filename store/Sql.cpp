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
    std::unordered_map<QString, std::unique_ptr<QSqlQuery>> queries;
    NativeStatements native;
};

namespace {

// Connections whose statements are kept prepared, by connection name (per thread, as Qt's
// connections are).
std::unordered_map<QString, std::weak_ptr<PreparedStatements::Cache>>& preparedRegistry() {
    thread_local std::unordered_map<QString, std::weak_ptr<PreparedStatements::Cache>> registry;
    return registry;
}

QSqlQuery prepared(const QSqlDatabase& db, const QString& sql, const QVariantList& values) {
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.prepare(sql)) {
        fail(q.lastError(), sql);
    }
    for (int i = 0; i < values.size(); ++i) {
        q.bindValue(i, values.at(i));
    }
    return q;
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

QSqlQuery exec(const QSqlDatabase& db, const QString& sql, const QVariantList& values) {
    if (!db.isValid() || !db.isOpen()) {
        throw DbError(QStringLiteral("not connected"), true);
    }
    statements.fetch_add(1, std::memory_order_relaxed);
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (values.isEmpty()) {
        if (!q.exec(sql)) {
            fail(q.lastError(), sql);
        }
        return q;
    }
    if (!q.prepare(sql)) {
        fail(q.lastError(), sql);
    }
    for (const QVariant& v : values) {
        q.addBindValue(v);
    }
    if (!q.exec()) {
        fail(q.lastError(), sql);
    }
    return q;
}

Rows query(const QSqlDatabase& db, const QString& sql, const QVariantList& values) {
    if (db.isValid() && db.isOpen()) {
        const auto found = preparedRegistry().find(db.connectionName());
        const auto cache = found != preparedRegistry().end() ? found->second.lock() : nullptr;
        if (cache) {
            if (MYSQL* handle = nativeHandle(db)) {
                statements.fetch_add(1, std::memory_order_relaxed);
                return Rows(cache->native.run(handle, sql, values));
            }
        }
        if (cache && !values.isEmpty()) {
            statements.fetch_add(1, std::memory_order_relaxed);
            auto it = cache->queries.find(sql);
            if (it != cache->queries.end()) {
                QSqlQuery& kept = *it->second;
                kept.finish();
                for (int i = 0; i < values.size(); ++i) {
                    kept.bindValue(i, values.at(i));
                }
                if (kept.exec()) {
                    return Rows(kept);
                }
                // Most likely prepared on a connection that has been reopened since: prepare
                // it again. A statement the server refused is refused again.
                cache->queries.erase(it);
            }
            auto fresh = std::make_unique<QSqlQuery>(prepared(db, sql, values));
            if (!fresh->exec()) {
                fail(fresh->lastError(), sql);
            }
            QSqlQuery& kept = *fresh;
            cache->queries.emplace(sql, std::move(fresh));
            return Rows(kept);
        }
    }
    return Rows(exec(db, sql, values));
}

std::vector<NativeResult::Set> resultSets(const QSqlDatabase& db, const QString& sql,
                                          const QVariantList& values) {
    MYSQL* handle = db.isValid() && db.isOpen() ? nativeHandle(db) : nullptr;
    if (!handle) {
        throw DbError(QStringLiteral("not connected"), true);
    }
    statements.fetch_add(1, std::memory_order_relaxed);
    const auto found = preparedRegistry().find(db.connectionName());
    const auto cache = found != preparedRegistry().end() ? found->second.lock() : nullptr;
    NativeResult r = cache ? cache->native.run(handle, sql, values)
                           : NativeStatement(handle, sql).execute(values);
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
