/*
 * Builds the store operations behind the entry screen, participant login, waiting room and
 * re-admission. Each function copies its arguments into a lambda and returns it wrapped in an
 * Operation. All database work happens inside that lambda, against the QSqlDatabase it is handed.
 * The lambdas only chain LoginStore, Participants and SessionStore calls into the result structs
 * and keep nothing between calls.
 */
#include "store/EntryOperations.h"

#include "store/Schema.h"

namespace zun::store {

Operation<EntryCheck> checkEntryLogin(const QString& user, const QString& password,
                                      bool teacherRole) {
    return Operation<EntryCheck>([user, password, teacherRole](const QSqlDatabase& db) {
        EntryCheck c;
        c.participant = findByCredentials(db, user, password, &c.why, &c.waitSeconds);
        // Short-circuit: mayAdminister is queried only for a teacher role whose credentials
        // matched, so a failed login or a pupil's login never asks about the connection's rights.
        c.teacherRights = teacherRole && c.participant && mayAdminister(db);
        return c;
    });
}

Operation<LoginLists> readLoginLists() {
    return Operation<LoginLists>([](const QSqlDatabase& db) {
        return LoginLists{activeSessionIds(db), packageIndexes(db)};
    });
}

Operation<PupilLoginReads> readPupilLogin(const QString& user, const QString& password,
                                          const QString& session, double packageIndex) {
    return Operation<PupilLoginReads>(
        [user, password, session, packageIndex](const QSqlDatabase& db) {
            PupilLoginReads r;
            r.participant = findByCredentials(db, user, password, &r.why, &r.waitSeconds);
            if (!r.participant) {
                return r;
            }
            r.records = permittedRaceRecords(db, session, user);
            // Zero permitted records and two or more both stop here, so package, activeSessionId
            // and sessionRow stay empty.
            if (r.records.size() != 1) {
                return r;
            }
            // packageOfRecord takes the participant before the session, the reverse order of
            // permittedRaceRecords.
            r.package = packageOfRecord(db, user, session, packageIndex);
            if (!r.package) {
                return r;
            }
            if (const auto active = lookupActiveSession(db)) {
                r.activeSessionId = active->raceCode;
            }
            r.sessionRow = activeSessionRow(db, session);
            return r;
        });
}

Operation<RecordClaim> claimRecord(const QString& session, const QString& participantId,
                                   const QString& screenUid) {
    return Operation<RecordClaim>([session, participantId, screenUid](const QSqlDatabase& db) {
        RecordClaim c;
        // Only exactly one changed row counts as claimed. Anything else, 0 included, rereads the
        // permitted records so the caller sees their status as it is now.
        c.claimed = claimRaceRecord(db, session, participantId, screenUid) == 1;
        if (!c.claimed) {
            c.recordsNow = permittedRaceRecords(db, session, participantId);
        }
        return c;
    });
}

Operation<std::optional<SessionRow>> readWaitingSession(const QString& raceCode) {
    return Operation<std::optional<SessionRow>>(
        [raceCode](const QSqlDatabase& db) { return activeSessionRow(db, raceCode); });
}

Operation<Presence> signWaitingPresence(const QString& raceCode, const QString& participantId,
                                        const QString& screenUid) {
    return Operation<Presence>([raceCode, participantId, screenUid](const QSqlDatabase& db) {
        return refreshPresence(db, raceCode, participantId, screenUid);
    });
}

Operation<int> leaveWaitingRoom(const QString& raceCode, const QString& participantId) {
    return Operation<int>([raceCode, participantId](const QSqlDatabase& db) {
        return resetRaceStatus(db, raceCode, participantId);
    });
}

Operation<Release> allowRelogin(const QString& raceCode, const QString& participantId) {
    return Operation<Release>([raceCode, participantId](const QSqlDatabase& db) {
        return releaseStaleRecord(db, raceCode, participantId);
    });
}

}  // namespace zun::store
