#pragma once

#include <array>
#include <cstddef>

#include "core/TimerTable.h"
#include "race/RaceLogic.h"
#include "race/RaceState.h"

namespace zun::race {

// The race screen's timers, named for what they time.
enum class RaceTimer {
    question,
    counts,
    remainingTime,
    automaticAnswer,
    control,
    standings,
    package
};

// One row of the race screen's timer table (see TimerSpec): the window's QTimers, tick() below
// and the load simulator all take it from here.
using RaceTimerSpec = TimerSpec<RaceTimer, RaceTimers, RaceLogic>;

// Every timer of the race screen, in the order of RaceTimer.
inline constexpr std::array<RaceTimerSpec, 7> kRaceTimers{{
    // One question per enabling: the tick turns it off again.
    {RaceTimer::question, "question", 10, &RaceTimers::question, &RaceLogic::tickQuestion},
    {RaceTimer::counts, "counts", 800, &RaceTimers::counts, &RaceLogic::tickCounts},
    {RaceTimer::remainingTime, "remainingTime", 800, &RaceTimers::remainingTime,
     &RaceLogic::tickRemainingTime},
    {RaceTimer::automaticAnswer, "automaticAnswer", 3000, &RaceTimers::automaticAnswer,
     &RaceLogic::tickAutomaticAnswer},
    {RaceTimer::control, "control", 800, &RaceTimers::control, &RaceLogic::tickControl},
    {RaceTimer::standings, "standings", 100, &RaceTimers::standings, &RaceLogic::tickStandings},
    {RaceTimer::package, "package", 800, &RaceTimers::package, &RaceLogic::tickPackage},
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
