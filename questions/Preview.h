#pragma once

#include <string>

#include "questions/Question.h"

namespace zun::questions {

// One question as the JSON object of the question preview, on one line, with exactly the
// fields Label1, Label2, Label3, Label5, lbbelakang, soal, question_kind, number_kind,
// sub_type (null unless a simplification), key and auto_answer (null when no record would be
// written). Teachers' scripts read these names: keep them stable.
std::string previewJson(const QuestionState& state, char decimalSeparator);

// A JSON string literal of a UTF-8 text.
std::string jsonString(const std::string& text);

}  // namespace zun::questions
