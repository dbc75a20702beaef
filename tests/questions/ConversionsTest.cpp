/*
 * Tests the unit conversion tables and the question that draws a random conversion. A conversion
 * is looked up by its code in the length, mass or time table, and each row either multiplies or
 * divides by its factor. A code not found in the table given, or an empty code, converts to 0.
 */
#include <gtest/gtest.h>

#include "questions/Conversions.h"

using namespace zun::questions;

TEST(Conversions, tablesConvertWithExactFactors) {
    struct Case {
        double (*convert)(std::string_view, double);
        const char* code;
        double v;
        double expected;
    };
    const Case cases[] = {
        {konversiwaktu, "jam2mnt", 7, 420},
        {konversiwaktu, "hari2mnt", 3, 4320},
        {konversiwaktu, "mnt2jam", 7, 7.0 / 60},
        {konversiberat, "pon2kg", 5, 2.5},
        {konversiberat, "kg2mg", 3, 3000000},
        {konversiberat, "kuin2ton", 5, 0.5},
        {konversipanjang, "cm2m", 250, 2.5},
        {konversipanjang, "mm2cm", 7, 0.7},
        {konversipanjang, "m2km", 0, 0},
        {konversipanjang, "kg2gr", 5, 0},
        {konversiwaktu, "", 5, 0},
    };
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(c.convert(c.code, c.v), c.expected) << c.code;
    }
    EXPECT_EQ(kLengthConversions.size(), 5u);
    EXPECT_EQ(kMassConversions.size(), 14u);
    EXPECT_EQ(kTimeConversions.size(), 16u);
}

TEST(Conversions, everyTableRowConvertsByItsOwnProcedure) {
    for (const Conversion& c : kLengthConversions) {
        // Converting 10 by each row must equal 10 divided by, or multiplied by, the row's factor,
        // as its divide flag says.
        EXPECT_DOUBLE_EQ(konversipanjang(c.code, 10), c.divide ? 10 / c.factor : 10 * c.factor);
    }
    for (const Conversion& c : kMassConversions) {
        EXPECT_DOUBLE_EQ(konversiberat(c.code, 10), c.divide ? 10 / c.factor : 10 * c.factor);
    }
    for (const Conversion& c : kTimeConversions) {
        EXPECT_DOUBLE_EQ(konversiwaktu(c.code, 10), c.divide ? 10 / c.factor : 10 * c.factor);
    }
}

TEST(Conversions, aNumberOfZeroGivesTheKeyZeroAndNeverExceedsTheLimit) {
    SeededRandom rnd(5);
    for (int i = 0; i < 2000; ++i) {
        QuestionState s;
        // With a limit of 20 the drawn number stays in 0..19. For number 0 the key must be exactly
        // 0, and the unit shown after the number must be the target unit.
        tampilsoal_konversi(s, 20, ',', rnd);
        const int v = std::stoi(s.display.Label1);
        ASSERT_GE(v, 0);
        ASSERT_LE(v, 19);
        if (v == 0) {
            EXPECT_EQ(s.conversionKey, 0);
        }
        EXPECT_EQ(s.display.lbbelakang, s.targetUnit);
    }
}
