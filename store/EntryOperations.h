#pragma once

#include <QString>
#include <optional>

#include "store/LoginStore.h"
#include "store/Operation.h"
#include "store/RaceStore.h"
#include "store/SessionStore.h"

namespace zun::store {

// The operations of the waiting room and of letting a pupil back into a race.

// The active row of the session the waiting room waits for (activeSessionRow).
Operation<std::optional<SessionRow>> readWaitingSession(const QString& raceCode);
// The waiting pupil's record signed as alive, so that it is not released while the pupil
// waits (refreshPresence).
Operation<Presence> signWaitingPresence(const QString& raceCode, const QString& participantId,
                                        const QString& screenUid);
// The pupil left the waiting room: the record may be logged into again (resetRaceStatus).
Operation<int> leaveWaitingRoom(const QString& raceCode, const QString& participantId);
// The teacher lets a pupil whose program ended log in again: only a record whose screen is
// gone is released (releaseStaleRecord).
Operation<Release> allowRelogin(const QString& raceCode, const QString& participantId);

}  // namespace zun::store
