#pragma once

#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

#include "race/RaceState.h"
#include "race/StandingsLine.h"

namespace zun::race {

// The race screen's rules that need no database: plain functions of what was read.

// Key codes the answer box reacts to.
inline constexpr int kKeyEnter = 13;
inline constexpr int kKeyDown = 40;

// What the race screen does about the session's control code (kendalirace).
enum class ControlAction { None, Pause, Resume, Stop };

// The race-control rule: "S" or "W", or the participant's own record ended by the
// administrator (recordEnded), stop a race that has not ended; "P" pauses a running race;
// any other code resumes a paused one. A race that ended or was never loaded does nothing.
ControlAction controlAction(const QString& kendali, RacePhase phase, bool recordEnded);

// The position text beside "Posisi saat ini": the own line's rank of the list's lines,
// "2 dari 5 peserta"; none when the list holds no own line.
std::optional<QString> positionText(const std::vector<StandingsLine>& standings);

// The race's length in seconds: wide, as a long race's seconds are many.
int64_t raceLengthSeconds(int minutes);

}  // namespace zun::race
