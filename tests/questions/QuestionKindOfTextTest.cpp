/*
 * Checks that questionKindOfText recovers a question's kind from its text alone. One test
 * round-trips many generated questions; the other uses hand-written texts that mark where one kind
 * ends and the next begins.
 */
#include <gtest/gtest.h>

#include "questions/Generator.h"
#include "questions/QuestionKindOfText.h"
#include "questions/Random.h"

using namespace zun::questions;

// Every question text the tick writes reads back as the kind it was made for, over every
// number type, operator, sign setting and simplification sub-type.
TEST(QuestionKindOfText, everyGeneratedQuestionReadsBackAsItsKind) {
    // The fixed seed makes the sweep repeatable. The sweep covers 4 operations, 8 types, 6 forms,
    // flags 0 to 2 and 20 ticks, at most 11520 texts; failed ticks are skipped, and more than 5000
    // must be checked.
    SeededRandom rnd(21);
    int checked = 0;
    for (const char* op : {"T", "K", "M", "F"}) {
        for (const char* type : {"B", "P", "Q", "H", "R", "0", "1", "2"}) {
            for (const char* form : {"S", "M", "K", "C", "Q", "H"}) {
                const std::string code = std::string(op) + "-" + type + "-" + form;
                for (const char* flag : {"0", "1", "2"}) {
                    QuestionState state;
                    for (int i = 0; i < 20; ++i) {
                        const TickResult r = questionTick({code, flag, "25", 0}, state, ',', rnd);
                        state = r.state;
                        if (r.error) {
                            continue;
                        }
                        EXPECT_EQ(questionKindOfText(state.soal), state.questionKind)
                            << code << " " << state.soal;
                        ++checked;
                    }
                }
            }
        }
    }
    EXPECT_GT(checked, 5000);
}

// The cases show the rules. A '?' together with '=' is a missing operand, and text ending in " jam
// =" is a conversion. A '?' between blanks is a comparison. Text with no operator, even an empty
// one, is a simplification, while "1/" and "?+?" stay standard.
TEST(QuestionKindOfText, handWrittenTextsOfEachKind) {
    const struct {
        const char* soal;
        QuestionKind kind;
    } cases[] = {
        {"12+7", kStandard},         {"-5+-3", kStandard},         {"3 / 7x9 / 2", kStandard},
        {"0,37-0,5", kStandard},     {"12+?=30", kMissingOperand}, {"?x5=1 / 5", kMissingOperand},
        {"7 jam = ", kConversion},   {"7 jam =", kConversion},     {"0,37 ? 0,5", kComparison},
        {"-7 / 2 ? 3", kComparison}, {"0,25", kSimplification},    {"3/6", kSimplification},
        {"12", kSimplification},     {"", kSimplification},        {"1/", kStandard},
        {"?+?", kStandard},          {"? ? 5", kComparison},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(questionKindOfText(c.soal), c.kind) << c.soal;
    }
}
