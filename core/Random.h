#pragma once

#include <cstdint>
#include <optional>
#include <random>

namespace zun {

// The random source screens draw from, injected so tests can script it.
class Random {
public:
    virtual ~Random() = default;

    // A uniform number in [0, 1).
    virtual double next() = 0;

    // The integer part of next() * n: a whole number from 0 to n - 1 (n > 0).
    int below(int n) {
        const int v = static_cast<int>(next() * n);
        return v < n ? v : n - 1;  // guards a next() that rounds up to 1.0
    }
};

// One engine seeded once: from std::random_device, or from a given seed for reproducible
// previews and tests.
class SeededRandom final : public Random {
public:
    explicit SeededRandom(std::optional<std::uint64_t> seed = std::nullopt)
        : engine_(seed ? *seed : std::random_device{}()) {}
    double next() override { return dist_(engine_); }

private:
    std::mt19937_64 engine_;
    std::uniform_real_distribution<double> dist_{0.0, 1.0};
};

}  // namespace zun
