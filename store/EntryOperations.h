#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

#include "store/LoginStore.h"
#include "store/Operation.h"
#include "store/Participants.h"
#include "store/RaceStore.h"
#include "store/SessionStore.h"

namespace zun::store {

// The operations of the entry screen, the participant login, the waiting room and of letting
// a pupil back into a race.

// The entry screen's login: the participant the id and password name, else why not; for the
// teacher's roles also whether the connection's account may administer.
struct EntryCheck {
    std::optional<Participant> participant;
    LoginRefusal why = LoginRefusal::WrongCredentials;
    int waitSeconds = 0;
    bool teacherRights = false;
};
Operation<EntryCheck> checkEntryLogin(const QString& user, const QString& password,
                                      bool teacherRole);

// The participant login's two lists: the active sessions and the package indexes.
struct LoginLists {
    QStringList sessions;
    QStringList indexes;
};
Operation<LoginLists> readLoginLists();

// What the participant login reads before it claims the pupil's record, in the order the
// login checks it. Reading stops at the first thing missing: no participant (why and
// waitSeconds tell the reason), not exactly one permitted record, no package.
struct PupilLoginReads {
    std::optional<Participant> participant;
    LoginRefusal why = LoginRefusal::WrongCredentials;
    int waitSeconds = 0;
    QList<LoginRaceRecord> records;        // the permitted records of the session
    std::optional<PackageBounds> package;  // of the record, for the package index chosen
    QString activeSessionId;               // empty when no session is active
    std::optional<SessionRow> sessionRow;  // the chosen session's active row
};
Operation<PupilLoginReads> readPupilLogin(const QString& user, const QString& password,
                                          const QString& session, double packageIndex);

// The pupil's record claimed for the race screen screenUid (claimRaceRecord). When another
// login took it first (or it went away), the permitted records as they are now.
struct RecordClaim {
    bool claimed = false;
    QList<LoginRaceRecord> recordsNow;
};
Operation<RecordClaim> claimRecord(const QString& session, const QString& participantId,
                                   const QString& screenUid);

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
