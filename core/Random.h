#pragma once

#include "questions/Random.h"

namespace zun {

// The random source screens draw from is the question engine's: one interface, so a race
// screen hands its injected source straight to the question generator.
using Random = questions::Random;
using SeededRandom = questions::SeededRandom;

}  // namespace zun
