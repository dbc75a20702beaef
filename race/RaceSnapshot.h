#pragma once

#include <QtGlobal>
#include <optional>
#include <vector>

#include "store/RaceStore.h"
#include "store/SessionStore.h"

namespace zun::race {

// What the race screen knows of the race at one moment: read together by one round (every
// eighth standings round, or by a tick itself while the rounds do not run) and what the 800 ms
// steps work on. The standings themselves are kept by the StandingsBoard, which every round
// feeds.
struct RaceSnapshot {
    std::vector<store::SessionRow> sessions;       // the active session's rows
    std::optional<store::RaceRecord> record;       // the participant's own record in it
    std::optional<store::CurrentPackage> package;  // the current package
    qint64 readAtMs = 0;                           // when it was read, on the screen's clock

    // The session's control code: of its first row; empty without one.
    QString controlCode() const { return sessions.empty() ? QString() : sessions.front().kendali; }
    // Whether the own record has ended (Status "S"), told to this screen or not.
    bool recordEnded() const;
};

}  // namespace zun::race
