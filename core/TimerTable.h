#pragma once

#include <array>
#include <cstddef>

namespace zun {

// One row of a screen's timer table: the window's QTimers (and, for the race screen, the port
// to the logic and the load simulator) take the name, interval, running flag and tick from
// here. Timer is the screen's enum of its timers, Flags the state struct holding the flags
// that say which run, Logic the screen's logic.
template <class Timer, class Flags, class Logic>
struct TimerSpec {
    Timer timer;
    const char* name;       // also the object name of the QTimer
    int intervalMs;         // between two ticks while it runs
    bool Flags::*runs;      // the state's flag that says whether it runs
    void (Logic::*tick)();  // what a timeout calls
};

// Whether a table's rows follow the order of their enum, so a row is found by its index.
template <class Spec, std::size_t N>
constexpr bool followsTimerOrder(const std::array<Spec, N>& table) {
    for (std::size_t i = 0; i < N; ++i) {
        if (static_cast<std::size_t>(table[i].timer) != i) {
            return false;
        }
    }
    return true;
}

}  // namespace zun
