#pragma once

#include <QSqlDatabase>
#include <QString>

#include "core/AppState.h"
#include "core/Clock.h"

namespace zun::admin {

// The session clock of the machine that started the race: once a second it advances the
// elapsed-seconds counter (AppState::elapsedSeconds, negative while the start countdown runs)
// and writes wkt, sisawkt, wkt_mulai and currenttime into the active session row.
// Headless: the administrator's screen calls tick() from its one-second timer, a simulation
// calls it directly.
class SessionClock {
  public:
    SessionClock(AppState& app, const Clock& clock) : app_(app), clock_(clock) {}

    // Starts counting from `counter` (0 for a single race, minus the waiting seconds for a
    // group race).
    void start(int32_t counter);
    void stop() { running_ = false; }
    bool running() const { return running_; }

    // One second of the clock (Timer2). Does nothing while stopped. A missing session row or a
    // database failure ends the tick silently after the title; the next tick runs normally.
    // Stops the clock once the remaining time read back is 0 or less.
    void tick(const QSqlDatabase& db);

    // Time text of the counter's absolute value ("00:00:05"), the screen's title.
    const QString& title() const { return title_; }
    // Counter and its time text ("-5/00:00:05"), the caption of the session frame.
    const QString& frameCaption() const { return frameCaption_; }
    // Session minutes (lama) of the last row read; 0 until one was read.
    int minutes() const { return minutes_; }
    // True when the last tick failed because the server went away: the caller reopens the
    // connection before the next tick, so the clock carries on once the server is back.
    bool connectionLost() const { return connectionLost_; }

  private:
    AppState& app_;
    const Clock& clock_;
    bool running_ = false;
    int minutes_ = 0;
    bool connectionLost_ = false;
    QString title_;
    QString frameCaption_;
};

}  // namespace zun::admin
