#pragma once

#include <cstdint>
#include <optional>
#include <random>

namespace zun::questions {

// The random source the question engine draws from, injected so tests can script it.
class Random {
  public:
    virtual ~Random() = default;

    // A uniform number in [0, 1); never 1.
    virtual double next() = 0;

    // The integer part of next() * n: a whole number from 0 to n - 1 (n > 0).
    int below(int n) {
        const int v = static_cast<int>(next() * n);
        return v < n ? v : n - 1;
    }
};

// One engine seeded once: from std::random_device, or from a given seed for reproducible
// previews and tests. It is never reseeded: reseeding from the clock would repeat the same
// questions within one second.
class SeededRandom final : public Random {
  public:
    explicit SeededRandom(std::optional<std::uint64_t> seed = std::nullopt);
    double next() override;

  private:
    std::mt19937_64 engine_;
};

}  // namespace zun::questions
