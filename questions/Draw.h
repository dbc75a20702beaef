#pragma once

#include <cmath>
#include <cstdint>
#include <optional>

#include "questions/NumberText.h"
#include "questions/Random.h"

// Drawing helpers shared by the generators (not part of the public interface).
namespace zun::questions::draw {

// Int(Rnd * x): the largest whole number not above a uniform draw times x.
inline double intOf(Random& rnd, double x) {
    return std::floor(rnd.next() * x);
}

// Rnd * x rounded half to even.
inline double rounded(Random& rnd, double x) {
    return roundHalfEven(rnd.next() * x);
}

// A value taken as a 16-bit whole number: rounded half to even, nullopt when out of range.
inline std::optional<int16_t> toInt16(double v) {
    const double r = roundHalfEven(v);
    if (!(r >= -32768 && r <= 32767)) {
        return std::nullopt;
    }
    return static_cast<int16_t>(r);
}

}  // namespace zun::questions::draw
