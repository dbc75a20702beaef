#pragma once

#include <QString>
#include <functional>

#include "core/AppState.h"
#include "store/DbGateway.h"

namespace zun::race {

// The race screen's sign of life on its record: signed every few package steps, with the
// next snapshot round where one will come (the round stores it), else on its own. When another
// login of the participant has taken the record, the screen is told once (onDisplaced) and
// signs nothing more.
class RacePresence {
  public:
    // ok: notes what an outcome says about the connection, true when it is Done.
    RacePresence(store::DbClient& db, const AppState& app,
                 std::function<bool(const store::Outcome&)> ok, std::function<void()> onDisplaced)
        : db_(db), app_(app), ok_(std::move(ok)), onDisplaced_(std::move(onDisplaced)) {}

    // Signs the record as alive now (leaving: the screen closes).
    void sign(bool leaving = false);
    // On each package step: whether the sign of life is due at this one.
    bool dueOnStep() { return ++steps_ % kEvery == 0; }
    // The sign of life waits for the next snapshot round; takeWaiting() hands it to that round.
    void waitForRound() { waiting_ = true; }
    bool waiting() const { return waiting_; }
    bool takeWaiting();
    // Another login holds the record: from now on nothing is signed. False when known already.
    bool markDisplaced();
    bool displaced() const { return displaced_; }

  private:
    // Every this many package steps (800 ms each): well within the time after which the
    // administrator may take the screen as gone.
    static constexpr int kEvery = 4;

    store::DbClient& db_;
    const AppState& app_;
    std::function<bool(const store::Outcome&)> ok_;
    std::function<void()> onDisplaced_;
    int steps_ = 0;
    bool waiting_ = false;
    bool displaced_ = false;
};

}  // namespace zun::race
