#pragma once

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <cstdint>
#include <stdexcept>

namespace zun::store {

// A failed database call. Screen procedures catch it at their boundary and stop there,
// leaving the screen as it was; the next timer tick tries again.
class DbError : public std::runtime_error {
public:
    DbError(const QString& what, bool connectionLost)
        : std::runtime_error(what.toStdString()), connectionLost_(connectionLost) {}
    // True when the server went away (as opposed to a refused statement).
    bool connectionLost() const { return connectionLost_; }

private:
    bool connectionLost_;
};

// Prepares sql, binds values to its "?" placeholders in order and runs it. Values travel
// only as bound parameters, never inside the SQL text. (Qt's MySQL driver mishandles a
// placeholder in a select list: bind in WHERE, VALUES and SET only.) Throws DbError.
QSqlQuery exec(const QSqlDatabase& db, const QString& sql, const QVariantList& values = {});

// exec, then the first column of the first row; a null QVariant when there is no row.
QVariant scalar(const QSqlDatabase& db, const QString& sql, const QVariantList& values = {});

// Runs a statement that changes rows and returns how many it changed.
int execute(const QSqlDatabase& db, const QString& sql, const QVariantList& values = {});

// Statements sent through exec since the program started (all connections, all threads).
// Lets load simulations report the statement rate a race puts on the server.
uint64_t statementCount();

// A value as the screens read it: NULL reads as the empty text.
inline QString text(const QVariant& v) { return v.isNull() ? QString() : v.toString(); }

}  // namespace zun::store
