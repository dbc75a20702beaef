/*
 * Checks that previewJson writes a QuestionState as a single JSON line with fixed field names in a
 * fixed order. One test uses scripted draws to compare an exact line, also checking jsonString
 * escaping. The other sweeps many code letters and flags with a seeded generator, feeding each
 * tick the previous state.
 */
#include <gtest/gtest.h>

#include "ScriptedRandom.h"
#include "questions/Generator.h"
#include "questions/ModelCode.h"
#include "questions/Preview.h"

using namespace zun::questions;
using zun::testing::ScriptedRandom;

TEST(Preview, aQuestionIsOneJsonLineWithTheStableFieldNames) {
    // These three draws turn "T-B-S" with flag "0" and limit "20" into 12+7. Any further draw
    // returns 0.
    ScriptedRandom rnd({0.6, 0.35, 0.5});
    const QuestionState s = questionTick({"T-B-S", "0", "20", 0}, {}, ',', rnd).state;
    EXPECT_EQ(previewJson(s, ','),
              R"({"Label1":"12","Label2":"+","Label3":"7","Label5":"=","lbbelakang":"",)"
              R"("soal":"12+7","question_kind":0,"number_kind":0,"sub_type":null,)"
              R"("key":"19 atau 19","auto_answer":"19"})");
    EXPECT_EQ(jsonString("a\"b\\c\n\x01"), R"("a\"b\\c\n\u0001")");
}

// The sweep covers 6 operations, 10 number types, 7 forms, 2 flags and 5 ticks, at most 4200
// lines. At least 2000 of them must succeed, and each tick starts from the state the previous tick
// returned.
TEST(Preview, everyLetterOfTheTablesMakesPreviewLines) {
    SeededRandom rnd(9);
    const char* fields[] = {
        "\"Label1\":",     "\"Label2\":", "\"Label3\":",        "\"Label5\":",
        "\"lbbelakang\":", "\"soal\":",   "\"question_kind\":", "\"number_kind\":",
        "\"sub_type\":",   "\"key\":",    "\"auto_answer\":"};
    int lines = 0;
    for (const char* op : {"T", "K", "M", "F", "X", "Z"}) {
        for (const char* type : {"B", "P", "Q", "H", "R", "S", "0", "1", "2", "Z"}) {
            for (const char* form : {"S", "M", "K", "C", "Q", "H", "Z"}) {
                const std::string code = std::string(op) + "-" + type + "-" + form;
                for (const char* flag : {"0", "1"}) {
                    QuestionState state;
                    for (int i = 0; i < 5; ++i) {
                        const TickResult r = questionTick({code, flag, "10", 0}, state, ',', rnd);
                        state = r.state;
                        // A failed tick writes no preview, and only the simplification form "Q"
                        // may fail.
                        if (r.error) {
                            // Only a simplification without a sub-type digit fails.
                            EXPECT_EQ(std::string(form), "Q") << code;
                            continue;
                        }
                        const std::string line = previewJson(state, ',');
                        size_t at = 0;
                        for (const char* field : fields) {
                            // Each search starts at the previous match, so the fields must appear
                            // in this order.
                            const size_t found = line.find(field, at);
                            ASSERT_NE(found, std::string::npos) << code << " " << field;
                            at = found;
                        }
                        EXPECT_EQ(line.find('\n'), std::string::npos);
                        ++lines;
                    }
                }
            }
        }
    }
    EXPECT_GT(lines, 2000);
}
