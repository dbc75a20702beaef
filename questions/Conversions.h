#pragma once

#include <array>
#include <string>
#include <string_view>

#include "questions/Question.h"
#include "questions/Random.h"

namespace zun::questions {

// One row of a conversion table: code (source + "2" + target), units and factor.
struct Conversion {
    const char* code;
    const char* from;
    const char* to;
    double factor;  // a whole number; the result is v * factor, or v / factor when `divide`
    bool divide;
};

// The three tables, in drawing order.
extern const std::array<Conversion, 5> kLengthConversions;
extern const std::array<Conversion, 14> kMassConversions;
extern const std::array<Conversion, 16> kTimeConversions;

// The converted number; 0 for an unrecognised code.
double konversipanjang(std::string_view code, double v);
double konversiberat(std::string_view code, double v);
double konversiwaktu(std::string_view code, double v);

// `tampilsoal_konversi`: draws v from 0 to L - 1 and a conversion, fills the display
// (Label1 number, Label2 source unit, Label3 empty, Label5 "=", lbbelakang target unit)
// and sets the conversion key (exact and as a double) and target unit of `state`.
void tampilsoal_konversi(QuestionState& state, int16_t L, char decimalSeparator, Random& rnd);

}  // namespace zun::questions
