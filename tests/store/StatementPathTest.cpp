// Every statement of the store runs through query(): a statement reads alike whether its
// connection keeps its statements prepared (the gateway's) or not (the set-up's, the tests'),
// a statement that cannot be prepared still runs on a connection that keeps none, and each
// statement counts once.
#include <gtest/gtest.h>

#include <QDate>
#include <QDateTime>
#include <vector>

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

}  // namespace
}  // namespace zun::testing
