/*
 * Runs SQL as server-side prepared statements through the MySQL C client library, under a
 * QSqlDatabase opened with Qt's MySQL driver. nativeHandle takes the MYSQL* from the driver.
 * NativeStatements::run keeps one prepared NativeStatement per SQL text for the current connection
 * and prepares again when the connection changes or the server drops the statement. execute binds
 * a QVariantList through Parameters, runs it and reads every result set into QVariant rows through
 * readRows and Column. Each error becomes a DbError carrying the code and whether the connection
 * was lost.
 */
#include "store/NativeStatement.h"

#include <mysql.h>

#include <QDateTime>
#include <QSqlDriver>
#include <cstring>

#include "store/Sql.h"

namespace zun::store {
namespace {

bool isConnectionLossCode(unsigned code) {
    // Client errors of a lost or refused connection (CR_CONNECTION_ERROR .. CR_SERVER_LOST,
    // a statement closed with its connection), and the server shutting down.
    return (code >= 2000 && code < 2100) || code == 1927 || code == 1053;
}

// The message holds the client's error text and the first 80 characters of the SQL. The code and
// the connection-loss flag let callers tell a dropped connection from a bad statement.
[[noreturn]] void failStatement(MYSQL_STMT* stmt, const QString& sql) {
    const unsigned code = mysql_stmt_errno(stmt);
    throw DbError(QString::fromUtf8(mysql_stmt_error(stmt)) + QStringLiteral(" [") + sql.left(80) +
                      QStringLiteral("]"),
                  isConnectionLossCode(code), static_cast<int>(code));
}

// Null as Qt's driver sees it: a null variant, or a null text, byte array or date.
bool isNullValue(const QVariant& v) {
    if (v.isNull()) {
        return true;
    }
    // A variant holding a null QString is not itself null, so the held value is checked:
    // QVariant(QString()) binds as NULL, QVariant(QString("")) as an empty string.
    switch (v.typeId()) {
        case QMetaType::QString:
            return static_cast<const QString*>(v.constData())->isNull();
        case QMetaType::QByteArray:
            return static_cast<const QByteArray*>(v.constData())->isNull();
        case QMetaType::QDateTime:
            return !static_cast<const QDateTime*>(v.constData())->isValid();
        case QMetaType::QDate:
            return !static_cast<const QDate*>(v.constData())->isValid();
        case QMetaType::QTime:
            return !static_cast<const QTime*>(v.constData())->isValid();
        default:
            return false;
    }
}

// Dates and times between Qt and the client library's MYSQL_TIME (microseconds there,
// milliseconds in Qt).
QDate dateOf(const MYSQL_TIME& t) {
    return QDate(static_cast<int>(t.year), static_cast<int>(t.month), static_cast<int>(t.day));
}

QTime timeOf(const MYSQL_TIME& t) {
    // second_part is in microseconds: 123456 becomes 123 ms, and the remainder is dropped.
    return QTime(static_cast<int>(t.hour), static_cast<int>(t.minute), static_cast<int>(t.second),
                 static_cast<int>(t.second_part / 1000));
}

void setDate(MYSQL_TIME& t, const QDate& d) {
    t.year = static_cast<unsigned>(d.year());
    t.month = static_cast<unsigned>(d.month());
    t.day = static_cast<unsigned>(d.day());
}

void setTime(MYSQL_TIME& t, const QTime& time) {
    t.hour = static_cast<unsigned>(time.hour());
    t.minute = static_cast<unsigned>(time.minute());
    t.second = static_cast<unsigned>(time.second());
    // Milliseconds back to microseconds: 123 ms is sent as 123000.
    t.second_part = static_cast<unsigned long>(time.msec()) * 1000;
}

// The bound values of one execution and the storage their binds point into.
struct Parameters {
    // One bind per value, in order; each points into one of the vectors below or at isNull.
    std::vector<MYSQL_BIND> binds;
    std::vector<QByteArray> texts;
    std::vector<long long> integers;
    std::vector<double> reals;
    std::vector<MYSQL_TIME> times;
    // Shared by every NULL bind: the library reads is_null through a pointer, so one flag set to 1
    // serves them all.
    my_bool isNull = 1;

    explicit Parameters(const QVariantList& values) {
        const size_t n = static_cast<size_t>(values.size());
        binds.assign(n, MYSQL_BIND{});
        // Reserved up front: binds point into these vectors.
        texts.reserve(n);
        integers.reserve(n);
        reals.reserve(n);
        times.reserve(n);
        // Each value pushes at most one element onto one vector, so none outgrows its n reserved
        // slots and earlier buffer pointers stay valid.
        for (size_t i = 0; i < n; ++i) {
            bindValue(binds[i], values.at(static_cast<qsizetype>(i)));
        }
    }

    void bindValue(MYSQL_BIND& b, const QVariant& v) {
        if (isNullValue(v)) {
            b.buffer_type = MYSQL_TYPE_NULL;
            b.is_null = &isNull;
            return;
        }
        switch (v.typeId()) {
            case QMetaType::Bool:
            case QMetaType::Char:
            case QMetaType::SChar:
            case QMetaType::UChar:
            case QMetaType::Short:
            case QMetaType::UShort:
            case QMetaType::Int:
            case QMetaType::Long:
            case QMetaType::LongLong:
                // Every signed integer kind widens to one 64-bit LONGLONG bind.
                integers.push_back(v.toLongLong());
                b.buffer_type = MYSQL_TYPE_LONGLONG;
                b.buffer = &integers.back();
                return;
            case QMetaType::UInt:
            case QMetaType::ULong:
            case QMetaType::ULongLong:
                // The bits are kept in the long long and is_unsigned tells the server to read them
                // unsigned, so values above the signed maximum arrive intact.
                integers.push_back(static_cast<long long>(v.toULongLong()));
                b.buffer_type = MYSQL_TYPE_LONGLONG;
                b.buffer = &integers.back();
                b.is_unsigned = 1;
                return;
            case QMetaType::Double:
            case QMetaType::Float:
                reals.push_back(v.toDouble());
                b.buffer_type = MYSQL_TYPE_DOUBLE;
                b.buffer = &reals.back();
                return;
            case QMetaType::QDateTime:
            case QMetaType::QDate:
            case QMetaType::QTime:
                bindTime(b, v);
                return;
            // Byte arrays go as BLOB bytes unchanged. Every other type, QString included, goes
            // through toString as UTF-8 text.
            case QMetaType::QByteArray:
                texts.push_back(v.toByteArray());
                b.buffer_type = MYSQL_TYPE_BLOB;
                break;
            default:
                texts.push_back(v.toString().toUtf8());
                b.buffer_type = MYSQL_TYPE_STRING;
                break;
        }
        // buffer_length is the UTF-8 byte count, not the character count: "é" has length 2.
        b.buffer = const_cast<char*>(texts.back().constData());
        b.buffer_length = static_cast<unsigned long>(texts.back().size());
    }

    void bindTime(MYSQL_BIND& b, const QVariant& v) {
        MYSQL_TIME t{};
        if (v.typeId() == QMetaType::QTime) {
            setTime(t, v.toTime());
            t.time_type = MYSQL_TIMESTAMP_TIME;
            b.buffer_type = MYSQL_TYPE_TIME;
        } else {
            // A QDate becomes its start of day so one path fills MYSQL_TIME. Only buffer_type
            // MYSQL_TYPE_DATE marks it as a date.
            const QDateTime dt =
                v.typeId() == QMetaType::QDate ? v.toDate().startOfDay() : v.toDateTime();
            setDate(t, dt.date());
            setTime(t, dt.time());
            t.time_type = MYSQL_TIMESTAMP_DATETIME;
            b.buffer_type = v.typeId() == QMetaType::QDate ? MYSQL_TYPE_DATE : MYSQL_TYPE_DATETIME;
        }
        times.push_back(t);
        b.buffer = &times.back();
    }
};

// One column of a result as it is fetched.
struct Column {
    enum Kind { kInteger, kUnsigned, kReal, kDecimal, kDate, kTime, kDateTime, kText, kBytes };
    Kind kind = kText;
    bool wide = false;  // a 64-bit integer column (qlonglong, as Qt returns it)
    long long integer = 0;
    double real = 0;
    MYSQL_TIME time{};
    std::vector<char> text;
    unsigned long length = 0;
    my_bool isNull = 0;
    my_bool error = 0;

    // The type value() gives a NULL of this column.
    QMetaType metaType() const {
        switch (kind) {
            case kInteger:
                return wide ? QMetaType::fromType<qlonglong>() : QMetaType::fromType<int>();
            case kUnsigned:
                return wide ? QMetaType::fromType<qulonglong>() : QMetaType::fromType<uint>();
            case kReal:
            case kDecimal:
                return QMetaType::fromType<double>();
            case kDate:
                return QMetaType::fromType<QDate>();
            case kTime:
                return QMetaType::fromType<QTime>();
            case kDateTime:
                return QMetaType::fromType<QDateTime>();
            case kBytes:
                return QMetaType::fromType<QByteArray>();
            case kText:
                break;
        }
        return QMetaType::fromType<QString>();
    }

    QVariant value() const {
        if (isNull) {
            // A NULL comes back as a null QVariant of the column's type, for example a null int
            // for an INT column, not an invalid variant.
            return QVariant(metaType());
        }
        switch (kind) {
            case kInteger:
                // Only 64-bit columns come back as qlonglong or qulonglong. Narrower ones are
                // fetched into the same 64-bit field but return as int or uint.
                return wide ? QVariant(static_cast<qlonglong>(integer))
                            : QVariant(static_cast<int>(integer));
            case kUnsigned:
                return wide ? QVariant(static_cast<qulonglong>(integer))
                            : QVariant(static_cast<uint>(integer));
            case kReal:
                return QVariant(real);
            case kDecimal:
                // DECIMAL is fetched as text and parsed: "12.50" gives 12.5, and text that does
                // not parse gives 0.
                return QVariant(QByteArray(text.data(), static_cast<qsizetype>(length)).toDouble());
            case kDate:
                return QVariant(dateOf(time));
            case kTime:
                return QVariant(timeOf(time));
            case kDateTime:
                return QVariant(QDateTime(dateOf(time), timeOf(time)));
            case kBytes:
                return QVariant(QByteArray(text.data(), static_cast<qsizetype>(length)));
            case kText:
                break;
        }
        return QVariant(QString::fromUtf8(text.data(), static_cast<qsizetype>(length)));
    }

    void bindTo(MYSQL_BIND& b, const MYSQL_FIELD& f) {
        // is_null, error and length point into this Column, so it must stay at one address until
        // fetching ends; readRows keeps the columns in a vector sized once.
        b.is_null = &isNull;
        b.error = &error;
        b.length = &length;
        const bool isUnsigned = (f.flags & UNSIGNED_FLAG) != 0;
        switch (f.type) {
            case MYSQL_TYPE_TINY:
            case MYSQL_TYPE_SHORT:
            case MYSQL_TYPE_LONG:
            case MYSQL_TYPE_INT24:
            case MYSQL_TYPE_YEAR:
            case MYSQL_TYPE_LONGLONG:
                // Integers of every size, YEAR included, fetch into the one 64-bit field.
                kind = isUnsigned ? kUnsigned : kInteger;
                wide = f.type == MYSQL_TYPE_LONGLONG;
                b.buffer_type = MYSQL_TYPE_LONGLONG;
                b.buffer = &integer;
                b.is_unsigned = isUnsigned;
                return;
            case MYSQL_TYPE_FLOAT:
            case MYSQL_TYPE_DOUBLE:
                kind = kReal;
                b.buffer_type = MYSQL_TYPE_DOUBLE;
                b.buffer = &real;
                return;
            case MYSQL_TYPE_DATE:
            case MYSQL_TYPE_NEWDATE:
                return bindTimeColumn(b, kDate, MYSQL_TYPE_DATE);
            case MYSQL_TYPE_TIME:
                return bindTimeColumn(b, kTime, MYSQL_TYPE_TIME);
            case MYSQL_TYPE_DATETIME:
            case MYSQL_TYPE_TIMESTAMP:
                return bindTimeColumn(b, kDateTime, MYSQL_TYPE_DATETIME);
            case MYSQL_TYPE_DECIMAL:
            case MYSQL_TYPE_NEWDECIMAL:
                kind = kDecimal;
                break;
            case MYSQL_TYPE_TINY_BLOB:
            case MYSQL_TYPE_MEDIUM_BLOB:
            case MYSQL_TYPE_LONG_BLOB:
            case MYSQL_TYPE_BLOB:
                // BLOB-typed columns whose charsetnr is 63 are fetched as bytes, the others as
                // text.
                kind = f.charsetnr == 63 ? kBytes : kText;
                break;
            default:
                kind = kText;
                break;
        }
        // max_length is known because readRows sets STMT_ATTR_UPDATE_MAX_LENGTH before storing, so
        // the buffer fits the longest value. A max_length of 0 gives 2 bytes; 10 gives 11.
        text.resize(std::max<unsigned long>(f.max_length, 1) + 1);
        b.buffer_type = kind == kBytes ? MYSQL_TYPE_BLOB : MYSQL_TYPE_STRING;
        b.buffer = text.data();
        b.buffer_length = static_cast<unsigned long>(text.size());
    }

    // A date, time or date-and-time column, read into time.
    void bindTimeColumn(MYSQL_BIND& b, Kind k, enum_field_types type) {
        kind = k;
        b.buffer_type = type;
        b.buffer = &time;
    }
};

// Reads the current result set of an executed statement completely.
void readRows(MYSQL_STMT* stmt, const QString& sql, std::vector<std::vector<QVariant>>* rows) {
    const my_bool updateMaxLength = 1;
    // Must be set before mysql_stmt_store_result so the stored result records each column's
    // max_length, which Column::bindTo sizes its text buffer from.
    mysql_stmt_attr_set(stmt, STMT_ATTR_UPDATE_MAX_LENGTH, &updateMaxLength);
    if (mysql_stmt_store_result(stmt) != 0) {
        failStatement(stmt, sql);
    }
    MYSQL_RES* meta = mysql_stmt_result_metadata(stmt);
    // No metadata means the statement produced no columns, so there is only the stored result to
    // free.
    if (!meta) {
        mysql_stmt_free_result(stmt);
        return;
    }
    const unsigned n = mysql_num_fields(meta);
    const MYSQL_FIELD* fields = mysql_fetch_fields(meta);
    std::vector<Column> columns(n);
    std::vector<MYSQL_BIND> binds(n, MYSQL_BIND{});
    for (unsigned i = 0; i < n; ++i) {
        columns[i].bindTo(binds[i], fields[i]);
    }
    // The field array is needed only while binding, so the metadata is freed here.
    mysql_free_result(meta);
    if (mysql_stmt_bind_result(stmt, binds.data()) != 0) {
        mysql_stmt_free_result(stmt);
        failStatement(stmt, sql);
    }
    for (;;) {
        const int r = mysql_stmt_fetch(stmt);
        if (r == MYSQL_NO_DATA) {
            break;
        }
        if (r == 1) {
            mysql_stmt_free_result(stmt);
            failStatement(stmt, sql);
        }
        // With rows null the result set is still fetched to the end and only discarded.
        if (rows) {
            std::vector<QVariant> row;
            row.reserve(n);
            for (const Column& c : columns) {
                row.push_back(c.value());
            }
            rows->push_back(std::move(row));
        }
    }
    mysql_stmt_free_result(stmt);
}

}  // namespace

NativeStatement::NativeStatement(MYSQL* connection, const QString& sql) : sql_(sql) {
    stmt_ = mysql_stmt_init(connection);
    if (!stmt_) {
        throw DbError(
            QStringLiteral("out of memory preparing [") + sql.left(80) + QStringLiteral("]"),
            false);
    }
    const QByteArray text = sql.toUtf8();
    if (mysql_stmt_prepare(stmt_, text.constData(), static_cast<unsigned long>(text.size())) != 0) {
        // A constructor that throws never runs the destructor, so the statement handle is closed
        // here before the error goes on.
        try {
            failStatement(stmt_, sql_);
        } catch (...) {
            mysql_stmt_close(stmt_);
            stmt_ = nullptr;
            throw;
        }
    }
}

NativeStatement::~NativeStatement() {
    if (stmt_) {
        mysql_stmt_close(stmt_);
    }
}

unsigned NativeStatement::lastError() const {
    return stmt_ ? mysql_stmt_errno(stmt_) : 0;
}

bool NativeStatement::usableOn(MYSQL* connection) const {
    // A statement is usable only on the connection it was prepared on, which the MYSQL_STMT
    // records in its mysql member.
    return stmt_ && stmt_->mysql == connection;
}

NativeResult NativeStatement::execute(const QVariantList& values) {
    // A count mismatch throws before anything is bound, flagged as not a connection loss.
    if (mysql_stmt_param_count(stmt_) != static_cast<unsigned long>(values.size())) {
        throw DbError(QStringLiteral("%1 values for %2 parameters [")
                              .arg(values.size())
                              .arg(mysql_stmt_param_count(stmt_)) +
                          sql_.left(80) + QStringLiteral("]"),
                      false);
    }
    // params must outlive mysql_stmt_execute because the binds point into its vectors; it lives
    // until this call returns.
    Parameters params(values);
    if (!params.binds.empty() && mysql_stmt_bind_param(stmt_, params.binds.data()) != 0) {
        failStatement(stmt_, sql_);
    }
    if (mysql_stmt_execute(stmt_) != 0) {
        failStatement(stmt_, sql_);
    }
    NativeResult result;
    bool first = true;
    for (;;) {
        // A CALL can yield several results. The first result set goes into rows, each later one
        // into a new entry of later, and a result without columns sets affected, the last such one
        // winning.
        if (mysql_stmt_field_count(stmt_) > 0) {
            if (!first) {
                result.later.emplace_back();
            }
            readRows(stmt_, sql_, first ? &result.rows : &result.later.back());
            first = false;
        } else {
            result.affected = static_cast<int64_t>(mysql_stmt_affected_rows(stmt_));
        }
        // -1 means no more results, 0 that another follows, above 0 an error.
        const int more = mysql_stmt_next_result(stmt_);
        if (more == -1) {
            break;
        }
        if (more > 0) {
            failStatement(stmt_, sql_);
        }
    }
    return result;
}

MYSQL* nativeHandle(const QSqlDatabase& db) {
    if (!db.isValid() || !db.isOpen() || !db.driver()) {
        return nullptr;
    }
    const QVariant handle = db.driver()->handle();
    // Qt registers the handle's type under the name of the struct or of its typedef.
    if (!handle.isValid() || (qstrcmp(handle.typeName(), "MYSQL*") != 0 &&
                              qstrcmp(handle.typeName(), "st_mysql*") != 0)) {
        return nullptr;
    }
    // The variant holds the MYSQL* itself, so its data is read as a pointer to that pointer.
    return *static_cast<MYSQL* const*>(handle.constData());
}

NativeResult NativeStatements::run(MYSQL* connection, const QString& sql,
                                   const QVariantList& values) {
    if (connection != connection_) {
        // Reopened: what was prepared belonged to the previous connection.
        statements_.clear();
        connection_ = connection;
    }
    auto it = statements_.find(sql);
    if (it != statements_.end()) {
        // A statement cached for another connection is not run; it falls through to be erased and
        // prepared again.
        if (it->second->usableOn(connection)) {
            try {
                return it->second->execute(values);
            } catch (const DbError&) {
                // A statement the server forgot (ER_UNKNOWN_STMT_HANDLER) or wants prepared
                // again is prepared afresh below; any other failure is the statement's own.
                const unsigned code = it->second->lastError();
                if (code != 1243 && code != 1615) {
                    throw;
                }
            }
        }
        statements_.erase(it);
    }
    auto fresh = std::make_unique<NativeStatement>(connection, sql);
    // The reference is taken before the move: the NativeStatement stays at its heap address inside
    // the map, so kept remains valid.
    NativeStatement& kept = *fresh;
    statements_.emplace(sql, std::move(fresh));
    return kept.execute(values);
}

}  // namespace zun::store
