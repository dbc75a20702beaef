// Missing-operand and conversion keys are the exact results of the numbers as shown: typed as
// a decimal (either separator), a fraction or a mixed number, the right value is right, and so
// is the decimal shown as the key when the value has no finite one.
#include <gtest/gtest.h>

#include "ScriptedRandom.h"
#include "questions/AutoAnswer.h"
#include "questions/Conversions.h"
#include "questions/Generator.h"
#include "questions/Marking.h"

using namespace zun::questions;
using zun::testing::ScriptedRandom;

namespace {

// "a op b = c" with one operand hidden by the missing-operand step.
QuestionState missingOperand(const char* a, const char* op, const char* b, const char* c,
                             bool firstAsked, char separator = ',') {
    // Builds a missing-operand state by hand from its display labels, then lets tampilsoalmodel1
    // hide one side with a single scripted draw. The generator's operand draws are never used.
    QuestionState s;
    s.questionKind = kMissingOperand;
    s.display.Label1 = a;
    s.display.Label2 = op;
    s.display.Label3 = b;
    s.display.Label5 = std::string("= ") + c;
    // Traced through the formula noted here, 0.04 gives Int(1.2) = 1, which is odd and hides the
    // first operand. 0.0 gives 0 and hides the second.
    ScriptedRandom rnd({firstAsked ? 0.04 : 0.0});  // Int(Rnd x 30) mod 2
    EXPECT_FALSE(tampilsoalmodel1(s, separator, rnd));
    // The question text is rebuilt after hiding, so it carries "?" in place of the hidden label
    // and has no spaces, e.g. "?+0,83=0,92", while Label5 keeps its "= " prefix.
    s.soal = s.display.Label1 + op + s.display.Label3 + "=" + c;
    return s;
}

// "v from = ? to" for the conversion of `table` at `index`, drawn with L = 100.
QuestionState conversion(int v, int category, int index, int tableSize) {
    QuestionState s;
    s.questionKind = kConversion;
    // Each draw sits in the middle of its share rather than on a boundary between two values: the
    // v-th of 100 parts, the category-th of 3 and the index-th of tableSize. For example, 14
    // becomes 0.145.
    ScriptedRandom rnd({(v + 0.5) / 100, (category + 0.5) / 3, (index + 0.5) / tableSize});
    tampilsoal_konversi(s, 100, ',', rnd);
    // The question text is the number and source unit followed by "= ", and the target unit is
    // held apart in targetUnit.
    s.soal = s.display.Label1 + " " + s.display.Label2 + " = ";
    return s;
}

// One text to type and the mark expected for it: 2 when right, 0 when wrong.
struct Typed {
    const char* text;
    int nilai;
};

void expectMarks(const QuestionState& s, std::initializer_list<Typed> typed) {
    for (const Typed& t : typed) {
        const MarkResult r = markTypedAnswer(s, t.text, ',');
        // A refused text leaves no record to check, so the outcome is asserted first. A failed
        // assertion ends only this helper call, not the calling test.
        ASSERT_EQ(r.outcome, MarkOutcome::Recorded) << s.soal << " typed " << t.text;
        EXPECT_EQ(r.record.nilai, t.nilai) << s.soal << " typed " << t.text;
    }
}

}  // namespace

TEST(ExactKeys, missingOperandsTakeTheExactResultTypedAsDecimalFractionOrMixedNumber) {
    struct Case {
        QuestionState state;
        const char* soal;
        const char* key;  // recorded, and shown by the automatic answer
        std::initializer_list<Typed> typed;
    };
    // Each key is the exact value of the hidden operand, and decimals are read exactly, so
    // 0,0900000000000001 is not 9/100. For "?x9=-4" the key is -4/9, which has no finite decimal,
    // so fifteen digits are shown. That text and equal fractions such as "-8 / 18" are right, but
    // "-0,4444" is not. Fraction operands work the same way: -7/2 - 1/4 = -15/4 = -3,75.
    const Case cases[] = {
        {missingOperand("0,5", "+", "0,83", "0,92", true),
         "?+0,83=0,92",
         "0,09",
         {{"0,09", 2},
          {"0.09", 2},
          {"9/100", 2},
          {" 9 / 100 ", 2},
          {"0,0900000000000001", 0},
          {"0,1", 0}}},
        {missingOperand("0,93", "+", "0,5", "0,94", false),
         "0,93+?=0,94",
         "0,01",
         {{"0,01", 2}, {"0.01", 2}, {"1/100", 2}, {"0,02", 0}}},
        {missingOperand("0,1", "-", "-0,37", "0,54", true),
         "?--0,37=0,54",
         "0,17",
         {{"0,17", 2}, {"17/100", 2}, {"-0,17", 0}}},
        {missingOperand("-0,7", "+", "0,3", "-0,6", false),
         "-0,7+?=-0,6",
         "0,1",
         {{"0,1", 2}, {"0.1", 2}, {"1/10", 2}, {"10/100", 2}}},
        {missingOperand("3", "x", "9", "-4", true),
         "?x9=-4",
         "-0,444444444444444",
         {{"-4/9", 2},
          {"-0,444444444444444", 2},
          {"-0.444444444444444", 2},
          {"-8 / 18", 2},
          {"-0,4444", 0},
          {"4/9", 0}}},
        {missingOperand("7", "x", "2", "5", false),
         "7x?=5",
         "0,714285714285714",
         {{"5/7", 2}, {"0,714285714285714", 2}, {"0,714", 0}}},
        {missingOperand("2", "x", "5", "3", false),
         "2x?=3",
         "1,5",
         {{"1 1/2", 2}, {"3/2", 2}, {"1,5", 2}, {"1.50", 2}, {"2 1/2", 0}}},
        {missingOperand("-7 / 2", "-", "2", "1 / 4", false),
         "-7 / 2-?=1 / 4",
         "-3,75",
         {{"-3,75", 2}, {"-15/4", 2}, {"-3 3/4", 2}, {"3,75", 0}}},
        {missingOperand("1 / 2", "+", "2", "5 / 6", false),
         "1 / 2+?=5 / 6",
         "0,333333333333333",
         {{"1/3", 2}, {"2/6", 2}, {"0,333333333333333", 2}, {"0,3333", 0}}},
        {missingOperand("12", "+", "15", "30", false), "12+?=30", "18", {{"18", 2}, {"19", 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.soal);
        EXPECT_EQ(c.state.soal, c.soal);
        expectMarks(c.state, c.typed);
        // The recorded key does not depend on the typed answer, so an arbitrary "1" is enough to
        // read it.
        EXPECT_EQ(markTypedAnswer(c.state, "1", ',').record.key, c.key);
        EXPECT_EQ(keyText(c.state, ','), c.key);

        // The automatic answer types the key as shown and is graded as that text typed.
        const AutoAnswer a = autoAnswer(c.state, ',');
        ASSERT_EQ(a.result.outcome, MarkOutcome::Recorded);
        EXPECT_EQ(a.text, c.key);
        EXPECT_EQ(a.result.record.jwbsiswa, c.key);
        EXPECT_EQ(a.result.record.key, c.key);
        EXPECT_EQ(a.result.record.nilai, 2);
        EXPECT_EQ(a.result.record.ket, "Benar");
    }
}

TEST(ExactKeys, theKeyTextFollowsTheDecimalSeparator) {
    const QuestionState s = missingOperand("0.5", "+", "0.83", "0.92", true, '.');
    EXPECT_EQ(markTypedAnswer(s, "0,09", '.').record.key, "0.09");
    EXPECT_EQ(markTypedAnswer(s, "0,09", '.').record.nilai, 2);
    EXPECT_EQ(markTypedAnswer(s, "0.09", '.').record.nilai, 2);
    const AutoAnswer a = autoAnswer(s, '.');
    EXPECT_EQ(a.text, "0.09");
    EXPECT_EQ(a.result.record.nilai, 2);
}

TEST(ExactKeys, theMissingOperandTickShowsASpaceAfterTheEqualsSignButRecordsTheCompactText) {
    // The final 0.04 asks for the first side, as in missingOperand. The generator tests show that
    // the same draws give a zero second operand, which is shown as 2.
    ScriptedRandom rnd({0.5, 0.5, 0.5, 0.5, 0.375, 0.0, 0.5, 0.5, 0.5, 0.04});
    const TickResult r = questionTick({"M-Q-M", "0", "10", 0}, {}, ',', rnd);
    ASSERT_FALSE(r.error);
    EXPECT_EQ(r.state.display.Label1, "?");
    EXPECT_EQ(r.state.display.Label5, "= 0,5");
    EXPECT_EQ(r.state.soal, "?x2=0,5");
    // The key is 0,5 / 2 = 1/4, kept as an exact fraction.
    EXPECT_EQ(r.state.missingOperandExact, exact(1, 4));
}

TEST(ExactKeys, conversionsTakeTheExactValueAndTheDecimalShownAsTheKey) {
    struct Case {
        QuestionState state;
        const char* soal;
        const char* key;
        std::initializer_list<Typed> typed;
    };
    // 14 jam is 14/24 = 7/12 hari, which has no finite decimal. Its fifteen-digit text and 7/12
    // are right, but the fourteen-digit text is not. The 7 mg key is written 0,000007, yet a typed
    // "7E-06" is accepted.
    const Case cases[] = {
        {conversion(14, 2, 2, 16),  // jam2hari
         "14 jam = ",
         "0,583333333333333 hari",
         {{"0,583333333333333", 2},
          {"0.583333333333333", 2},
          {"7/12", 2},
          {"14/24", 2},
          {"0,5833", 0},
          {"0,58333333333333", 0}}},
        {conversion(7, 2, 8, 16),  // mnt2jam
         "7 menit = ",
         "0,116666666666667 jam",
         {{"7/60", 2}, {"0,116666666666667", 2}, {"0,1167", 0}}},
        {conversion(5, 1, 10, 14),  // pon2kg
         "5 pon = ",
         "2,5 kg",
         {{"2,5", 2}, {"2.5", 2}, {"5/2", 2}, {"2 1/2", 2}, {"2", 0}}},
        {conversion(7, 1, 11, 14),  // mg2kg
         "7 mg = ",
         "0,000007 kg",
         {{"0,000007", 2}, {"7E-06", 2}, {"7/1000000", 2}, {"0,00007", 0}}},
        {conversion(7, 2, 0, 16), "7 jam = ", "420 menit", {{"420", 2}, {"420,0", 2}, {"42", 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.soal);
        EXPECT_EQ(c.state.soal, c.soal);
        expectMarks(c.state, c.typed);
        EXPECT_EQ(keyText(c.state, ','), c.key);
        const AutoAnswer a = autoAnswer(c.state, ',');
        ASSERT_EQ(a.result.outcome, MarkOutcome::Recorded);
        // The automatic answer types only the number; the recorded key adds a space and the target
        // unit.
        EXPECT_EQ(a.text + " " + c.state.targetUnit, c.key);
        EXPECT_EQ(a.result.record.key, c.key);
        EXPECT_EQ(a.result.record.nilai, 2);
    }
}
