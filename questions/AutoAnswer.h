#pragma once

#include <string>

#include "questions/Marking.h"
#include "questions/Question.h"

namespace zun::questions {

struct AutoAnswer {
    std::string text;   // what is put into the answer box (and recorded as jwbsiswa)
    MarkResult result;  // Recorded, or Failed when a value could not be computed
};

// The expected answer of the question on display and its marking, without the first check.
// `result.nextQuestion` is always true: an automatic answer always moves on.
AutoAnswer autoAnswer(const QuestionState& state, char decimalSeparator);

}  // namespace zun::questions
