#pragma once

#include <deque>

#include "core/Random.h"

namespace zun::testing {

// Hands out scripted numbers in [0, 1), then `fallback` once the script is used up.
class FakeRandom : public Random {
  public:
    double next() override {
        if (script.empty()) {
            return fallback;
        }
        const double v = script.front();
        script.pop_front();
        return v;
    }
    std::deque<double> script;
    double fallback = 0.5;
};

}  // namespace zun::testing
