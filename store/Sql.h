#pragma once

#include <QPointer>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlQuery>
#include <QSqlRecord>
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

// The rows of a statement, read in full before query() returns (the connection is free for
// the next statement at once), or those of a statement without bound values that ran as text.
class Rows {
  public:
    explicit Rows(QSqlQuery&& text) : text_(std::move(text)) {}
    explicit Rows(NativeResult&& read) : read_(std::move(read)) {}
    Rows(Rows&&) noexcept = default;
    Rows(const Rows&) = delete;
    Rows& operator=(const Rows&) = delete;
    Rows& operator=(Rows&&) = delete;

    bool next() {
        if (text_) {
            return text_->next();
        }
        return ++at_ < static_cast<int64_t>(read_.rows.size());
    }
    QVariant value(int column) const {
        if (text_) {
            return text_->value(column);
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
        return text_ ? text_->numRowsAffected() : static_cast<int>(read_.affected);
    }
    // The columns of the current row.
    int columns() const {
        if (text_) {
            return text_->record().count();
        }
        return at_ >= 0 && at_ < static_cast<int64_t>(read_.rows.size())
                   ? static_cast<int>(read_.rows[static_cast<size_t>(at_)].size())
                   : 0;
    }

  private:
    std::optional<QSqlQuery> text_;
    NativeResult read_;
    int64_t at_ = -1;
};

// The one way the store runs a statement: values travel only as bound parameters to the
// statement's "?" placeholders, in order, never inside the SQL text. A statement with values
// is a prepared statement of the client library (kept prepared while the connection holds its
// statements, see PreparedStatements, else prepared for this one execution); so is every statement
// on a connection whose statements are kept. Only a statement without values on another
// connection (the set-up's DDL and grants, which a server may refuse to prepare) runs as
// text. Throws DbError.
Rows query(const QSqlDatabase& db, const QString& sql, const QVariantList& values = {});

// query for a statement that returns several result sets (a procedure's CALL): all of them,
// in order. Throws DbError.
std::vector<NativeResult::Set> resultSets(const QSqlDatabase& db, const QString& sql,
                                          const QVariantList& values = {});

// query, then the first column of the first row; a null QVariant when there is no row.
QVariant scalar(const QSqlDatabase& db, const QString& sql, const QVariantList& values = {});

// query for a statement that changes rows: how many it changed.
int execute(const QSqlDatabase& db, const QString& sql, const QVariantList& values = {});

// Keeps the statements that query sends on one connection prepared, so that each later
// execution of the same SQL text costs one round trip (one execute command, sent through the
// client library directly: no statement reset before it) instead of a prepare, an execute
// and a close. The owner of a connection (the gateway, the read replica) makes one where it
// opens the connection; while one lives, the connection itself holds the statements, so query
// reaches them through the connection it is given, from whichever thread uses it. The
// statements go with their connection: a reopened connection prepares them afresh, and a
// reused statement the server forgot is prepared afresh once.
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
    // Gone when the connection was removed first.
    QPointer<QSqlDriver> driver_;
    std::shared_ptr<Cache> cache_;
};

// Statements sent through query since the program started (all connections, all threads).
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
