// Dates and times through the statements the gateway prepares on the client library: what is
// bound is stored, and what is stored reads back as the Qt type of its column.
#include <gtest/gtest.h>

#include <QDate>
#include <QDateTime>
#include <QTime>

#include "store/NativeStatement.h"
#include "store/Sql.h"
#include "support/TestDatabase.h"

namespace zun::testing {
namespace {

using NativeStatementDb = DbTest;

TEST_F(NativeStatementDb, datesAndTimesKeepEveryPartToTheMillisecondBothWays) {
    store::execute(db(),
                   "CREATE TEMPORARY TABLE moments (d DATE NULL, t TIME(3) NULL, "
                   "dt DATETIME(3) NULL)");
    st_mysql* handle = store::nativeHandle(db());
    ASSERT_NE(handle, nullptr);
    store::NativeStatement insert(handle, "INSERT INTO moments (d, t, dt) VALUES (?, ?, ?)");
    store::NativeStatement select(handle, "SELECT d, t, dt FROM moments");

    const QDate day(2026, 2, 28);
    const QTime time(23, 59, 58, 125);
    struct Case {
        QVariantList bound;
        QVariantList read;
    };
    const Case cases[] = {
        {{day, time, QDateTime(day, time)}, {day, time, QDateTime(day, time)}},
        // A date bound where a date and time is stored is midnight of that day.
        {{day, QTime(0, 0), day}, {day, QTime(0, 0), QDateTime(day, QTime(0, 0))}},
        {{QDate(), QTime(), QDateTime()}, {QVariant(), QVariant(), QVariant()}},
    };
    for (const Case& c : cases) {
        store::execute(db(), "DELETE FROM moments");
        insert.execute(c.bound);
        const store::NativeResult r = select.execute({});
        ASSERT_EQ(r.rows.size(), 1u);
        for (int i = 0; i < 3; ++i) {
            SCOPED_TRACE(i);
            const QVariant& got = r.rows[0][static_cast<size_t>(i)];
            if (c.read[i].isNull()) {
                EXPECT_TRUE(got.isNull());
            } else {
                EXPECT_EQ(got, c.read[i]);
            }
        }
    }
    EXPECT_EQ(select.execute({}).rows[0][0].metaType(), QMetaType::fromType<QDate>());
    EXPECT_EQ(select.execute({}).rows[0][1].metaType(), QMetaType::fromType<QTime>());
    EXPECT_EQ(select.execute({}).rows[0][2].metaType(), QMetaType::fromType<QDateTime>());
}

}  // namespace
}  // namespace zun::testing
