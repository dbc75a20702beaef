#include "store/Sql.h"

#include <mysql.h>

#include <QSqlDriver>
#include <QSqlError>
#include <atomic>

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
    // The PreparedStatements objects that keep these statements on their connection.
    int keepers = 0;
};

namespace {

// The dynamic property of a connection's driver that holds the statements kept for it: the
// statements travel with the connection, to whatever thread uses it, and nothing else needs
// to find them.
constexpr const char* kKeptStatements = "zunKeptStatements";

using KeptCache = std::shared_ptr<PreparedStatements::Cache>;

std::shared_ptr<PreparedStatements::Cache> keptFor(const QSqlDatabase& db) {
    const QSqlDriver* driver = db.driver();
    if (!driver) {
        return nullptr;
    }
    const QVariant kept = driver->property(kKeptStatements);
    return kept.isValid() ? kept.value<KeptCache>() : nullptr;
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
    : connectionName_(db.connectionName()), driver_(db.driver()) {
    cache_ = keptFor(db);
    if (!cache_) {
        cache_ = std::make_shared<Cache>();
        if (driver_) {
            driver_->setProperty(kKeptStatements, QVariant::fromValue<KeptCache>(cache_));
        }
    }
    ++cache_->keepers;
}

PreparedStatements::~PreparedStatements() {
    // When the last keeper goes, the connection runs its statements without keeping them
    // again. A connection removed before this object let go of its share already.
    if (--cache_->keepers == 0 && driver_ &&
        driver_->property(kKeptStatements).value<KeptCache>() == cache_) {
        driver_->setProperty(kKeptStatements, QVariant());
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
