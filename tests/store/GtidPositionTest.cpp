// The freshness rule of the read replica: has it applied what the primary had committed?
#include <gtest/gtest.h>

#include "store/ReadReplica.h"

namespace zun::store {
namespace {

TEST(GtidPosition, aReplicaIsFreshOnlyWhenEveryDomainOfThePrimaryIsApplied) {
    struct Case {
        const char* replica;
        const char* primary;
        bool covers;
    };
    const Case cases[] = {
        {"0-1-100", "0-1-100", true},
        {"0-1-101", "0-1-100", true},
        {"0-1-99", "0-1-100", false},
        {"0-1-1000", "0-1-999", true},  // numbers, not texts
        {"0-1-99", "0-1-100", false},
        {"", "", true},  // a primary without a binary log
        {"0-1-5", "", true},
        {"", "0-1-1", false},          // nothing applied yet
        {"0-2-100", "0-1-100", true},  // the server id inside a domain does not matter
        {"0-1-100,1-1-7", "0-1-100,1-1-7", true},
        {"0-1-100", "0-1-100,1-1-7", false},  // a domain the replica never saw
        {"1-1-7, 0-1-100", "0-1-50,1-1-7", true},
        {"0-1-x", "0-1-1", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(gtidCovers(c.replica, c.primary), c.covers) << c.replica << " / " << c.primary;
    }
}

}  // namespace
}  // namespace zun::store
