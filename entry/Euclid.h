#pragma once

#include <cstdint>

// Module mEuclid.
namespace zun::entry {

// Greatest common divisor by Euclid's remainder loop, at most 100 rounds. 0 when a or b is 0
// or when the rounds run out. The remainder keeps the sign of the dividend, so negative
// arguments may give a negative result.
int64_t fpb(int64_t a, int64_t b);

}  // namespace zun::entry
