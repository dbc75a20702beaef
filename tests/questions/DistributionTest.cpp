/*
 * Counts generated question fields over 100000 draws from fixed seeds. The counts are compared
 * with their expected share within 10 percent of that share. next runs one tick of the generator
 * for a code, negative flag and limit, with ',' as the decimal separator, and returns the new
 * state.
 */
#include <gtest/gtest.h>

#include <map>

#include "questions/Generator.h"
#include "questions/NumberText.h"

// Statistical checks of the drawn values, with a fixed seed and generous bounds.
using namespace zun::questions;

namespace {

constexpr int kDraws = 100000;

QuestionState next(const char* code, const char* negatives, const char* limit, Random& rnd,
                   const QuestionState& previous = {}) {
    return questionTick({code, negatives, limit, 0}, previous, ',', rnd).state;
}

void expectNear(double observed, double expected, const char* what) {
    EXPECT_NEAR(observed, expected, 0.1 * expected) << what;
}

}  // namespace

// Values 0..20 with the two ends half weighted: 19 inner values at 5000 each plus 2 ends at 2500
// each add up to 100000 draws. The second operand is never 0.
TEST(Distribution, theFirstWholeOperandTakesItsEndsHalfAsOftenAsOtherValues) {
    SeededRandom rnd(20);
    std::map<int, int> counts;
    for (int i = 0; i < kDraws; ++i) {
        const QuestionState s = next("T-B-S", "0", "20", rnd);
        ++counts[static_cast<int>(angkalokal(s.display.Label1))];
        ASSERT_NE(s.display.Label3, "0");
    }
    EXPECT_EQ(counts.size(), 21u);
    EXPECT_EQ(counts.begin()->first, 0);
    EXPECT_EQ(counts.rbegin()->first, 20);
    const double inner = kDraws / 20.0;
    for (int v = 1; v < 20; ++v) {
        expectNear(counts[v], inner, "inner value");
    }
    expectNear(counts[0], inner / 2, "0");
    expectNear(counts[20], inner / 2, "20");
}

// Each of the three signs is negative about half the time. The first two are both negative about a
// quarter of the time, which is what independent signs give.
TEST(Distribution, eachSignIsNegativeHalfTheTimeIndependently) {
    SeededRandom rnd(21);
    int negative[3] = {0, 0, 0};
    int bothFirst = 0;
    for (int i = 0; i < kDraws; ++i) {
        const QuestionState s = next("T-B-S", "1", "20", rnd);
        for (int k = 0; k < 3; ++k) {
            negative[k] += s.signs[k] < 0;
        }
        bothFirst += s.signs[0] < 0 && s.signs[1] < 0;
    }
    for (int k = 0; k < 3; ++k) {
        expectNear(negative[k], kDraws / 2.0, "negative sign");
    }
    expectNear(bothFirst, kDraws / 4.0, "both negative");
}

// operatorIndex 3 never appears for F.
TEST(Distribution, operatorFDrawsPlusAQuarterMinusAHalfTimesAQuarter) {
    SeededRandom rnd(22);
    int counts[4] = {0, 0, 0, 0};
    for (int i = 0; i < kDraws; ++i) {
        ++counts[next("F-B-S", "0", "10", rnd).operatorIndex];
    }
    expectNear(counts[0], kDraws / 4.0, "+");
    expectNear(counts[1], kDraws / 2.0, "-");
    expectNear(counts[2], kDraws / 4.0, "x");
    EXPECT_EQ(counts[3], 0);
}

TEST(Distribution, formAndNumberTypeHDrawBothAlternativesEvenly) {
    SeededRandom rnd(23);
    int missing = 0;
    int fractions = 0;
    for (int i = 0; i < kDraws; ++i) {
        const QuestionState s = next("T-H-H", "0", "10", rnd);
        missing += s.questionKind == kMissingOperand;
        fractions += s.numberKind == kFraction;
        // H picks between the two alternatives, so questionKind never goes beyond missing operand.
        ASSERT_LE(s.questionKind, kMissingOperand);
    }
    expectNear(missing, kDraws / 2.0, "missing operand");
    expectNear(fractions, kDraws / 2.0, "fractions");
}

TEST(Distribution, fractionModelsAndConversionCategoriesAreUniform) {
    SeededRandom rnd(24);
    std::map<int, int> models;
    std::map<std::string, int> units;
    for (int i = 0; i < kDraws; ++i) {
        ++models[next("T-P-S", "0", "10", rnd).fractionModelIndex];
        ++units[next("T-B-K", "0", "10", rnd).targetUnit];
    }
    ASSERT_EQ(models.size(), 9u);
    for (const auto& [model, count] : models) {
        expectNear(count, kDraws / 9.0, "fraction model");
    }
    // Length questions are a third of all; "cm" is the target of 2 of the 5 length codes.
    expectNear(units["cm"], kDraws / 3.0 * 2 / 5, "cm");
}

TEST(Distribution, missingSideAndSimplificationPositionsCoverTheirRange) {
    SeededRandom rnd(25);
    int firstAsked = 0;
    std::map<std::string, int> shown;
    for (int i = 0; i < kDraws; ++i) {
        firstAsked += next("T-B-M", "0", "10", rnd).missingSide;
        ++shown[next("X-0-Q", "0", "10", rnd).display.Label1];
    }
    expectNear(firstAsked, kDraws / 2.0, "first operand asked");
    // missingSide is 1 about half the time. Each of the first 235 simplification decimals must be
    // shown at least once, and equal values count together.
    const auto& decimals = simplificationDecimals(',');
    for (size_t i = 0; i < decimals.size(); ++i) {
        if (i < 235) {
            // Repeated values (0,5 comes from 1/2, 2/4, ...) add up; every position is asked.
            EXPECT_GT(shown[decimals[i]], 0) << decimals[i];
        }
    }
}
