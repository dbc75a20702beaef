#include <gtest/gtest.h>

#include "store/AdminStore.h"
#include "store/Sql.h"
#include "support/TestDatabase.h"

namespace zun::store {
namespace {

class SessionRowDb : public testing::DbTest {};

TEST_F(SessionRowDb, aNewSessionDoesNotInheritThePreviousRacesClockOrControlLetter) {
    // The previous race ran out of time and was stopped by the administrator.
    execute(db(),
            "UPDATE t_penyisihan SET wkt = 600, sisawkt = 0, kendali = 'S', "
            "wkt_mulai = '09:00:00', currenttime = '09:10:00'");

    writeSessionRow(db(), {"R-0002", "20", "10", "5"});

    Rows q = query(db(),
                   "SELECT id_race_det, lama, wkt, sisawkt, kendali, wkt_mulai, "
                   "(SELECT COUNT(*) FROM t_penyisihan) FROM t_penyisihan");
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), "R-0002");
    EXPECT_EQ(q.value(1).toInt(), 5);
    EXPECT_EQ(q.value(2).toInt(), 0);
    EXPECT_EQ(q.value(3).toInt(), 300);
    EXPECT_EQ(q.value(4).toString(), "");
    EXPECT_EQ(q.value(5).toString(), "");
    EXPECT_EQ(q.value(6).toInt(), 1);  // the row is overwritten, never added
}

}  // namespace
}  // namespace zun::store
