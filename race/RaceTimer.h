#pragma once

#include <array>
#include <cstddef>

#include "core/TimerTable.h"
#include "race/RaceLogic.h"
#include "race/RaceState.h"

namespace zun::race {

// The race screen's timers, by the names the screen gives them.
enum class RaceTimer {
    Timer1,
    Timer2,
    Timer3,
    timerjawabotomatis,
    timerkendali,
    timerpantau,
    timerupdatekode
};

// One row of the race screen's timer table (see TimerSpec): the window's QTimers, the port to
// the logic and the load simulator all take it from here.
using RaceTimerSpec = TimerSpec<RaceTimer, RaceTimers, RaceLogic>;

// Every timer of the race screen, in the order of RaceTimer.
inline constexpr std::array<RaceTimerSpec, 7> kRaceTimers{{
    // One question per enabling: the tick turns it off again.
    {RaceTimer::Timer1, "Timer1", 10, &RaceTimers::Timer1, &RaceLogic::tickTimer1},
    {RaceTimer::Timer2, "Timer2", 800, &RaceTimers::Timer2, &RaceLogic::tickTimer2},
    {RaceTimer::Timer3, "Timer3", 800, &RaceTimers::Timer3, &RaceLogic::tickTimer3},
    {RaceTimer::timerjawabotomatis, "timerjawabotomatis", 3000, &RaceTimers::timerjawabotomatis,
     &RaceLogic::tickTimerjawabotomatis},
    {RaceTimer::timerkendali, "timerkendali", 800, &RaceTimers::timerkendali,
     &RaceLogic::tickTimerkendali},
    {RaceTimer::timerpantau, "timerpantau", 100, &RaceTimers::timerpantau,
     &RaceLogic::tickTimerpantau},
    {RaceTimer::timerupdatekode, "timerupdatekode", 800, &RaceTimers::timerupdatekode,
     &RaceLogic::tickTimerupdatekode},
}};

constexpr const RaceTimerSpec& raceTimer(RaceTimer t) {
    return kRaceTimers[static_cast<std::size_t>(t)];
}

// Runs the timer's tick on the logic.
inline void tick(RaceLogic& logic, RaceTimer t) {
    (logic.*raceTimer(t).tick)();
}

// raceTimer() finds a row by its index: the rows follow the order of RaceTimer.
static_assert(followsTimerOrder(kRaceTimers));

}  // namespace zun::race
