#pragma once

// What the screenshots that play a race in a throwaway database share: quiet messages, the
// race context of a simulated pupil, and the right answer of the question on display.
#include <QString>

#include "core/AppState.h"
#include "core/Messages.h"
#include "race/RaceState.h"

namespace zun::ctl {

// Messages nobody sees: a screenshot shows the screen, not its boxes. Questions answer No.
class QuietMessages : public Messages {
  public:
    void show(const QString&, const QString&, MessageIcon) override {}
    bool askYesNo(const QString&, const QString&, MessageIcon) override { return false; }
    std::optional<QString> inputBox(const QString&, const QString&, const QString&) override {
        return std::nullopt;
    }
};

// The race context of simulated pupil "p" + i on circuit S01 with the package T-B-S, as a
// client's login fills it.
void fillPupilRaceContext(AppState& app, const QString& raceCode, int i, const QString& name);

// The right answer of the whole-number question on display.
long rightAnswer(const race::RaceScreenState& s);

}  // namespace zun::ctl
