/*
 * Tests autoAnswer, which types the expected answer for the question on display and marks it as if
 * a pupil had typed it. standard builds a question state from three display labels, and its text
 * is their concatenation. Each kind of question state gives a typed text, a mark and a stored key.
 * A state whose answer cannot be computed fails the mark but still moves to the next question.
 */
#include <gtest/gtest.h>

#include "questions/AutoAnswer.h"

using namespace zun::questions;

namespace {

QuestionState standard(const char* a, const char* op, const char* b, int16_t numberKind) {
    QuestionState s;
    s.numberKind = numberKind;
    s.display.Label1 = a;
    s.display.Label2 = op;
    s.display.Label3 = b;
    s.soal = std::string(a) + op + b;
    return s;
}

}  // namespace

TEST(AutoAnswer, typesTheExpectedAnswerAndMarksItByKind) {
    struct Case {
        QuestionState state;
        const char* text;
        int nilai;
        const char* key;
    };
    QuestionState missing;
    missing.questionKind = kMissingOperand;
    missing.missingOperandKey = 5.0 / 7;
    QuestionState exactMissing = missing;
    exactMissing.missingOperandKey = -7;
    QuestionState conversion;
    conversion.questionKind = kConversion;
    conversion.conversionKey = 420;
    conversion.targetUnit = "menit";
    QuestionState hours = conversion;
    hours.conversionKey = 7.0 / 60;
    hours.targetUnit = "jam";
    QuestionState comparison;
    comparison.questionKind = kComparison;
    comparison.comparisonKey = ">";
    QuestionState lowest;
    lowest.questionKind = kSimplification;
    lowest.simplificationSubType = 0;
    lowest.simplificationKey = "3/8";
    QuestionState decimal = lowest;
    decimal.simplificationSubType = 1;
    decimal.simplificationKey = "0,25";

    // Decimal separator ','. Standard whole and fraction answers store the key as decimal "atau"
    // fraction, while the other kinds store a single form. Conversion keys are followed by the
    // target unit. Every recorded case scores 2.
    const Case cases[] = {
        {standard("12", "+", "7", kWhole), "19", 2, "19 atau 19"},
        {standard("0,37", "+", "0,25", kDecimal), "0,62", 2, "0,62"},
        {standard("1 / 4", "+", "1 / 4", kFraction), "0,5", 2, "0,5 atau 1/2"},
        // No finite decimal: graded as the same text typed by hand.
        {standard("1 / 6", "+", "1 / 6", kFraction), "0,333333333333333", 2,
         "0,333333333333333 atau 1/3"},
        {standard("1 / 2", "-", "1 / 2", kFraction), "0", 2, "0 atau 0/1"},
        {standard("1 / 4", "-", "1 / 2", kFraction), "-0,25", 2, "-0,25 atau -1/4"},
        {missing, "0,714285714285714", 2, "0,714285714285714"},
        {exactMissing, "-7", 2, "-7"},
        {conversion, "420", 2, "420 menit"},
        {hours, "0,116666666666667", 2, "0,116666666666667 jam"},
        {comparison, ">", 2, ">"},
        {lowest, "3/8", 2, "3/8"},
        {decimal, "0,25", 2, "0,25"},
    };
    for (const Case& c : cases) {
        const AutoAnswer a = autoAnswer(c.state, ',');
        ASSERT_EQ(a.result.outcome, MarkOutcome::Recorded) << c.text;
        EXPECT_TRUE(a.result.nextQuestion);
        EXPECT_EQ(a.text, c.text);
        EXPECT_EQ(a.result.record.jwbsiswa, c.text);
        EXPECT_EQ(a.result.record.nilai, c.nilai) << c.text;
        EXPECT_EQ(a.result.record.key, c.key) << c.text;
    }
}

TEST(AutoAnswer, aValueThatCannotBeComputedWritesNothingButMovesOn) {
    QuestionState none;
    none.questionKind = kSimplification;  // no simplification question made yet
    const AutoAnswer a = autoAnswer(none, ',');
    EXPECT_EQ(a.result.outcome, MarkOutcome::Failed);
    EXPECT_TRUE(a.result.nextQuestion);
    // Continued fractions of the double give up here; the operands as shown do not.
    const AutoAnswer tiny = autoAnswer(standard("1 / 100000", "x", "1 / 100000", kFraction), ',');
    EXPECT_EQ(tiny.result.outcome, MarkOutcome::Recorded);
    EXPECT_EQ(tiny.result.record.key, "1E-10 atau 1/10000000000");
    EXPECT_EQ(tiny.result.record.nilai, 2);
    const AutoAnswer large = autoAnswer(standard("572 / 698", "+", "619 / 982", kFraction), ',');
    EXPECT_EQ(large.result.record.key, "1,44983047286691 atau 496883/342718");
    EXPECT_EQ(large.result.record.nilai, 2);
}
