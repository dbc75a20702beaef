#include <gtest/gtest.h>

#include "config/LeadingNumber.h"

namespace zun::config {
namespace {

// The three grammars side by side: where they part is what each reader's callers rely on
// (an index typed at login, a coordinate stored as text, a field of the settings file).
TEST(LeadingNumber, eachGrammarReadsTheNumberAtTheStartOfATextItsOwnWay) {
    struct Case {
        const char* text;
        double typed;
        double stored;
        double withExponent;
    };
    const Case cases[] = {
        {"20", 20, 20, 20},
        {" 12abc", 12, 12, 12},
        {"\t4 ", 4, 4, 4},
        {"+7", 7, 7, 7},
        {"-3.5x", -3.5, -3.5, -3.5},
        {".5", 0.5, 0.5, 0.5},
        {"5.", 5, 5, 5},
        {"1.2.3", 1.2, 0, 1.2},  // stored: digits and dots run on and are no number
        {"1e2", 1, 1, 100},      // only the settings file reads an exponent
        {"2,5", 2, 2, 2},
        {"abc", 0, 0, 0},
        {"", 0, 0, 0},
        {"-", 0, 0, 0},
        {"- 3", 0, 0, 0},
    };
    for (const Case& c : cases) {
        const QString t = QString::fromLatin1(c.text);
        EXPECT_DOUBLE_EQ(leadingTypedNumber(t), c.typed) << c.text;
        EXPECT_DOUBLE_EQ(leadingStoredNumber(t), c.stored) << c.text;
        EXPECT_DOUBLE_EQ(leadingNumberWithExponent(t), c.withExponent) << c.text;
    }
}

}  // namespace
}  // namespace zun::config
