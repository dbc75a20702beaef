#include "race/RaceRules.h"

namespace zun::race {

ControlAction controlAction(const QString& kendali, RacePhase phase, bool recordEnded) {
    const bool ended = phase == RacePhase::Stopped || phase == RacePhase::Finished ||
                       phase == RacePhase::Closed || phase == RacePhase::NotLoaded;
    if (ended) {
        return ControlAction::None;
    }
    if (kendali == QStringLiteral("S") || kendali == QStringLiteral("W") || recordEnded) {
        return ControlAction::Stop;
    }
    if (kendali == QStringLiteral("P")) {
        return phase == RacePhase::Running ? ControlAction::Pause : ControlAction::None;
    }
    // Any other code, "R" included, ends a pause.
    return phase == RacePhase::Paused ? ControlAction::Resume : ControlAction::None;
}

std::optional<QString> positionText(const std::vector<StandingsLine>& standings) {
    std::optional<QString> text;
    for (const StandingsLine& line : standings) {
        if (line.own) {
            text = QString::number(line.rank) + QStringLiteral(" dari ") +
                   QString::number(standings.size()) + QStringLiteral(" peserta");
        }
    }
    return text;
}

int64_t raceLengthSeconds(int minutes) {
    return int64_t{minutes} * 60;
}

}  // namespace zun::race
