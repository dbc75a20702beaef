#include "questions/Random.h"

namespace zun::questions {

SeededRandom::SeededRandom(std::optional<std::uint64_t> seed)
    : engine_(seed ? *seed
                   : (std::uint64_t{std::random_device{}()} << 32) ^ std::random_device{}()) {}

double SeededRandom::next() {
    // 53 random bits scaled into [0, 1): exact, and never 1.
    return static_cast<double>(engine_() >> 11) * 0x1.0p-53;
}

}  // namespace zun::questions
