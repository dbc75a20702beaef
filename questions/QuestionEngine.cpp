/*
 * Wraps the free question functions around one held QuestionState, the injected random source and
 * the decimal separator: next replaces the state with the tick's, while mark and autoAnswer copy
 * back the fraction key value they compute.
 */
#include "questions/QuestionEngine.h"

namespace zun::questions {

std::optional<Message> QuestionEngine::next(const PackageParameters& params) {
    TickResult r = questionTick(params, state_, separator_, rnd_);
    state_ = std::move(r.state);
    return r.error;
}

MarkResult QuestionEngine::mark(std::string_view typed) {
    MarkResult r = markTypedAnswer(state_, typed, separator_);
    state_.fractionKeyValue = r.fractionKeyValue;
    return r;
}

SkipResult QuestionEngine::skip(int skipCount, int skipLimit) const {
    return skipQuestion(state_, skipCount, skipLimit);
}

AutoAnswer QuestionEngine::autoAnswer() {
    AutoAnswer a = questions::autoAnswer(state_, separator_);
    state_.fractionKeyValue = a.result.fractionKeyValue;
    return a;
}

}  // namespace zun::questions
