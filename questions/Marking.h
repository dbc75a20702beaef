#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "questions/Message.h"
#include "questions/Question.h"

namespace zun::questions {

// The columns of an answer or skip record the caller writes to t_det_race.
struct AnswerRecord {
    std::string soal;
    std::string jwbsiswa;
    int nilai = 0;  // 2 right, 0 wrong
    std::string key;
    std::string ket;      // "Benar", "Salah" or "bypass"
    bool bypass = false;  // a skip record writes bypass 1; an answer leaves the default
};

// What handling a typed answer comes to.
enum class MarkOutcome {
    Refused,   // show `message`; nothing is written
    Recorded,  // write `record`, then empty the answer box
    Failed     // a value could not be computed: nothing is written, nothing shown
};

struct MarkResult {
    MarkOutcome outcome = MarkOutcome::Failed;
    // True once the answer was accepted for marking: the next question follows even when a
    // later check refuses it. False only for a refusal of the first check.
    bool nextQuestion = false;
    std::optional<Message> message;  // when Refused
    AnswerRecord record;             // when Recorded
    // The fraction key value after marking (the caller keeps it in its state).
    double fractionKeyValue = 0;
};

// `ketnilai`: "Benar" for 2, "Salah" otherwise.
std::string ketnilai(int grade);

// The first check of a typed text (true: acceptable). The leading number after the first
// "/" (of the whole text when there is none) must not be 0, unless the text is exactly "0",
// is accepted as a number, or `comparison` is set.
bool passesFirstCheck(std::string_view typed, bool comparison);

// The second check: the first check without the comparison exception.
bool passesSecondCheck(std::string_view typed);

// Marking of a missing operand or conversion whose state carries no exact key: a typed
// value is right when it equals the key, or the key as shown (rounded to 15 significant
// digits, as its number text). With an exact key, `exactAnswerRight` decides.
bool rightAgainstDoubleKey(double typed, double key);

// The number texts of the missing-operand and conversion keys (without the unit) as shown
// and recorded: the finite decimal of the exact key ("0,09"), else 15 significant digits
// ("0,583333333333333"). An automatic answer puts this text into the answer box.
std::string missingOperandKeyText(const QuestionState& state, char decimalSeparator);
std::string conversionKeyText(const QuestionState& state, char decimalSeparator);

// `cek_operatorpecahan`: the fraction key value of the question on display, Label1 op Label3
// read as fraction texts; the previous value of `state` when it cannot be computed.
double cek_operatorpecahan(const QuestionState& state);

// Handles Enter on the answer box: checks and marks `typed` against the question of `state`.
// Number texts of keys are written with `decimalSeparator`.
MarkResult markTypedAnswer(const QuestionState& state, std::string_view typed,
                           char decimalSeparator);

// The key text that marking records for the question of `state` (whatever is typed), or
// nullopt when it cannot be computed.
std::optional<std::string> keyText(const QuestionState& state, char decimalSeparator);

// What pressing Down on the answer box comes to.
struct SkipResult {
    bool allowed = false;            // true: write `record` and show the next question
    AnswerRecord record;             // the skip record when allowed
    std::optional<Message> message;  // the limit message when not allowed
};

// Skip: allowed while skipCount < skipLimit.
SkipResult skipQuestion(const QuestionState& state, int skipCount, int skipLimit);

}  // namespace zun::questions
