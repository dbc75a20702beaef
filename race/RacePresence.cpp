/*
 * Signs the screen's record as alive through the database client, and keeps the flags a snapshot
 * round uses to take a waiting sign.
 */
#include "race/RacePresence.h"

#include <utility>

#include "store/RaceOperations.h"

namespace zun::race {

void RacePresence::sign(bool leaving) {
    if (displaced_) {
        return;
    }
    db_.ask<store::Presence>(
        leaving ? QStringLiteral("leaving") : QStringLiteral("presence"),
        store::signLife(app_.activeSessionId, app_.race.participantId, app_.race.screenUid,
                        leaving),
        [this, leaving](const store::Answer<store::Presence>& a) {
            // Only a plain sign reports displacement; the answer to a leaving sign is never acted
            // on.
            if (ok_(a.outcome) && a.value == store::Presence::Displaced && !leaving) {
                onDisplaced_();
            }
        });
}

bool RacePresence::takeWaiting() {
    const bool was = std::exchange(waiting_, false);
    return was && !displaced_;
}

bool RacePresence::markDisplaced() {
    // True only on the first call, since exchange returns the earlier flag.
    return !std::exchange(displaced_, true);
}

}  // namespace zun::race
