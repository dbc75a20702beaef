#pragma once

#include "race/RaceState.h"
#include "ui/RaceScreenPort.h"

namespace zun::ctl {

// A race screen port that only shows a prepared state: for previews of the screen without
// a database. Its timers never run and its events change nothing.
class PreparedRacePort : public ui::RaceScreenPort {
  public:
    explicit PreparedRacePort(race::RaceScreenState state) : state_(std::move(state)) {}
    const race::RaceScreenState& state() const override { return state_; }
    void load() override {}
    void tick(race::RaceTimer) override {}
    void setAnswerText(const QString& text) override { state_.answerText = text; }
    void answerKeyDown(int) override {}
    void pressX() override {}
    void close() override {}
    bool messageOpen() const override { return false; }

  private:
    race::RaceScreenState state_;
};

// A race in progress on a sample oval circuit: the participant "Citra" among `participants`
// others, the gauge at 0.42 questions per second and a question on display.
race::RaceScreenState sampleRaceState(int participants);

}  // namespace zun::ctl
