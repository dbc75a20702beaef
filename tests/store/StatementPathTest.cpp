// Every statement of the store runs through query(): a statement reads alike whether its
// connection keeps its statements prepared (the gateway's) or not (the set-up's, the tests'),
// a statement that cannot be prepared still runs on a connection that keeps none, and each
// statement counts once.
#include <gtest/gtest.h>

#include <QDate>
#include <QDateTime>
#include <vector>

#include "config/Connection.h"
#include "store/Sql.h"
#include "support/TestDatabase.h"

namespace zun::testing {
namespace {

using StatementPathDb = DbTest;

// The rows of sql with values as query() reads them: (type, value) of every column.
std::vector<std::pair<int, QVariant>> readAll(const QSqlDatabase& db, const QString& sql,
                                              const QVariantList& values) {
    std::vector<std::pair<int, QVariant>> read;
    store::Rows q = store::query(db, sql, values);
    while (q.next()) {
        for (int c = 0; c < q.columns(); ++c) {
            read.emplace_back(q.value(c).typeId(), q.value(c));
        }
    }
    return read;
}

TEST_F(StatementPathDb, aStatementReadsAlikeWhetherItsConnectionKeepsItsStatementsOrNot) {
    store::execute(db(),
                   "CREATE TEMPORARY TABLE kinds (n INT NULL, w BIGINT NULL, x DOUBLE NULL, "
                   "s VARCHAR(20) NULL, d DATE NULL, dt DATETIME(3) NULL)");
    const QVariantList row{7,
                           QVariant::fromValue<qlonglong>(1LL << 40),
                           2.5,
                           QStringLiteral("Ani's \"kelas\""),
                           QDate(2026, 12, 14),
                           QDateTime(QDate(2026, 12, 14), QTime(8, 30, 1, 250))};
    EXPECT_EQ(store::execute(db(), "INSERT INTO kinds VALUES (?, ?, ?, ?, ?, ?)", row), 1);
    EXPECT_EQ(
        store::execute(db(), "INSERT INTO kinds VALUES (?, ?, ?, ?, ?, ?)",
                       {QVariant(QMetaType::fromType<int>()), 0, 0.0, "", QVariant(), QVariant()}),
        1);
    const QString select = QStringLiteral(
        "SELECT n, w, x, s, d, dt FROM kinds WHERE n = ? OR ? "
        "ORDER BY n IS NULL");

    const auto once = readAll(db(), select, {7, 1});
    ASSERT_EQ(once.size(), 12u);
    EXPECT_EQ(once[0].second, QVariant(7));
    EXPECT_EQ(once[1].second.toLongLong(), 1LL << 40);
    EXPECT_EQ(once[3].second, QVariant(QStringLiteral("Ani's \"kelas\"")));
    EXPECT_EQ(once[5].second.toDateTime().time().msec(), 250);
    EXPECT_TRUE(once[6].second.isNull());

    // The same statement kept prepared, read twice: the second time reuses it.
    store::PreparedStatements kept(db());
    EXPECT_EQ(readAll(db(), select, {7, 1}), once);
    EXPECT_EQ(readAll(db(), select, {7, 1}), once);
}

TEST_F(StatementPathDb, aStatementThatCannotBePreparedRunsWhereNoStatementsAreKept) {
    // A procedure's definition: the server takes it as text only.
    store::query(db(), "CREATE OR REPLACE PROCEDURE zun_uji_teks() SELECT 41 + 1");
    EXPECT_EQ(store::scalar(db(), "CALL zun_uji_teks()").toInt(), 42);
    store::query(db(), "DROP PROCEDURE zun_uji_teks");
}

TEST_F(StatementPathDb, eachStatementCountsOnceOnEveryPath) {
    const auto counted = [&](const std::function<void()>& run) {
        const uint64_t before = store::statementCount();
        run();
        return store::statementCount() - before;
    };
    EXPECT_EQ(counted([&] { store::scalar(db(), "SELECT 1"); }), 1u);
    EXPECT_EQ(counted([&] { store::scalar(db(), "SELECT ? + 1", {1}); }), 1u);
    EXPECT_EQ(counted([&] { store::resultSets(db(), "SELECT ?", {1}); }), 1u);
    store::PreparedStatements kept(db());
    EXPECT_EQ(counted([&] { store::scalar(db(), "SELECT 1"); }), 1u);
    EXPECT_EQ(counted([&] { store::scalar(db(), "SELECT ? + 1", {1}); }), 1u);
    EXPECT_THROW(store::query(db(), "SELECT * FROM no_such_table WHERE id = ?", {1}),
                 store::DbError);
}

// The statements this connection prepared since it opened.
int prepares(const QSqlDatabase& db) {
    return store::scalar(db,
                         "SELECT VARIABLE_VALUE FROM information_schema.SESSION_STATUS "
                         "WHERE VARIABLE_NAME = 'COM_STMT_PREPARE'")
        .toInt();
}

// Prepares for two runs of one statement with a value, after the reading of prepares itself
// was prepared once.
int preparesForTwoRuns(const QSqlDatabase& db) {
    prepares(db);
    const int before = prepares(db);
    store::scalar(db, "SELECT ? + 1", {1});
    store::scalar(db, "SELECT ? + 1", {2});
    return prepares(db) - before;
}

TEST_F(StatementPathDb, theConnectionKeepsItsStatementsWhileItsOwnerKeepsThem) {
    // Kept: prepared once. Not kept: prepared for each run.
    EXPECT_EQ(preparesForTwoRuns(db()), 2) << "no keeper yet";
    {
        store::PreparedStatements gateway(db());
        EXPECT_EQ(preparesForTwoRuns(db()), 1) << "kept by one owner";
        {
            store::PreparedStatements another(db());
            EXPECT_EQ(preparesForTwoRuns(db()), 0) << "two owners share the statements";
        }
        EXPECT_EQ(preparesForTwoRuns(db()), 0) << "one owner left";

        // Reopened: the statements of the closed connection are gone, new ones are kept.
        conn->tutupkoneksi();
        ASSERT_TRUE(conn->reopenQuietly());
        EXPECT_EQ(preparesForTwoRuns(db()), 1) << "reopened";
    }
    EXPECT_EQ(preparesForTwoRuns(db()), 2) << "the last owner let go";
    // A statement only text may carry runs again.
    store::query(db(), "CREATE OR REPLACE PROCEDURE zun_uji_teks() SELECT 1");
    store::query(db(), "DROP PROCEDURE zun_uji_teks");
}

TEST_F(StatementPathDb, aKeeperOutlivesItsConnection) {
    const QString name = config::uniqueConnectionName(QStringLiteral("zun-uji"));
    QSqlDatabase other =
        config::mariadbConnection(name, scratch->settings().server,
                                  scratch->settings().port.toInt(), scratch->settings(), {});
    ASSERT_TRUE(other.open());
    auto kept = std::make_unique<store::PreparedStatements>(other);
    EXPECT_EQ(store::scalar(other, "SELECT ? + 1", {1}).toInt(), 2);
    other = QSqlDatabase();
    config::removeConnection(name);
    kept.reset();  // no connection left to tell: it just lets go
    EXPECT_THROW(store::scalar(QSqlDatabase::database(name, false), "SELECT ?", {1}),
                 store::DbError);
}

}  // namespace
}  // namespace zun::testing
