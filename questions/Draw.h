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

}  // namespace zun::questions::draw
