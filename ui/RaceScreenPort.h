#pragma once

#include <QString>
#include <functional>

#include "race/RaceState.h"
#include "race/RaceTimer.h"

namespace zun::ui {

// What the race screen widget needs from the race logic: its state to render, its timer
// ticks and the answer box's events. The widget owns the QTimers and calls tick(); the
// logic decides which timers run (state().timers).
class RaceScreenPort {
  public:
    virtual ~RaceScreenPort() = default;

    virtual const race::RaceScreenState& state() const = 0;
    // Loads the screen: session, circuit, identity, first question.
    virtual void load() = 0;
    virtual void tick(race::RaceTimer timer) = 0;
    // The answer box's text as the participant typed it.
    virtual void setAnswerText(const QString& text) = 0;
    // A key pressed in the answer box: race::kKeyEnter submits, race::kKeyDown skips.
    virtual void answerKeyDown(int key) = 0;
    // Button "X".
    virtual void pressX() = 0;
    // The screen closes (any way).
    virtual void close() = 0;
    // Whether a message box raised by the logic is open; the timers hold meanwhile.
    virtual bool messageOpen() const = 0;

    // Called after every change of state().
    void setChangedCallback(std::function<void()> callback) { changed_ = std::move(callback); }

  protected:
    void notifyChanged() {
        if (changed_) {
            changed_();
        }
    }

  private:
    std::function<void()> changed_;
};

}  // namespace zun::ui
