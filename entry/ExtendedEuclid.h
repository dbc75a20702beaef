#pragma once

#include <cstdint>

// Module mExtendedEuclid.
namespace zun::entry {

// The inverse of a modulo n by the extended Euclid loop, at most 100 rounds (0 when the
// rounds run out). A negative result has n added. Meaningful when a and n are coprime.
int64_t inversmodulo(int64_t a, int64_t n);

}  // namespace zun::entry
