/*
 * Tests the classification of question texts. Each text maps to an answer kind, an operation
 * character and a shape in which every run of digits becomes n. The table covers each kind of
 * question text. The last test feeds questions from the generator back through the classifier, so
 * the generator and classifier must stay in step.
 */
#include <gtest/gtest.h>

#include "questions/AnswerKind.h"
#include "questions/Generator.h"
#include "questions/QuestionKindOfText.h"
#include "questions/Random.h"

using namespace zun::questions;

namespace {

struct Case {
    const char* soal;
    AnswerKind kind;
    char operation;
    const char* shape;
};

// Question texts as the race screen writes them, with either decimal separator.
TEST(AnswerKind, questionTextsReadAsTheirKindOperationAndShape) {
    // A minus right after an operator or at the start marks a negative operand, as in -19--5.
    // Comparison, conversion and simplification texts have no operation and report 0, and an empty
    // text reads as simplification.
    const Case cases[] = {
        {"18+17", kKindWhole, '+', "n+n"},
        {"6x7", kKindWhole, 'x', "nxn"},
        {"18-5", kKindWhole, '-', "n-n"},
        {"?--23=0", kKindMissingOperand, '-', "?--n=n"},
        {"-19--5", kKindNegative, '-', "-n--n"},
        {"14--13", kKindNegative, '-', "n--n"},
        {"0.49+-0.38", kKindDecimal, '+', "n.n+-n.n"},
        {"0,25x0,13", kKindDecimal, 'x', "n,nxn,n"},
        {"1 / 2+1 / 3", kKindFraction, '+', "n / n+n / n"},
        {"3 / 7-1 / 2", kKindFraction, '-', "n / n-n / n"},
        {"15 / 17+0.13", kKindFraction, '+', "n / n+n.n"},
        {"-19+?=3", kKindMissingOperand, '+', "-n+?=n"},
        {"?+-7=8", kKindMissingOperand, '+', "?+-n=n"},
        {"?x6=42", kKindMissingOperand, 'x', "?xn=n"},
        {"18 ? 17", kKindComparison, 0, "n ? n"},
        {"0,37 ? 0,5", kKindComparison, 0, "n,n ? n,n"},
        {"6 kwintal = ", kKindConversion, 0, "n kwintal = "},
        {"3/6", kKindSimplification, 0, "n/n"},
        {"0,25", kKindSimplification, 0, "n,n"},
        {"", kKindSimplification, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.soal);
        EXPECT_EQ(answerKindOfText(c.soal), c.kind);
        EXPECT_EQ(operationOfText(c.soal), c.operation);
        EXPECT_EQ(shapeOfText(c.soal), c.shape);
    }
}

TEST(AnswerKind, aLongShapeIsCutAtSixtyFourCharacters) {
    // One hundred digits collapse to a single n, but one hundred operator characters stay
    // characters and are cut to 64.
    EXPECT_EQ(shapeOfText(std::string(100, '+')).size(), 64u);
    EXPECT_EQ(shapeOfText(std::string(100, '7')), "n");
}

// Every generated question reads back as the form it was made for; a whole-number standard
// or missing-operand question names the operator it was made with.
TEST(AnswerKind, generatedQuestionsKeepTheirFormAndOperation) {
    SeededRandom rnd(5);
    int checked = 0;
    // 4 operators × 3 number types × 5 forms × 2 negative flags × 10 questions makes 1200
    // attempts. Ticks that report an error are skipped, and at least 300 must be checked.
    for (const char* op : {"T", "K", "M", "F"}) {
        for (const char* type : {"B", "P", "Q"}) {
            for (const char* form : {"S", "M", "K", "C", "Q"}) {
                const std::string code = std::string(op) + "-" + type + "-" + form;
                for (const char* flag : {"0", "1"}) {
                    QuestionState state;
                    for (int i = 0; i < 10; ++i) {
                        const TickResult r = questionTick({code, flag, "25", 0}, state, ',', rnd);
                        // Each tick takes the previous state, so the ten questions of a code form
                        // one sequence, as on the race screen.
                        state = r.state;
                        if (r.error) {
                            continue;
                        }
                        SCOPED_TRACE(code + " " + state.soal);
                        const AnswerKind k = answerKindOfText(state.soal);
                        const bool standardForm = k == kKindWhole || k == kKindNegative ||
                                                  k == kKindFraction || k == kKindDecimal;
                        EXPECT_EQ(standardForm, state.questionKind == kStandard);
                        if (state.questionKind == kMissingOperand ||
                            (state.questionKind == kStandard && state.numberKind == kWhole)) {
                            EXPECT_EQ(operationOfText(state.soal),
                                      kOperators[static_cast<size_t>(state.operatorIndex)][0]);
                        }
                        if (state.questionKind == kStandard && state.numberKind == kWhole) {
                            // A whole-number question counts as negative when a minus starts the
                            // text or follows an operator. A plain subtraction like 18-5 stays
                            // whole.
                            const bool negative = state.soal.find('-') != std::string::npos &&
                                                  (state.soal[0] == '-' ||
                                                   state.soal.find("--") != std::string::npos ||
                                                   state.soal.find("+-") != std::string::npos ||
                                                   state.soal.find("x-") != std::string::npos);
                            EXPECT_EQ(k, negative ? kKindNegative : kKindWhole);
                        }
                        ++checked;
                    }
                }
            }
        }
    }
    EXPECT_GT(checked, 300);
}

}  // namespace
