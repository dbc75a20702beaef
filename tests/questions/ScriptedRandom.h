#pragma once

#include <deque>
#include <initializer_list>

#include "questions/Random.h"

namespace zun::testing {

// Hands out the scripted draws in order, then `fallback` for ever.
class ScriptedRandom : public questions::Random {
  public:
    ScriptedRandom(std::initializer_list<double> draws, double fallback = 0.0)
        : draws_(draws), fallback_(fallback) {}
    double next() override {
        if (draws_.empty()) {
            return fallback_;
        }
        const double v = draws_.front();
        draws_.pop_front();
        return v;
    }
    size_t remaining() const { return draws_.size(); }

  private:
    std::deque<double> draws_;
    double fallback_;
};

}  // namespace zun::testing
