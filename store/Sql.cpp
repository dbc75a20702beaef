#include "store/Sql.h"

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
                  isConnectionLoss(e));
}

}  // namespace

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

QVariant scalar(const QSqlDatabase& db, const QString& sql, const QVariantList& values) {
    QSqlQuery q = exec(db, sql, values);
    return q.next() ? q.value(0) : QVariant();
}

uint64_t statementCount() {
    return statements.load(std::memory_order_relaxed);
}

int execute(const QSqlDatabase& db, const QString& sql, const QVariantList& values) {
    return exec(db, sql, values).numRowsAffected();
}

}  // namespace zun::store
