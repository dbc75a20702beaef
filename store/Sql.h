#pragma once

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>

#include "store/NativeStatement.h"

namespace zun::store {

// A failed database call. The database gateway (store/DbGateway) turns it into an outcome
// value; the screens not yet on the gateway catch it at their boundary and stop there,
// leaving the screen as it was.
class DbError : public std::runtime_error {
  public:
    DbError(const QString& what, bool connectionLost, int serverCode = 0)
        : std::runtime_error(what.toStdString()),
          connectionLost_(connectionLost),
          serverCode_(serverCode) {}
    // True when the server went away (as opposed to a refused statement).
    bool connectionLost() const { return connectionLost_; }
    // The server's (or the client library's) error number; 0 when none was given.
    int serverCode() const { return serverCode_; }

  private:
    bool connectionLost_;
    int serverCode_;
};

// Prepares sql, binds values to its "?" placeholders in order and runs it. Values travel
// only as bound parameters, never inside the SQL text. (Qt's MySQL driver mishandles a
// placeholder in a select list: bind in WHERE, VALUES and SET only.) Throws DbError.
QSqlQuery exec(const QSqlDatabase& db, const QString& sql, const QVariantList& values = {});

// The result of query(): the rows of a statement, whether its query object is its own or
// one kept prepared by PreparedStatements (read it before the same SQL text runs again).
class Rows {
  public:
    explicit Rows(QSqlQuery&& own) : own_(std::move(own)), q_(&*own_) {}
    explicit Rows(QSqlQuery& kept) : q_(&kept) {}
    // Rows already read in full (a statement kept prepared through the client library).
    explicit Rows(NativeResult&& read) : read_(std::move(read)), q_(nullptr) {}
    Rows(Rows&& other) noexcept
        : own_(std::move(other.own_)),
          read_(std::move(other.read_)),
          q_(own_ ? &*own_ : other.q_),
          at_(other.at_) {}
    Rows(const Rows&) = delete;
    Rows& operator=(const Rows&) = delete;
    Rows& operator=(Rows&&) = delete;

    bool next() {
        if (q_) {
            return q_->next();
        }
        return ++at_ < static_cast<int64_t>(read_.rows.size());
    }
    QVariant value(int column) const {
        if (q_) {
            return q_->value(column);
        }
        if (at_ < 0 || at_ >= static_cast<int64_t>(read_.rows.size())) {
            return {};
        }
        const auto& row = read_.rows[static_cast<size_t>(at_)];
        return column >= 0 && static_cast<size_t>(column) < row.size()
                   ? row[static_cast<size_t>(column)]
                   : QVariant();
    }
    int numRowsAffected() const {
        return q_ ? q_->numRowsAffected() : static_cast<int>(read_.affected);
    }

  private:
    std::optional<QSqlQuery> own_;
    NativeResult read_;
    QSqlQuery* q_;
    int64_t at_ = -1;
};

// exec, reusing the statement prepared on this connection when PreparedStatements keeps them.
// Throws DbError.
Rows query(const QSqlDatabase& db, const QString& sql, const QVariantList& values = {});

// Runs a statement that returns several result sets (a procedure's CALL) and returns them all,
// in order. Needs a MariaDB/MySQL connection; kept prepared like query(). Throws DbError.
std::vector<NativeResult::Set> resultSets(const QSqlDatabase& db, const QString& sql,
                                          const QVariantList& values = {});

// exec, then the first column of the first row; a null QVariant when there is no row.
QVariant scalar(const QSqlDatabase& db, const QString& sql, const QVariantList& values = {});

// Runs a statement that changes rows and returns how many it changed.
int execute(const QSqlDatabase& db, const QString& sql, const QVariantList& values = {});

// Keeps the statements that query, scalar and execute send on one connection prepared, so
// that each later execution of the same SQL text costs one round trip (one execute command,
// sent through the client library directly: no statement reset before it) instead of a
// prepare, an execute and a close. While an object lives, those calls on that connection (in this
// thread) reuse its statements; a result must then be read before the same SQL text runs
// again. exec always prepares afresh. Destroy every object before
// its connection is closed for good. A reused statement that fails is prepared afresh once,
// since a reopened connection invalidates what was prepared before.
class PreparedStatements {
  public:
    explicit PreparedStatements(const QSqlDatabase& db);
    ~PreparedStatements();
    PreparedStatements(const PreparedStatements&) = delete;
    PreparedStatements& operator=(const PreparedStatements&) = delete;

    const QString& connectionName() const { return connectionName_; }

    struct Cache;

  private:
    QString connectionName_;
    std::shared_ptr<Cache> cache_;
};

// Statements sent through exec since the program started (all connections, all threads).
// Lets load simulations report the statement rate a race puts on the server.
uint64_t statementCount();

// A value as the screens read it: NULL reads as the empty text.
inline QString text(const QVariant& v) {
    return v.isNull() ? QString() : v.toString();
}

// A name as a quoted identifier (`name`) and an account as 'user'@'host', for the statements
// that take no parameters (CREATE DATABASE, CREATE USER, GRANT).
QString quotedIdentifier(const QString& name);
QString quotedAccount(const QString& user, const QString& host);
// A text as a quoted literal of such a statement ('text').
QString quotedText(const QString& value);

}  // namespace zun::store
