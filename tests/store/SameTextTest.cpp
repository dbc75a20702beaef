#include <gtest/gtest.h>

#include "store/SameText.h"

namespace zun::store {
namespace {

// Texts read back from the database compare as its collation compares them.
TEST(SameText, ignoresLetterCaseAndTrailingBlanksOnly) {
    struct Case {
        const char* a;
        const char* b;
        bool same;
    };
    const Case cases[] = {
        {"Finish", "Finish", true}, {"Finish", "FINISH", true},   {"Finish  ", "finish", true},
        {"", "  ", true},           {" Finish", "Finish", false}, {"Finish\t", "Finish", false},
        {"Race", "Races", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(sameText(QString::fromLatin1(c.a), QString::fromLatin1(c.b)), c.same)
            << c.a << "|" << c.b;
    }
}

}  // namespace
}  // namespace zun::store
