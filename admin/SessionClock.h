#pragma once

#include <QString>
#include <optional>

#include "core/AppState.h"
#include "core/Clock.h"
#include "store/DbGateway.h"

namespace zun::store {
struct SessionClockRow;
}

namespace zun::admin {

// What one tick of the session clock writes into the session row.
struct ClockStep {
    int32_t counter = 0;        // wkt
    int32_t sisawkt = 0;        // minutes x 60 - counter
    bool writeStart = false;    // wkt_mulai: the count reached 0 at this tick
    bool writeCurrent = false;  // currenttime: the race is running (count above 0)
    bool stop = false;          // the time is up: the clock stops after this tick
};

// The rule of a clock tick. `elapsedUs` is the time since the stored start on the database
// server's clock (nullopt when the row has no start on the server's time: the count then
// moves on by one from `previous`); `previous` is the count of the previous tick.
ClockStep clockStep(int32_t previous, std::optional<qint64> elapsedUs, int minutes);

// The elapsed count of a stored clock: whole seconds, rounded down (so -0.5 s is still -1,
// the last second of the countdown).
int32_t countOf(qint64 elapsedUs);

// Whether a stored session is still running (counting down to its start, racing or paused):
// not stopped ("S", "W"), started on the server's time, and with time left.
bool sessionRunning(const store::SessionClockRow& row);

// The elapsed count of a stored session: from its start on the server's time, else the
// count last written.
int32_t storedCount(const store::SessionClockRow& row);

// The session clock of the machine that started the race: once a second it takes the
// elapsed count from the stored start and the database server's time (AppState::elapsedSeconds,
// negative while the start countdown runs) and writes wkt, sisawkt, wkt_mulai and currenttime
// into the active session row. Because the count comes from the stored start, a missed tick
// never makes the clock late, and any server-role program can take the clock over.
// Headless: the administrator's screen calls tick() from its one-second timer, a simulation
// calls it directly.
class SessionClock {
  public:
    // gateway: reads and writes the session row (and reconnects after a lost connection).
    SessionClock(AppState& app, const Clock& clock, store::DbGateway& gateway)
        : app_(app), clock_(clock), db_(gateway) {}

    // Starts counting from `counter` (0 for a single race, minus the waiting seconds for a
    // group race): stores the start of the active session on the server's time. When that
    // write fails the first tick that reaches the database stores it.
    void start(int32_t counter);
    // Continues the clock of the active session from its stored start (a takeover).
    void resume(int32_t counter);
    void stop() { running_ = false; }
    // For simulated time (load simulation, screenshots, tests with a simulated clock): the
    // count moves on by one per tick and no start is stored, as the database server's time
    // does not follow a simulated clock.
    void countTicks() { counting_ = true; }
    bool running() const { return running_; }

    // One second of the clock (Timer2). Does nothing while stopped. A missing session row or a
    // database failure ends the tick silently after the title; the next tick runs normally.
    // Stops the clock once the remaining time is 0 or less.
    void tick();

    // Time text of the counter's absolute value ("00:00:05"), the screen's title.
    const QString& title() const { return title_; }
    // Counter and its time text ("-5/00:00:05"), the caption of the session frame.
    const QString& frameCaption() const { return frameCaption_; }
    // Session minutes (lama) of the last row read; 0 until one was read.
    int minutes() const { return minutes_; }
    // True when the last tick found the connection lost (the gateway reconnects).
    bool connectionLost() const { return connectionLost_; }

  private:
    void apply(const std::optional<store::SessionClockRow>& row, int32_t previous);

    AppState& app_;
    const Clock& clock_;
    store::DbClient db_;
    bool running_ = false;
    bool counting_ = false;
    int minutes_ = 0;
    bool connectionLost_ = false;
    QString title_;
    QString frameCaption_;
};

}  // namespace zun::admin
