/*
 * Checks the number-text helpers. numberText writes a double with fifteen significant digits and a
 * chosen decimal separator, and isPlatformNumber decides which texts count as numbers. angkalokal,
 * leadingNumber and nilaipecahan read text into values; failures come back as NumberError results
 * rather than crashes. desimalkepecahan finds lowest-terms fractions, operasihitung applies one of
 * four operators, and roundHalfEven rounds halves to the even neighbour.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "questions/NumberText.h"

using namespace zun::questions;

// Exponent form with a signed two-digit exponent appears when fifteen digits are not enough (1e15
// has sixteen) or the value is below 0.0001 (0.00001 gives "1E-05"). Rounding to fifteen digits
// turns 0.1 + 0.2 into "0,3", and -0.0 prints without its sign.
TEST(NumberText, writesFifteenSignificantDigitsWithTheChosenSeparator) {
    struct Case {
        double value;
        const char* comma;
        const char* point;
    };
    const Case cases[] = {
        {19, "19", "19"},
        {0.25, "0,25", "0.25"},
        {-0.5, "-0,5", "-0.5"},
        {5.0 / 6, "0,833333333333333", "0.833333333333333"},
        {0.1 + 0.2, "0,3", "0.3"},
        {-0.0, "0", "0"},
        {123456789012345.0, "123456789012345", "123456789012345"},
        {1e15, "1E+15", "1E+15"},
        {0.0001, "0,0001", "0.0001"},
        {0.00001, "1E-05", "1E-05"},
        {1.5e-7, "1,5E-07", "1.5E-07"},
        {7.0 / 60, "0,116666666666667", "0.116666666666667"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(numberText(c.value, ','), c.comma) << c.value;
        EXPECT_EQ(numberText(c.value, '.'), c.point) << c.value;
    }
}

// Either ',' or '.' may separate the decimals, but not both in one text. Blanks are allowed around
// the number but not inside it. An exponent out of double range and digits of another script are
// rejected.
TEST(NumberText, acceptsAsNumberSignsBothSeparatorsAndSurroundingBlanksOnly) {
    const char* numbers[] = {"0",    "19", " 19 ", "\t-3", "+4",    "0,25",
                             "0.25", ".5", "5.",   "-0,5", "1E-05", "1,5e+3"};
    const char* others[] = {"",        " ",   "abc", "5abc", "1/4", "1 2",   "1,2.3",
                            "1.234,5", "--1", "+",   ",",    "1e",  "1e400", "١٢"};
    for (const char* t : numbers) {
        EXPECT_TRUE(isPlatformNumber(t)) << t;
    }
    for (const char* t : others) {
        EXPECT_FALSE(isPlatformNumber(t)) << t;
    }
}

// Any text that isPlatformNumber rejects, including the empty one, reads as 0 instead of failing.
TEST(NumberText, angkalokalReadsCommaAndPointAndCountsOtherTextsAsZero) {
    struct Case {
        const char* text;
        double value;
    };
    const Case cases[] = {{"4,245", 4.245}, {"4.245", 4.245}, {" 0,62 ", 0.62}, {"-3", -3},
                          {"abc", 0},       {"", 0},          {"5abc", 0},      {"1/4", 0}};
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(angkalokal(c.text), c.value) << c.text;
    }
    // A computed number is written and read back: rounded to 15 significant digits.
    EXPECT_EQ(angkalokal(0.37 + 0.25), angkalokal("0,62"));
}

// Only a sign, digits and '.' are read. "3,5" stops at the comma and gives 3, and "1e3" stops at
// the 'e' and gives 1. A text with no digits gives 0 and still succeeds.
TEST(NumberText, leadingNumberStopsAtTheFirstOtherCharacter) {
    struct Case {
        const char* text;
        double value;
    };
    const Case cases[] = {{"5abc", 5},    {"abc", 0}, {"  -12x", -12}, {"3,5", 3},
                          {"3.5kg", 3.5}, {"", 0},    {"+7", 7},       {"1e3", 1}};
    for (const Case& c : cases) {
        const NumberResult r = leadingNumber(c.text);
        ASSERT_TRUE(r.ok()) << c.text;
        EXPECT_DOUBLE_EQ(r.value, c.value) << c.text;
    }
    // Four hundred nines exceed the double range and give Overflow. A value too small to represent
    // is read without an error.
    EXPECT_EQ(leadingNumber(std::string(400, '9')).error, NumberError::Overflow);
    EXPECT_TRUE(leadingNumber("0." + std::string(400, '0') + "1").ok());
}

// In a mixed number the sign applies to the whole value, so "-1 1/2" is -(1 + 1/2) = -1.5. A sign
// on the denominator is kept. Texts without '/' are read as decimals, and unreadable text gives 0.
TEST(NumberText, nilaipecahanReadsWholeDecimalFractionAndMixedNumbers) {
    struct Case {
        const char* text;
        double value;
    };
    const Case cases[] = {{"3 / 4", 0.75},  {"1 1/2", 1.5},   {"-1 1/2", -1.5},
                          {"5/6", 5.0 / 6}, {"-7 / 2", -3.5}, {"2 / -7", -2.0 / 7},
                          {"0,25", 0.25},   {"0.25", 0.25},   {"", 0},
                          {"abc", 0},       {" 12 ", 12}};
    for (const Case& c : cases) {
        const NumberResult r = nilaipecahan(c.text);
        ASSERT_TRUE(r.ok()) << c.text;
        EXPECT_DOUBLE_EQ(r.value, c.value) << c.text;
    }
}

// A missing or unreadable denominator counts as zero. So does one that rounds to zero. A quotient
// beyond the double range is Overflow instead.
TEST(NumberText, aZeroDenominatorIsADivisionByZeroErrorNotACrash) {
    for (const char* t : {"7 / 0", "1/", "1/abc", "/", "1 1/0"}) {
        EXPECT_EQ(nilaipecahan(t).error, NumberError::DivisionByZero) << t;
    }
    EXPECT_EQ(describe(NumberError::DivisionByZero), "Division by zero");
    EXPECT_EQ(nilaipecahan("1/0." + std::string(400, '0') + "1").error,
              NumberError::DivisionByZero);
    EXPECT_EQ(nilaipecahan(std::string(308, '9') + "/0.000001").error, NumberError::Overflow);
}

// The sign goes on the numerator and whole numbers get denominator 1; for example 2.875 gives
// 23/8. The values 1e-12, NaN and 1e300 come back as Overflow rather than as a fraction.
TEST(NumberText, desimalkepecahanFindsTheLowestTermsFraction) {
    struct Case {
        double value;
        int p;
        int q;
    };
    const Case cases[] = {{0.125, 1, 8},   {1.5, 3, 2},    {24.5, 49, 2},    {0.25, 1, 4},
                          {5.0 / 6, 5, 6}, {3, 3, 1},      {0.5, 1, 2},      {2.875, 23, 8},
                          {0, 0, 1},       {-0.75, -3, 4}, {1e6, 1000000, 1}};
    for (const Case& c : cases) {
        const FractionResult f = desimalkepecahan(c.value);
        ASSERT_TRUE(f.ok()) << c.value;
        EXPECT_EQ(f.numerator, c.p) << c.value;
        EXPECT_EQ(f.denominator, c.q) << c.value;
    }
    EXPECT_EQ(desimalkepecahan(1e-12).error, NumberError::Overflow);
    EXPECT_EQ(desimalkepecahan(NAN).error, NumberError::Overflow);
    EXPECT_EQ(desimalkepecahan(1e300).error, NumberError::Overflow);
}

// "x" is the multiplication sign. An unknown operator gives 0 with no error; only division by zero
// reports one.
TEST(NumberText, operasihitungKnowsFourOperatorsAndReportsDivisionByZero) {
    EXPECT_EQ(operasihitung(12, 7, "+").value, 19);
    EXPECT_EQ(operasihitung(3, 12, "-").value, -9);
    EXPECT_EQ(operasihitung(3, 4, "x").value, 12);
    EXPECT_EQ(operasihitung(3, 4, "/").value, 0.75);
    EXPECT_EQ(operasihitung(3, 4, "?").value, 0);
    EXPECT_EQ(operasihitung(3, 0, "/").error, NumberError::DivisionByZero);
}

TEST(NumberText, roundingTakesHalvesToTheEvenNeighbour) {
    EXPECT_EQ(roundHalfEven(0.5), 0);
    EXPECT_EQ(roundHalfEven(1.5), 2);
    EXPECT_EQ(roundHalfEven(2.5), 2);
    EXPECT_EQ(roundHalfEven(-1.5), -2);
    EXPECT_EQ(roundHalfEven(2.6), 3);
    EXPECT_DOUBLE_EQ(roundHalfEven(0.83333333, 4), 0.8333);
}
