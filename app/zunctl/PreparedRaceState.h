#pragma once

#include "race/RaceState.h"

namespace zun::ctl {

// A race in progress on a sample oval circuit: the participant "Citra" among `participants`
// others, the gauge at 0.42 questions per second and a question on display.
race::RaceScreenState sampleRaceState(int participants);

}  // namespace zun::ctl
