#pragma once

#include <optional>
#include <string_view>

#include "questions/AutoAnswer.h"
#include "questions/Generator.h"
#include "questions/Marking.h"
#include "questions/Question.h"
#include "questions/Random.h"

namespace zun::questions {

// The question state of one race screen with its random source: the convenience a screen
// uses instead of threading QuestionState through the free functions itself.
//
//   engine.next(params)           -> the question tick; show engine.state().display
//   engine.mark(typedText)        -> Enter on the answer box
//   engine.skip(count, limit)     -> Down on the answer box
//   engine.autoAnswer()           -> the automatic answering tick
class QuestionEngine {
  public:
    explicit QuestionEngine(Random& rnd, char decimalSeparator = ',')
        : rnd_(rnd), separator_(decimalSeparator) {}

    // Makes the next question. The error, when set, is to be shown; the engine stays usable.
    std::optional<Message> next(const PackageParameters& params);

    MarkResult mark(std::string_view typed);
    SkipResult skip(int skipCount, int skipLimit) const;
    AutoAnswer autoAnswer();

    const QuestionState& state() const { return state_; }
    void setDecimalSeparator(char separator) { separator_ = separator; }
    char decimalSeparator() const { return separator_; }

  private:
    Random& rnd_;
    char separator_;
    QuestionState state_;
};

}  // namespace zun::questions
