#pragma once

#include <optional>
#include <string>
#include <vector>

#include "questions/Message.h"
#include "questions/NumberText.h"
#include "questions/Question.h"
#include "questions/Random.h"

namespace zun::questions {

// The outcome of one question tick: the new state, and the failure message when the tick
// stopped part-way ("Terdapat kesalahan 3 " + description, error icon, application title).
// After a failure the state holds whatever was set before it; the next tick starts afresh.
struct TickResult {
    QuestionState state;
    std::optional<Message> error;
};

// The question tick: decodes the package code, draws the operands and makes one question
// over `previous`. Never throws; bad parameters come back as `error`.
// Number texts are written with `decimalSeparator` ("," or ".").
TickResult questionTick(const PackageParameters& params, const QuestionState& previous,
                        char decimalSeparator, Random& rnd);

// The first and second operand texts of `buatoperan`.
struct OperandPair {
    std::string first;
    std::string second;
};

// `buatoperan`: model 0..8 (the "A0".."A8" texts), L as 16-bit, two signs (+1/-1).
OperandPair buatoperan(int model, int16_t L, int16_t s1, int16_t s2, char decimalSeparator,
                       Random& rnd);

// `buatoperanketiga`: model 0..5, L as 16-bit, signs A and B: the third operand text.
std::string buatoperanketiga(int model, int16_t L, int16_t sA, int16_t sB, char decimalSeparator,
                             Random& rnd);

// `tampilsoalmodel1`: hides one operand of `state` (built from a standard display with
// Label5 = "= " + third operand) and sets the missing-operand key, exactly and as a double.
// A "? x 0 = c" question shows 2 as second operand (as "0 x ? = c" shows 2 as first), so a
// key is always set.
std::optional<NumberError> tampilsoalmodel1(QuestionState& state, char decimalSeparator,
                                            Random& rnd);

// `tampilsoal_komparasi`: the comparison display and key of the operands in `state`.
std::optional<NumberError> tampilsoal_komparasi(QuestionState& state);

// The simplification lists: D decimals (240 entries, `gen_desimal_1`), F their lowest-terms
// fractions "p/q" (`gen_desimal_2`). They do not depend on chance and are built once per
// separator. The unreduced entry of U (`gen_desimal_3`) is drawn for the one position asked.
const std::vector<std::string>& simplificationDecimals(char decimalSeparator);
const std::vector<std::string>& simplificationFractions();

// `tampilsoalmenyederhanakan`: a simplification question of sub-type 0, 1 or 2 into
// `state`. The position is drawn among the entries that exist (0 to n - 6); on a failure the
// previous sub-type and key stay.
void tampilsoalmenyederhanakan(QuestionState& state, int16_t subType, char decimalSeparator,
                               Random& rnd);

}  // namespace zun::questions
