// Over many generated questions of every package family: each form of the key that marking
// records, typed back into the answer box, is marked right, and the automatic answer gets
// full marks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "questions/AutoAnswer.h"
#include "questions/Generator.h"
#include "questions/Marking.h"

using namespace zun::questions;

namespace {

// The forms of a recorded key a pupil may type: "19 atau 19" holds two, "420 menit" one.
std::vector<std::string> keyForms(const QuestionState& s, const std::string& key) {
    std::string number = key;
    if (s.questionKind == kConversion) {
        // A conversion key is the number, a space and the unit: "420 menit" minus the 5 unit
        // characters and the space leaves "420".
        number = key.substr(0, key.size() - s.targetUnit.size() - 1);
    }
    std::vector<std::string> forms;
    const std::string separator = " atau ";
    size_t from = 0;
    // Each " atau " ends one form and the text after the last one is the final form, so "19 atau
    // 19" gives "19" twice. A key without the separator gives itself.
    for (size_t at; (at = number.find(separator, from)) != std::string::npos;
         from = at + separator.size()) {
        forms.push_back(number.substr(from, at - from));
    }
    forms.push_back(number.substr(from));
    return forms;
}

// Four operation letters, each with 4 x 5 type and form pairs plus four sub-type codes, give 96
// codes.
std::vector<std::string> packageCodes() {
    std::vector<std::string> codes;
    for (const char op : std::string("TKMF")) {
        for (const char type : std::string("BPQH")) {
            for (const char form : std::string("SMKCH")) {
                codes.push_back(std::string{op, '-', type, '-', form});
            }
        }
        for (const char subType : std::string("0129")) {
            codes.push_back(std::string{op, '-', subType, '-', 'Q'});
        }
    }
    return codes;
}

}  // namespace

TEST(KeyTypedBack, everyShownKeyTypedBackIsRightAndEveryAutomaticAnswerGetsFullMarks) {
    int questions = 0;
    int failures = 0;
    for (const std::string& code : packageCodes()) {
        for (const char* negatives : {"0", "1", "2"}) {
            for (const char* limit : {"10", "20", "100", "1000"}) {
                for (const char separator : {',', '.'}) {
                    // Seeding by the number of questions counted so far makes runs draw
                    // differently, yet they repeat from one test run to the next.
                    SeededRandom rnd(questions + 7);
                    QuestionState state;
                    // Twelve ticks per run chain the state, and ticks stop once 20 failures are
                    // reported, which bounds the output.
                    for (int i = 0; i < 12 && failures < 20; ++i) {
                        const TickResult t =
                            questionTick({code, negatives, limit, 0}, state, separator, rnd);
                        state = t.state;
                        // An error tick still passes its state on, but it is neither counted nor
                        // checked.
                        if (t.error) {
                            continue;
                        }
                        ++questions;
                        const std::string where = code + " " + negatives + " " + limit + " " +
                                                  separator + ": " + state.soal;
                        const std::optional<std::string> key = keyText(state, separator);
                        ASSERT_TRUE(key) << where;
                        const AutoAnswer a = autoAnswer(state, separator);
                        if (a.result.outcome != MarkOutcome::Recorded ||
                            a.result.record.nilai != 2) {
                            ++failures;
                            ADD_FAILURE()
                                << where << " automatic answer " << a.text << " key "
                                << a.result.record.key << " graded " << a.result.record.nilai;
                        }
                        // The automatic answer of a fraction question records "0,5 atau 1/2".
                        std::vector<std::string> forms = keyForms(state, *key);
                        // The forms the automatic answer recorded must also be right when typed,
                        // besides those of the key text.
                        if (a.result.outcome == MarkOutcome::Recorded) {
                            for (const std::string& form : keyForms(state, a.result.record.key)) {
                                forms.push_back(form);
                            }
                        }
                        for (const std::string& form : forms) {
                            const MarkResult m = markTypedAnswer(state, form, separator);
                            if (m.outcome != MarkOutcome::Recorded || m.record.nilai != 2) {
                                ++failures;
                                ADD_FAILURE() << where << " key " << *key << " typed " << form;
                            }
                        }
                    }
                }
            }
        }
    }
    // 96 codes x 24 settings x 12 ticks allow 27648 questions, and more than 10000 must come
    // without error.
    EXPECT_GT(questions, 10000);
}
