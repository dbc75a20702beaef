/*
 * Checks markTypedAnswer for each question kind against hand-built states. It covers what counts
 * as right, what is recorded (the typed text, the key, and the mark 2 or 0 with Benar or Salah),
 * which texts are refused with which message, and whether the question still moves on. It also
 * covers the double-key comparison, the skip limit of skipQuestion, and keyText depending only on
 * the question.
 */
#include <gtest/gtest.h>

#include "questions/Marking.h"

using namespace zun::questions;

namespace {

// No key is stored here, so marking computes it from the labels and operator.
QuestionState standard(const char* a, const char* op, const char* b, int16_t numberKind) {
    QuestionState s;
    s.questionKind = kStandard;
    s.numberKind = numberKind;
    s.display.Label1 = a;
    s.display.Label2 = op;
    s.display.Label3 = b;
    s.soal = std::string(a) + op + b;
    return s;
}

struct Expect {
    const char* typed;
    int nilai;
};

void expectMarks(const QuestionState& s, std::initializer_list<Expect> cases, char sep = ',') {
    for (const Expect& c : cases) {
        const MarkResult r = markTypedAnswer(s, c.typed, sep);
        ASSERT_EQ(r.outcome, MarkOutcome::Recorded) << s.soal << " typed " << c.typed;
        EXPECT_EQ(r.record.nilai, c.nilai) << s.soal << " typed " << c.typed;
        EXPECT_EQ(r.record.ket, c.nilai == 2 ? "Benar" : "Salah");
        // The recorded answer is the text exactly as typed, spaces included.
        EXPECT_EQ(r.record.jwbsiswa, c.typed);
        EXPECT_EQ(r.record.soal, s.soal);
        EXPECT_TRUE(r.nextQuestion);
    }
}

}  // namespace

TEST(Marking, aWholeNumberAnswerIsMarkedWithTheDoubleKeyText) {
    const QuestionState s = standard("12", "+", "7", kWhole);
    // "5abc" is recorded and marked wrong rather than refused, unlike "abc" below. A whole key is
    // written twice, joined by " atau ".
    expectMarks(s, {{"19", 2}, {" 19 ", 2}, {"19,0", 2}, {"18", 0}, {"5abc", 0}});
    EXPECT_EQ(markTypedAnswer(s, "19", ',').record.key, "19 atau 19");
    expectMarks(standard("3", "-", "12", kWhole), {{"-9", 2}});
    expectMarks(standard("3", "-", "3", kWhole), {{"0", 2}});
}

TEST(Marking, decimalAnswersAreReadWithEitherSeparator) {
    const QuestionState s = standard("0,37", "+", "0,25", kDecimal);
    expectMarks(s, {{"0,62", 2}, {"0.62", 2}, {"0,63", 0}});
    EXPECT_EQ(markTypedAnswer(s, "0,62", ',').record.key, "0,62");
    EXPECT_EQ(markTypedAnswer(s, "0,62", '.').record.key, "0.62");
}

TEST(Marking, aFractionAnswerIsRightWhenItAgreesToFourDecimals) {
    const QuestionState s = standard("1 / 2", "+", "1 / 3", kFraction);
    // The sum 5/6 is 0,8333..., so 0,8333 agrees to four decimals while 0,83 does not.
    expectMarks(s, {{"5/6", 2}, {"0,8333", 2}, {"0.8333", 2}, {"0.83", 0}, {"1 2/3", 0}});
    const MarkResult r = markTypedAnswer(s, "5/6", ',');
    EXPECT_EQ(r.record.key, "0,833333333333333");
    EXPECT_DOUBLE_EQ(r.fractionKeyValue, 5.0 / 6);
}

TEST(Marking, textsThatAreNoNumberAreRefusedBeforeTheQuestionMovesOn) {
    const QuestionState s = standard("12", "+", "7", kWhole);
    for (const char* typed : {"abc", "", " ", "1/0", "1/abc", "--"}) {
        const MarkResult r = markTypedAnswer(s, typed, ',');
        ASSERT_EQ(r.outcome, MarkOutcome::Refused) << typed;
        // Unlike the comparison and simplification refusals, this one keeps the same question.
        EXPECT_FALSE(r.nextQuestion);
        EXPECT_EQ(r.message->text, "Format Isian tidak sesuai standar RODE");
        EXPECT_EQ(r.message->title, "Peringatan");
        EXPECT_EQ(r.message->icon, MessageIconKind::Critical);
    }
    // passesFirstCheck accepts "kurang" when its flag is true, yet passesSecondCheck refuses it.
    EXPECT_TRUE(passesFirstCheck("0", false));
    EXPECT_TRUE(passesFirstCheck(" 0,0 ", false));
    EXPECT_TRUE(passesFirstCheck("kurang", true));
    EXPECT_FALSE(passesSecondCheck("kurang"));
}

TEST(Marking, aMissingOperandIsRightOnlyWhenExact) {
    QuestionState s;
    s.questionKind = kMissingOperand;
    s.missingOperandKey = 5.0 / 7;
    s.soal = "7x?=5";
    // 10/14 has the value 5/7 and is right, while 0,714 falls short of it.
    expectMarks(s, {{"5/7", 2}, {"10 / 14", 2}, {"0,714", 0}});
    EXPECT_EQ(markTypedAnswer(s, "5/7", ',').record.key, "0,714285714285714");
}

TEST(Marking, aMissingDecimalOperandIsRightWhenItEqualsTheKeyAsShown) {
    // The keys are computed differences: 0,79 - 0,09 is 0,7000000000000001 in binary.
    struct Case {
        double key;
        const char* soal;
        const char* typed;
        int nilai;
    };
    // Each key is a computed double one rounding step off its decimal. Typed 0,7 and 7/10 are
    // still right, but 0,71 is not.
    const Case cases[] = {
        {0.79 - 0.09, "0,09 + ? = 0,79", "0,7", 2},
        {0.79 - 0.09, "0,09 + ? = 0,79", "0.7", 2},
        {0.79 - 0.09, "0,09 + ? = 0,79", "7/10", 2},
        {0.79 - 0.09, "0,09 + ? = 0,79", "0,71", 0},
        {1.1 - 0.2, "0,2 + ? = 1,1", "0,9", 2},
        {1.1 - 0.2, "0,2 + ? = 1,1", "9/10", 2},
        {1.1 - 0.2, "0,2 + ? = 1,1", "0,8", 0},
        {0.3 * 3, "? : 3 = 0,3", "0,90", 2},
        {2.0 / 3, "3x?=2", "2/3", 2},
        {2.0 / 3, "3x?=2", "0,666666666666667", 2},
        {2.0 / 3, "3x?=2", "0,6667", 0},
    };
    for (const Case& c : cases) {
        QuestionState s;
        s.questionKind = kMissingOperand;
        s.missingOperandKey = c.key;
        s.soal = c.soal;
        expectMarks(s, {{c.typed, c.nilai}});
    }
    EXPECT_TRUE(rightAgainstDoubleKey(0.7, 0.79 - 0.09));
    EXPECT_FALSE(rightAgainstDoubleKey(0.7, 0.79));
}

TEST(Marking, conversionsCompareExactlyAndRecordTheUnit) {
    QuestionState s;
    s.questionKind = kConversion;
    s.conversionKey = 7.0 / 60;
    s.targetUnit = "jam";
    // Conversion keys compare exactly, so 0,1167 misses 7/60. The recorded key appends a space and
    // the target unit.
    expectMarks(s, {{"7/60", 2}, {"0,1167", 0}});
    s.conversionKey = 2.5;
    s.targetUnit = "kg";
    expectMarks(s, {{"2,5", 2}, {"2.5", 2}, {"5/2", 2}});
    EXPECT_EQ(markTypedAnswer(s, "2,5", ',').record.key, "2,5 kg");
    s.conversionKey = 420;
    s.targetUnit = "menit";
    EXPECT_EQ(markTypedAnswer(s, "420", ',').record.key, "420 menit");
}

TEST(Marking, comparisonsTakeOnlyTheThreeSigns) {
    QuestionState s;
    s.questionKind = kComparison;
    s.comparisonKey = "<";
    // Spaces around the sign are ignored.
    expectMarks(s, {{" < ", 2}, {"<", 2}, {">", 0}, {"=", 0}});
    for (const char* typed : {"kurang", "", "<<", "1"}) {
        const MarkResult r = markTypedAnswer(s, typed, ',');
        ASSERT_EQ(r.outcome, MarkOutcome::Refused) << typed;
        EXPECT_TRUE(r.nextQuestion);  // refused after the question timer was enabled
        EXPECT_EQ(r.message->text, "Gunakan Tanda < , > atau =");
        EXPECT_EQ(r.message->title, "Admin");
    }
}

TEST(Marking, simplificationAnswersBySubType) {
    QuestionState s;
    s.questionKind = kSimplification;
    s.simplificationSubType = 0;
    s.simplificationKey = "1/4";
    // Sub-types 0 and 2 want the key's lowest-terms fraction, spaces aside; 2/8 and 0,25 have the
    // value but are wrong.
    expectMarks(s, {{"1 / 4", 2}, {"1/4", 2}, {"2/8", 0}, {"0,25", 0}});
    s.simplificationSubType = 2;
    expectMarks(s, {{" 1/ 4", 2}, {"4/16", 0}});

    s.simplificationSubType = 1;
    s.simplificationKey = "0,25";
    // Sub-type 1 wants a decimal, and either separator or a missing leading zero is accepted.
    expectMarks(s, {{"0.25", 2}, {"0,25", 2}, {" ,25", 2}, {"0,3", 0}});
    // A fraction typed for sub-type 1 is refused with an example message, records no key, and
    // still moves on.
    const MarkResult r = markTypedAnswer(s, "1/4", ',');
    ASSERT_EQ(r.outcome, MarkOutcome::Refused);
    EXPECT_TRUE(r.nextQuestion);
    EXPECT_EQ(r.message->text, "Ketik dalam bentuk desimal (contoh: 4,245)");
    EXPECT_FALSE(r.message->title);  // the application's title
    EXPECT_EQ(r.record.key, "");
}

TEST(Marking, skippingStopsAtTheLimitWithItsMessage) {
    QuestionState s;
    s.soal = "12+7";
    // Two skips used of a limit of three is allowed and records a bypass with "-" as answer and
    // key and a mark of 0. With three used, the skip is refused.
    const SkipResult ok = skipQuestion(s, 2, 3);
    ASSERT_TRUE(ok.allowed);
    EXPECT_EQ(ok.record.soal, "12+7");
    EXPECT_EQ(ok.record.jwbsiswa, "-");
    EXPECT_EQ(ok.record.key, "-");
    EXPECT_TRUE(ok.record.bypass);
    EXPECT_EQ(ok.record.nilai, 0);
    EXPECT_EQ(ok.record.ket, "bypass");
    const SkipResult refused = skipQuestion(s, 3, 3);
    EXPECT_FALSE(refused.allowed);
    ASSERT_TRUE(refused.message);
    EXPECT_EQ(refused.message->text, "Anda Tidak Perkenankan Melewati soal lagi Maks ByPass:3");
    EXPECT_FALSE(refused.message->title);
}

TEST(Marking, theKeyTextDoesNotDependOnTheAnswer) {
    // The whole key is computed from the labels, and a comparison key is its stored sign.
    EXPECT_EQ(keyText(standard("12", "+", "7", kWhole), ','), "19 atau 19");
    QuestionState c;
    c.questionKind = kComparison;
    c.comparisonKey = ">";
    EXPECT_EQ(keyText(c, ','), ">");
}
