#pragma once

#include <QString>
#include <cstdint>
#include <optional>

#include "store/Operation.h"
#include "store/SessionStore.h"

namespace zun::store {

// The operations of the race's controls and of the session clock that counts a race.

// What a control found and did.
struct SessionControl {
    std::optional<ActiveSession> looked;  // the lookup, when the session was not known
    QString raceCode;                     // empty: no active session, nothing written
};

// Each control writes to the session `known` (the active one, looked up first when empty),
// the lookup and the write in one transaction.
// "P", "R" or "S" written as the control letter only (writeKendali).
Operation<SessionControl> sendControlLetter(const QString& known, const QString& letter);
// "Jeda Lomba": the clock stands still and every race screen refuses answers.
Operation<SessionControl> pauseRace(const QString& known);
// "Lanjutkan": the race continues from the remaining time it was paused at.
Operation<SessionControl> resumeRace(const QString& known);
// "Hentikan Lomba": every record of the session ended and its clock stopped.
Operation<SessionControl> stopRace(const QString& known);

// The active session with its stored clock (the clock only when a session is active).
struct StoredClock {
    std::optional<ActiveSession> active;
    std::optional<SessionClockRow> row;
};
Operation<StoredClock> readActiveClock();

// The stored clock of a session starts at `counter` (startSessionClock).
Operation<int> startRaceClock(const QString& raceCode, int32_t counter);
// The stored clock of a session (readSessionClock).
Operation<std::optional<SessionClockRow>> readRaceClock(const QString& raceCode);

// What one tick of the session clock writes.
struct ClockTick {
    int32_t counter = 0;
    int32_t sisawkt = 0;
    std::optional<QString> start;    // wkt_mulai, "hh:nn:ss"
    std::optional<QString> current;  // currenttime
    // The row was counted without a start on the server's time: from now on it counts from
    // one stored at this tick.
    bool startOnServer = false;
};
// One tick written: a single statement, so a reader never sees the new wkt with the old
// sisawkt (with the start stored first, both in one transaction, when startOnServer).
Operation<int> writeClockTick(const QString& raceCode, const ClockTick& tick);

}  // namespace zun::store
