/*
 * Each function here wraps one store call of the race screens into an Operation. The Operation is
 * a lambda that captures its arguments by value and runs the matching store function only when it
 * is handed a connection. No statement runs when these functions are called; the caller decides
 * when, and on which connection, each one runs. Because the captured values are copies, they stay
 * valid after the caller's own arguments go out of scope, and the same Operation can be run again,
 * for example after a retry.
 */
#include "store/RaceOperations.h"

namespace zun::store {

Operation<std::optional<SessionRow>> readActiveSession(const QString& raceCode) {
    return [raceCode](const QSqlDatabase& db) { return activeSessionRow(db, raceCode); };
}

Operation<std::optional<ParticipantIdentity>> readIdentity(const QString& participantId) {
    return
        [participantId](const QSqlDatabase& db) { return participantIdentity(db, participantId); };
}

Operation<Track> readTrack(const QString& circuitCode) {
    return [circuitCode](const QSqlDatabase& db) { return circuitTrack(db, circuitCode); };
}

Operation<RaceRound> playRound(const RoundRequest& request) {
    // The whole request is copied, so the round's settings are fixed when the Operation is made,
    // not when it runs.
    return [request](const QSqlDatabase& db) { return raceRound(db, request); };
}

Operation<CountedAnswer> storeAnswer(const AnswerRecord& answer, const QString& packageCode,
                                     const RaceBounds& bounds, const QString& screenUid) {
    // All four values are copied, including the screen's uid, which identifies the screen that
    // wrote the answer.
    return [answer, packageCode, bounds, screenUid](const QSqlDatabase& db) {
        return storeAnswerCounted(db, answer, packageCode, bounds, screenUid);
    };
}

Operation<AnswerSums> sumAnswers(const QString& recordCode, const QString& packageCode,
                                 const QString& participantId, const RaceBounds& bounds) {
    return [recordCode, packageCode, participantId, bounds](const QSqlDatabase& db) {
        return answerSums(db, recordCode, packageCode, participantId, bounds);
    };
}

Operation<int> writeRecord(int64_t recordId, const RaceRecordChanges& changes) {
    // Addresses the record by its numeric id, while writeRecordOf below locates it by the race
    // code and participant pair.
    return [recordId, changes](const QSqlDatabase& db) {
        return updateRaceRecord(db, recordId, changes);
    };
}

Operation<int> writeRecordOf(const QString& raceCode, const QString& participantId,
                             const RaceRecordChanges& changes) {
    return [raceCode, participantId, changes](const QSqlDatabase& db) {
        return updateRaceRecordOf(db, raceCode, participantId, changes);
    };
}

Operation<int> claimFinish(const QString& raceCode, const QString& participantId) {
    // No time is captured here, so the finish moment is taken when the Operation runs, not when it
    // is created.
    return [raceCode, participantId](const QSqlDatabase& db) {
        return recordFinish(db, raceCode, participantId);
    };
}

Operation<Presence> signLife(const QString& raceCode, const QString& participantId,
                             const QString& screenUid, bool leaving) {
    // The leaving flag is fixed at creation, so a farewell and an ordinary sign of life are two
    // separate Operations.
    return [raceCode, participantId, screenUid, leaving](const QSqlDatabase& db) {
        return refreshPresence(db, raceCode, participantId, screenUid, leaving);
    };
}

Operation<int> setControlCode(const QString& raceCode, const QString& code) {
    return [raceCode, code](const QSqlDatabase& db) { return writeKendali(db, raceCode, code); };
}

Operation<std::vector<SessionRow>> readSessionRows(const QString& raceCode) {
    return [raceCode](const QSqlDatabase& db) { return sessionRowsOf(db, raceCode); };
}

Operation<std::optional<RaceRecord>> readRecord(const QString& raceCode,
                                                const QString& participantId) {
    return [raceCode, participantId](const QSqlDatabase& db) {
        return raceRecord(db, raceCode, participantId);
    };
}

Operation<std::optional<CurrentPackage>> readPackage() {
    // Captures nothing, so one instance can be reused for every package read.
    return [](const QSqlDatabase& db) { return currentPackage(db); };
}

Operation<std::vector<StandingsRow>> readStandingsChangedAfter(const QString& raceCode,
                                                               std::optional<int64_t> after) {
    // The optional after is passed through unchanged, including when it is empty.
    return [raceCode, after](const QSqlDatabase& db) {
        return standingsChangedAfter(db, raceCode, after);
    };
}

}  // namespace zun::store
