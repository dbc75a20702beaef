/*
 * Checks the exact rational values behind answer keys. exactValue reads typed text as a 64-bit
 * fraction or gives nullopt, and exactOperation combines two values, refusing results that do not
 * fit. keyNumberText and finiteDecimalText write a value for display, and exactAnswerRight decides
 * whether a typed answer matches a key. Values compare by what they are, so "18/200" reads equal
 * to 9/100.
 */
#include <gtest/gtest.h>

#include "questions/Exact.h"

using namespace zun::questions;

namespace {

// The optional is dereferenced unchecked, so this is used only with arguments exact accepts: a
// nonzero denominator and not INT64_MIN.
Exact q(int64_t n, int64_t d = 1) {
    return *exact(n, d);
}

}  // namespace

TEST(Exact, textsReadAsTheFractionTextReaderReadsThemButExactly) {
    struct Case {
        const char* text;
        std::optional<Exact> value;
    };
    // Text that is no number reads as 0. A zero or non-numeric divisor gives nullopt, and so does
    // a value whose parts leave 64 bits, such as 1E-40.
    const Case cases[] = {
        {"0,09", q(9, 100)},
        {"0.09", q(9, 100)},
        {" -0,37 ", q(-37, 100)},
        {"+0.50000000000000000000000000", q(1, 2)},  // more zeros than 64 bits hold
        {",5", q(1, 2)},
        {"5.", q(5)},
        {"9/100", q(9, 100)},
        {"9 / 100", q(9, 100)},
        {"18/200", q(9, 100)},
        {"2 / -7", q(-2, 7)},
        {"1/0.5", q(2)},
        {"1 1/2", q(3, 2)},
        {"-1 1/2", q(-3, 2)},
        {"-3 3/4", q(-15, 4)},
        {"1E-05", q(1, 100000)},
        {"7e-6", q(7, 1000000)},
        {"1,5E+3", q(1500)},
        {"0,0900000000000001", q(900000000000001, 10000000000000000)},
        {"abc", q(0)},  // not a number: read as 0, as the locale-tolerant reader does
        {"", q(0)},
        {"1/0", std::nullopt},
        {"1 / abc", std::nullopt},
        {"123456789012345678901", std::nullopt},
        {"1E-40", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(exactValue(c.text), c.value) << c.text;
    }
}

TEST(Exact, arithmeticIsExactAndRefusesWhatItCannotHold) {
    // 0,92 - 0,83 comes out as exactly 9/100, and a quotient of two negatives is positive: -4 / -9
    // is 4/9.
    EXPECT_EQ(exactOperation(q(92, 100), q(83, 100), "-"), q(9, 100));
    EXPECT_EQ(exactOperation(q(-37, 100), q(54, 100), "+"), q(17, 100));
    EXPECT_EQ(exactOperation(q(-4), q(9), "/"), q(-4, 9));
    EXPECT_EQ(exactOperation(q(-4), q(-9), "/"), q(4, 9));
    EXPECT_EQ(exactOperation(q(2, 3), q(9, 4), "x"), q(3, 2));
    EXPECT_EQ(exactOperation(q(1), q(0), "/"), std::nullopt);
    // ":" is not an accepted operator. Results that pass the 64-bit limits, including the common
    // denominator of 1/INT64_MAX and 1/(INT64_MAX - 1), give nullopt.
    EXPECT_EQ(exactOperation(q(1), q(2), ":"), std::nullopt);
    EXPECT_EQ(exactOperation(q(INT64_MAX), q(1), "+"), std::nullopt);
    EXPECT_EQ(exactOperation(q(INT64_MAX / 2), q(3), "x"), std::nullopt);
    EXPECT_EQ(exactOperation(q(1, INT64_MAX), q(1, INT64_MAX - 1), "+"), std::nullopt);
    EXPECT_EQ(exact(1, 0), std::nullopt);
    EXPECT_EQ(exact(INT64_MIN), std::nullopt);
}

TEST(Exact, keysAreWrittenAsTheirFiniteDecimalOrElseFifteenDigits) {
    struct Case {
        Exact key;
        std::optional<std::string> finite;
        std::string shown;
    };
    // A finite decimal exists when the denominator divides a power of ten, as 16384 = 2^14 does.
    // Otherwise fifteen digits are shown with the last one rounded, so 7/60 ends in ...667.
    const Case cases[] = {
        {q(9, 100), "0,09", "0,09"},
        {q(-5, 2), "-2,5", "-2,5"},
        {q(420), "420", "420"},
        {q(0), "0", "0"},
        {q(7, 1000000), "0,000007", "0,000007"},  // no exponent form for a pupil to type
        {q(1, 16384), "0,00006103515625", "0,00006103515625"},
        {q(32766000000), "32766000000", "32766000000"},
        {q(7, 12), std::nullopt, "0,583333333333333"},
        {q(-4, 9), std::nullopt, "-0,444444444444444"},
        {q(7, 60), std::nullopt, "0,116666666666667"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(finiteDecimalText(c.key, ','), c.finite) << c.shown;
        EXPECT_EQ(keyNumberText(c.key, ','), c.shown);
    }
    EXPECT_EQ(keyNumberText(q(-9, 100), '.'), "-0.09");
}

TEST(Exact, anAnswerIsRightWhenItIsTheKeyOrTheDecimalThatShowsIt) {
    struct Case {
        Exact key;
        const char* typed;
        bool right;
    };
    // An answer is right when its value equals the key or its text equals the key's shown decimal.
    // The long 1/65108 text is right, though its value cannot be held in 64 bits. A sixteen-digit
    // 7/12 matches neither.
    const Case cases[] = {
        {q(9, 100), "0,09", true},
        {q(9, 100), "0.090", true},
        {q(9, 100), "9/100", true},
        {q(9, 100), "0,0900000000000001", false},
        {q(9, 100), "0,1", false},
        {q(7, 12), "7/12", true},
        {q(7, 12), "0,583333333333333", true},
        {q(7, 12), "0.583333333333333", true},
        {q(7, 12), "0,5833", false},
        {q(7, 12), "0,5833333333333333", false},  // neither the value nor what is shown
        {q(-4, 9), "-4/9", true},
        {q(-4, 9), "-0,444444444444444", true},
        {q(-4, 9), "4/9", false},
        {q(3, 2), "1 1/2", true},
        {q(-3, 2), "-1 1/2", true},
        {q(0), "0", true},
        {q(0), "abc", true},  // read as 0; the format checks before marking refuse it
        {q(1), "123456789012345678901/3", false},
        {q(1, 65108), "1,53590956564477E-05", true},  // too many decimals for 64 bits
        {q(1, 65108), "1/65108", true},
        {q(1, 65108), "1,5359E-05", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(exactAnswerRight(c.typed, c.key), c.right)
            << c.typed << " for " << c.key.numerator << "/" << c.key.denominator;
    }
}
