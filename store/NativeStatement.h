#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

struct st_mysql;
struct st_mysql_stmt;

namespace zun::store {

// The complete outcome of one execution: every row of its first result set, already read, the
// rows of the result sets after it (a procedure's), and the rows a changing statement changed.
struct NativeResult {
    using Set = std::vector<std::vector<QVariant>>;
    Set rows;
    std::vector<Set> later;
    int64_t affected = 0;
};

// A statement prepared once on a connection through the MariaDB client library and executed
// again with new bound values, with nothing but the execute on the wire (Qt's driver sends a
// statement reset before every execute). Values travel as bound parameters, typed as Qt's
// driver would bind them; results read as Qt's driver would return them. Results are read
// completely before execute returns, so the connection is free for the next statement.
// Used only on the thread that owns the connection.
class NativeStatement {
  public:
    // Prepares sql on the connection. Throws DbError.
    NativeStatement(st_mysql* connection, const QString& sql);
    ~NativeStatement();
    NativeStatement(const NativeStatement&) = delete;
    NativeStatement& operator=(const NativeStatement&) = delete;

    // Throws DbError (connectionLost when the server went away).
    NativeResult execute(const QVariantList& values);

    // The client library's code of the last failure (0: none).
    unsigned lastError() const;

    // False once the client library has closed the connection it was prepared on.
    bool usableOn(st_mysql* connection) const;

  private:
    st_mysql_stmt* stmt_ = nullptr;
    QString sql_;
};

// The raw client handle of a Qt MySQL connection; nullptr when the connection is closed or
// not a MariaDB/MySQL one.
st_mysql* nativeHandle(const QSqlDatabase& db);

// The native statements of one connection, by SQL text. Prepared again when the connection
// was reopened since (a new handle).
class NativeStatements {
  public:
    // Runs sql with values on the connection, preparing it the first time. A kept statement
    // the server no longer knows is prepared afresh once. Throws DbError.
    NativeResult run(st_mysql* connection, const QString& sql, const QVariantList& values);

  private:
    st_mysql* connection_ = nullptr;
    std::unordered_map<QString, std::unique_ptr<NativeStatement>> statements_;
};

}  // namespace zun::store
