#pragma once

#include <QString>
#include <array>
#include <memory>

#include "config/Connection.h"
#include "core/AppState.h"
#include "core/Clock.h"
#include "core/Messages.h"
#include "entry/Route.h"
#include "store/DbGateway.h"

namespace zun::entry {

// Everything the waiting room needs from outside.
struct WaitingRoomDeps {
    Messages& messages;
    // The program's gateway it reads and writes through (tests give it a synchronous one).
    store::DbGateway& gateway;
    AppState& app;
    const Clock& clock;
};

// The waiting room (frmwait) of a group race with a start countdown: polls the session's
// elapsed-seconds counter once a second, shows the remaining countdown, lights a lamp for
// each of the last five seconds and lets the race start once the counter is positive.
class WaitingRoom {
  public:
    struct State {
        // Named for what they show; the widget's elements keep the system's names (lbwkt,
        // Shape1, Timer1) as object names.
        QString timeToStart = QStringLiteral("00:00:00");  // lbwkt: time until the start
        std::array<bool, 5> lamps{};  // Shape1: lamp k is lit (green) once the counter was k - 5
        bool ticking = true;          // Timer1: the one-second countdown tick runs
        bool sessionGone = false;     // the session is no longer active: only a way back remains
    };

    explicit WaitingRoom(WaitingRoomDeps deps);

    const State& state() const { return state_; }

    // One poll (loadhitmundur of the waiting room), called by Timer1 every 1000 ms.
    // Route::RaceScreen once the race has begun (the start time is then set);
    // Route::ParticipantLogin when the session has gone (after one message); else None.
    // A failed read changes nothing; the next tick tries again. With a threaded gateway the
    // tick asks and acts on the answers that arrived since; it never waits for them.
    Route tickPoll();

    // What one poll does with the counter it read: the clock, the lamps, and the start once
    // the counter is positive (Route::RaceScreen, the start time set, Timer1 stopped).
    Route applyCounter(int32_t wkt);

    // The participant leaves before the race starts (double click on the picture, or the way
    // back after the session went away): the record taken at login is let go ("M") so that
    // the participant can log in again.
    void leave();

  private:
    void apply(const std::optional<int32_t>& wkt);

    store::DbClient db_;
    Messages& messages_;
    AppState& app_;
    const Clock& clock_;
    State state_;
    int presenceTicks_ = 0;
    Route route_ = Route::None;  // decided by an answer, handed out by the next tick
};

}  // namespace zun::entry
