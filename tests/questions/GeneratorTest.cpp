/*
 * Drives questionTick with scripted or seeded draws and three-letter package codes, then checks
 * the labels shown, the compact question text and the key stored for each question kind. The codes
 * here pair an operation letter (T gives +, K gives -, M gives x) with a number type (B whole, Q
 * decimal, P fraction, or a digit sub-type after X). The third letter is a form: S standard, M
 * missing operand, C comparison, K conversion, Q simplification. Each tick receives the previous
 * state, and a failure returns as an error along with a state.
 */
#include <gtest/gtest.h>

#include "ScriptedRandom.h"
#include "questions/Generator.h"

using namespace zun::questions;
using zun::testing::ScriptedRandom;

namespace {

PackageParameters package(const char* code, const char* negatives, const char* limit) {
    return {code, negatives, limit, 0};
}

TickResult tick(const PackageParameters& p, Random& rnd, const QuestionState& previous = {},
                char separator = ',') {
    return questionTick(p, previous, separator, rnd);
}

}  // namespace

TEST(Generator, aStandardWholeQuestionShowsOperandsOperatorAndQuestionText) {
    ScriptedRandom rnd({0.6, 0.35, 0.5});  // 12, 7, third 10
    const TickResult r = tick(package("T-B-S", "0", "20"), rnd);
    ASSERT_FALSE(r.error);
    const QuestionDisplay& d = r.state.display;
    EXPECT_EQ(d.Label1, "12");
    EXPECT_EQ(d.Label2, "+");
    EXPECT_EQ(d.Label3, "7");
    EXPECT_EQ(d.Label5, "=");
    EXPECT_EQ(d.lbbelakang, "");
    EXPECT_EQ(r.state.soal, "12+7");
    EXPECT_EQ(r.state.questionKind, kStandard);
    EXPECT_EQ(r.state.numberKind, kWhole);
    EXPECT_EQ(r.state.thirdOperand, "10");
}

TEST(Generator, aSecondOperandOfZeroIsShownAsOne) {
    // The zero second operand is shown as 1, giving "3-1".
    ScriptedRandom rnd({0.15, 0.01, 0.0});
    const TickResult r = tick(package("K-B-S", "0", "20"), rnd);
    EXPECT_EQ(r.state.soal, "3-1");
}

TEST(Generator, negativesFlagTwoMakesEveryOperandNegative) {
    ScriptedRandom rnd({0.5, 0.3, 0.2});
    // Flag "2" negates the third operand as well as the two shown.
    const TickResult r = tick(package("T-B-S", "2", "10"), rnd);
    EXPECT_EQ(r.state.soal, "-5+-3");
    EXPECT_EQ(r.state.thirdOperand, "-2");
}

TEST(Generator, missingOperandQuestionsHideOneSideAndSetTheKey) {
    {
        ScriptedRandom rnd({0.4, 0.5, 0.99, 0.0});  // 12, 15, 30, second side asked
        const TickResult r = tick(package("T-B-M", "0", "30"), rnd);
        // The key makes the sum true: 30 - 12 = 18. For "?-15=6" it is 6 + 15 = 21, and for 12 + ?
        // = 3 it goes negative, -9.
        EXPECT_EQ(r.state.soal, "12+?=30");
        EXPECT_DOUBLE_EQ(r.state.missingOperandKey, 18);
        EXPECT_TRUE(r.state.clearAnswerBox);
    }
    {
        ScriptedRandom rnd({0.4, 0.5, 0.2, 0.04});  // 12, 15, 6, first side asked
        const TickResult r = tick(package("K-B-M", "0", "30"), rnd);
        EXPECT_EQ(r.state.soal, "?-15=6");
        EXPECT_DOUBLE_EQ(r.state.missingOperandKey, 21);
    }
    {
        ScriptedRandom rnd({0.4, 0.5, 0.1, 0.0});  // 12 + ? = 3
        const TickResult r = tick(package("T-B-M", "0", "30"), rnd);
        EXPECT_DOUBLE_EQ(r.state.missingOperandKey, -9);
    }
}

TEST(Generator, aZeroOperandBesideAMissingFactorIsShownAsTwo) {
    {
        ScriptedRandom rnd({0.0, 0.5, 0.9, 0.0});  // 0 x ? = 9
        const TickResult r = tick(package("M-B-M", "0", "10"), rnd);
        // 0 x ? = 9 has no solution, so the zero is shown as 2 and the key becomes 9 / 2 = 4.5.
        EXPECT_EQ(r.state.soal, "2x?=9");
        EXPECT_DOUBLE_EQ(r.state.missingOperandKey, 4.5);
    }
    {
        // Decimal operands can draw 0 as second operand: ? x 0 = c gets a key too.
        ScriptedRandom rnd({0.5, 0.5, 0.5, 0.5, 0.375, 0.0, 0.5, 0.5, 0.5, 0.04});
        QuestionState previous;
        // The stale key of 99 must be replaced: ? x 2 = 0,5 gives 0.25.
        previous.missingOperandKey = 99;
        const TickResult r = tick(package("M-Q-M", "0", "10"), rnd, previous);
        ASSERT_FALSE(r.error);
        EXPECT_EQ(r.state.soal, "?x2=0,5");
        EXPECT_DOUBLE_EQ(r.state.missingOperandKey, 0.25);
    }
}

TEST(Generator, fractionOperandsFollowTheModelsAndTheirDefaults) {
    ScriptedRandom equal({0.5, 0.5, 0.5, 0.5});
    // Model 0 makes proper fractions from four draws, and -1 as third argument makes the
    // denominators negative. All-zero draws with model 2 give fixed fractions, and model 5 writes
    // decimals with the separator passed.
    EXPECT_EQ(buatoperan(0, 10, 1, 1, ',', equal).first, "1 / 2");
    ScriptedRandom proper({0.7, 0.3, 0.9, 0.2});
    const OperandPair p = buatoperan(0, 10, 1, 1, ',', proper);
    EXPECT_EQ(p.first, "3 / 7");
    EXPECT_EQ(p.second, "2 / 9");
    ScriptedRandom improper({0.7, 0.3, 0.9, 0.2});
    const OperandPair i = buatoperan(1, 10, -1, 1, ',', improper);
    EXPECT_EQ(i.first, "3 / -7");
    EXPECT_EQ(i.second, "2 / -9");
    ScriptedRandom zeros({0.0, 0.0, 0.0, 0.0});
    const OperandPair z = buatoperan(2, 10, 1, 1, ',', zeros);
    EXPECT_EQ(z.first, "2 / 1");
    EXPECT_EQ(z.second, "6 / 5");
    ScriptedRandom decimals({0, 0, 0, 0, 0.375, 0.5});
    const OperandPair dec = buatoperan(5, 10, 1, -1, '.', decimals);
    EXPECT_EQ(dec.first, "0.37");
    EXPECT_EQ(dec.second, "-0.5");
    ScriptedRandom third({0.0, 0.5});
    EXPECT_EQ(buatoperanketiga(0, 10, 1, 1, ',', third), "1 / 5");
    ScriptedRandom third2({0.0, 0.5});
    EXPECT_EQ(buatoperanketiga(2, 10, 1, 1, ',', third2), "5 / 3");
}

TEST(Generator, aRangeLimitOfZeroGivesZeroOperandsAndTheReplacementFractions) {
    ScriptedRandom rnd({0.9, 0.9, 0.9});
    // With limit 0 both whole operands are 0, and the zero second operand is shown as 1.
    EXPECT_EQ(tick(package("T-B-S", "0", "0"), rnd).state.soal, "0+1");
    ScriptedRandom fr({0.0, 0.9, 0.9, 0.9, 0.9, 0.0}, 0.9);  // pair model A0, third model 0
    const TickResult r = tick(package("T-P-S", "0", "0"), fr);
    // With limit 0, fraction operands are replaced by fixed fractions: 1 / 2 and 5 / 6, and 1 / 5
    // as third.
    EXPECT_EQ(r.state.soal, "1 / 2+5 / 6");
    EXPECT_EQ(r.state.thirdOperand, "1 / 5");
}

TEST(Generator, aComparisonOfDecimalsSetsItsKeyAndInstruction) {
    ScriptedRandom rnd({0, 0, 0, 0, 0.375, 0.5, 0, 0, 0});
    // 0,37 < 0,5 sets the key "<". The instruction names the three signs and is flagged small.
    const TickResult r = tick(package("T-Q-C", "0", "10"), rnd);
    EXPECT_EQ(r.state.soal, "0,37 ? 0,5");
    EXPECT_EQ(r.state.comparisonKey, "<");
    EXPECT_EQ(r.state.display.Label2, "? ");
    EXPECT_EQ(r.state.display.Label5, "");
    EXPECT_EQ(r.state.display.lbbelakang, "Gunakan tanda > , < atau = ");
    EXPECT_TRUE(r.state.display.lbbelakangSmall);
}

TEST(Generator, simplificationQuestionsOfEachSubType) {
    // The two tables hold 240 entries paired by position: the decimal 0,5 at position 0 goes with
    // 1/2.
    EXPECT_EQ(simplificationDecimals(',').size(), 240u);
    EXPECT_EQ(simplificationFractions().size(), 240u);
    {
        ScriptedRandom rnd({0.0});
        const TickResult r = tick(package("X-0-Q", "0", "10"), rnd);
        EXPECT_EQ(r.state.display.Label1, "0,5");
        EXPECT_EQ(r.state.simplificationKey, "1/2");
        EXPECT_EQ(r.state.display.lbbelakang, "Jawab dalam bentuk pecahan terkecil");
        EXPECT_EQ(r.state.soal, "0,5");
        EXPECT_EQ(r.state.questionKind, kSimplification);
    }
    {
        // Scaled by the 235 entries that can be asked, 1/235 x 3.5 is 3.5, which lands on position
        // 3.
        ScriptedRandom rnd({1.0 / 235 * 3.5});  // position 3: 1 / 8
        const TickResult r = tick(package("X-1-Q", "0", "10"), rnd, {}, '.');
        EXPECT_EQ(r.state.display.Label1, "1/8");
        EXPECT_EQ(r.state.simplificationKey, "0.125");
        EXPECT_EQ(r.state.display.lbbelakang, "Jawab dalam bentuk bilangan desimal");
    }
    {
        // Sub-type 2 shows the position's fraction scaled by a drawn factor, here 4, so 1/2
        // appears as 4/8 and the key is the lowest-terms fraction.
        ScriptedRandom rnd({0.0, 0.5});  // position 0, factor 4
        const TickResult r = tick(package("X-2-Q", "0", "10"), rnd);
        EXPECT_EQ(r.state.display.Label1, "4/8");
        EXPECT_EQ(r.state.simplificationKey, "1/2");
        EXPECT_EQ(r.state.simplificationSubType, 2);
    }
    {
        ScriptedRandom rnd({0.9, 0.0});  // another digit: the sub-type is drawn (2)
        const TickResult r = tick(package("X-7-Q", "0", "10"), rnd);
        EXPECT_EQ(r.state.simplificationSubType, 2);
    }
}

TEST(Generator, theSimplificationDrawAlwaysChoosesAnEntryThatExists) {
    const auto& fractions = simplificationFractions();
    // Draws from 0 up to just below 1 must each land within the first 235 entries.
    for (double draw : {0.0, 0.001, 0.02, 0.5, 0.999999}) {
        ScriptedRandom rnd({draw});
        const TickResult r = tick(package("X-1-Q", "0", "10"), rnd);
        ASSERT_FALSE(r.error);
        const auto at = std::find(fractions.begin(), fractions.end(), r.state.display.Label1);
        ASSERT_NE(at, fractions.end()) << draw;
        EXPECT_LT(at - fractions.begin(), 235) << draw;  // the last five are never asked
    }
}

TEST(Generator, aFailureInsideTheTickIsReportedAndTheEngineStaysUsable) {
    SeededRandom rnd(7);
    QuestionState previous;
    previous.simplificationKey = "3/4";
    // Whole numbers with the simplification form are reported as a type mismatch with a critical
    // icon. The returned state keeps the previous simplificationKey.
    const TickResult failed = tick(package("T-B-Q", "0", "10"), rnd, previous);
    ASSERT_TRUE(failed.error);
    EXPECT_EQ(failed.error->text, "Terdapat kesalahan 3 Type mismatch");
    EXPECT_FALSE(failed.error->title);  // the application's title
    EXPECT_EQ(failed.error->icon, MessageIconKind::Critical);
    EXPECT_EQ(failed.state.simplificationKey, "3/4");
    // Feeding the failed state into the next tick shows the engine still produces a standard
    // question.
    const TickResult next = tick(package("T-B-S", "0", "10"), rnd, failed.state);
    EXPECT_FALSE(next.error);
    EXPECT_EQ(next.state.questionKind, kStandard);

    // A fraction range limit of 40000 is reported as an overflow instead.
    const TickResult tooLarge = tick(package("T-P-S", "0", "40000"), rnd);
    ASSERT_TRUE(tooLarge.error);
    EXPECT_EQ(tooLarge.error->text, "Terdapat kesalahan 3 Overflow");
}

TEST(Generator, unrecognisedLettersLeaveTheOperatorAndKindAsTheyWere) {
    SeededRandom rnd(3);
    QuestionState previous;
    previous.operatorIndex = 2;
    previous.questionKind = kComparison;
    // Z is no known form, so the operator and kind stay as given, and the question is built as the
    // comparison it remains, with " ? ".
    const TickResult r = tick(package("X-B-Z", "0", "10"), rnd, previous);
    EXPECT_EQ(r.state.operatorIndex, 2);
    EXPECT_EQ(r.state.questionKind, kComparison);
    EXPECT_EQ(r.state.soal.find(" ? ") != std::string::npos, true);
}

TEST(Generator, conversionQuestionsShowNumberUnitsAndKey) {
    // 7 jam to menit is 7 x 60 = 420.
    ScriptedRandom rnd({0, 0, 0, 0.36, 0.7, 0.0});  // 7, time, jam2mnt
    const TickResult r = tick(package("T-B-K", "0", "20"), rnd);
    EXPECT_EQ(r.state.soal, "7 jam = ");
    EXPECT_EQ(r.state.display.Label3, "");
    EXPECT_EQ(r.state.display.Label5, "=");
    EXPECT_EQ(r.state.display.lbbelakang, "menit");
    EXPECT_DOUBLE_EQ(r.state.conversionKey, 420);
    EXPECT_EQ(r.state.targetUnit, "menit");
}

TEST(Generator, anyPackageCodeAndLimitMakeAQuestionOrAnErrorNeverACrash) {
    SeededRandom rnd(11);
    // 17 codes, 8 limits and 5 flags, four ticks each, make 2720 ticks. The state carries from
    // each tick to the next, so a failed tick's state feeds the following one.
    const char* codes[] = {"",         "T",     "TB",    "T-B",   "\xC3\xA9-\xC3\xA9-\xC3\xA9",
                           "\xFF\xFE", "F-H-H", "F-P-M", "M-P-C", "K-Q-K",
                           "X-R-S",    "T-S-M", "F-P-Q", "T-1-Q", "M-H-M",
                           "K-P-M",    "F-Q-M"};
    const char* limits[] = {"20", "0", "-5", "abc", "40000", "1e5", "", "99999999999999999999999"};
    const char* flags[] = {"0", "1", "2", "abc", "-1"};
    QuestionState state;
    for (const char* code : codes) {
        for (const char* limit : limits) {
            for (const char* flag : flags) {
                for (int i = 0; i < 4; ++i) {
                    const TickResult r = tick(package(code, flag, limit), rnd, state);
                    state = r.state;
                    if (r.error) {
                        // rfind from position 0 matches only at the start, so this checks the
                        // prefix of the error text.
                        EXPECT_EQ(r.error->text.rfind("Terdapat kesalahan 3 ", 0), 0u);
                    }
                }
            }
        }
    }
}
