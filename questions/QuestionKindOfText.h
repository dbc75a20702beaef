#pragma once

#include <cstdint>
#include <string_view>

#include "questions/Question.h"

namespace zun::questions {

// The question kind an answer record was written for, read back from its question text as
// the question tick writes it: "12+?=30" missing operand, "7 jam = " conversion, "0,37 ? 0,5"
// comparison, a lone number such as "0,25" or "3/6" (or nothing) simplification, anything
// else ("12+7", "3 / 7-1 / 2") standard. Answer records keep no kind of their own.
QuestionKind questionKindOfText(std::string_view soal);

}  // namespace zun::questions
