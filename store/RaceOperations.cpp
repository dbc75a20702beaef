#include "store/RaceOperations.h"

namespace zun::store {

RaceOperation<std::optional<SessionRow>> readActiveSession(const QString& raceCode) {
    return [raceCode](const QSqlDatabase& db) { return activeSessionRow(db, raceCode); };
}

RaceOperation<std::optional<ParticipantIdentity>> readIdentity(const QString& participantId) {
    return
        [participantId](const QSqlDatabase& db) { return participantIdentity(db, participantId); };
}

RaceOperation<Track> readTrack(const QString& circuitCode) {
    return [circuitCode](const QSqlDatabase& db) { return circuitTrack(db, circuitCode); };
}

RaceOperation<RaceRound> playRound(const RoundRequest& request) {
    return [request](const QSqlDatabase& db) { return raceRound(db, request); };
}

RaceOperation<CountedAnswer> storeAnswer(const AnswerRecord& answer, const QString& packageCode,
                                         const RaceBounds& bounds, const QString& screenUid) {
    return [answer, packageCode, bounds, screenUid](const QSqlDatabase& db) {
        return storeAnswerCounted(db, answer, packageCode, bounds, screenUid);
    };
}

RaceOperation<AnswerSums> sumAnswers(const QString& recordCode, const QString& packageCode,
                                     const QString& participantId, const RaceBounds& bounds) {
    return [recordCode, packageCode, participantId, bounds](const QSqlDatabase& db) {
        return answerSums(db, recordCode, packageCode, participantId, bounds);
    };
}

RaceOperation<int> writeRecord(int64_t recordId, const RaceRecordChanges& changes) {
    return [recordId, changes](const QSqlDatabase& db) {
        return updateRaceRecord(db, recordId, changes);
    };
}

RaceOperation<int> writeRecordOf(const QString& raceCode, const QString& participantId,
                                 const RaceRecordChanges& changes) {
    return [raceCode, participantId, changes](const QSqlDatabase& db) {
        return updateRaceRecordOf(db, raceCode, participantId, changes);
    };
}

RaceOperation<int> claimFinish(const QString& raceCode, const QString& participantId) {
    return [raceCode, participantId](const QSqlDatabase& db) {
        return recordFinish(db, raceCode, participantId);
    };
}

RaceOperation<Presence> signLife(const QString& raceCode, const QString& participantId,
                                 const QString& screenUid, bool leaving) {
    return [raceCode, participantId, screenUid, leaving](const QSqlDatabase& db) {
        return refreshPresence(db, raceCode, participantId, screenUid, leaving);
    };
}

RaceOperation<int> setControlCode(const QString& raceCode, const QString& code) {
    return [raceCode, code](const QSqlDatabase& db) { return writeKendali(db, raceCode, code); };
}

RaceOperation<std::vector<SessionRow>> readSessionRows(const QString& raceCode) {
    return [raceCode](const QSqlDatabase& db) { return sessionRowsOf(db, raceCode); };
}

RaceOperation<std::optional<RaceRecord>> readRecord(const QString& raceCode,
                                                    const QString& participantId) {
    return [raceCode, participantId](const QSqlDatabase& db) {
        return raceRecord(db, raceCode, participantId);
    };
}

RaceOperation<std::optional<CurrentPackage>> readPackage() {
    return [](const QSqlDatabase& db) { return currentPackage(db); };
}

RaceOperation<std::optional<ActiveSession>> findActiveSession() {
    return [](const QSqlDatabase& db) { return lookupActiveSession(db); };
}

RaceOperation<std::vector<StandingsRow>> readStandingsChangedAfter(const QString& raceCode,
                                                                   std::optional<int64_t> after) {
    return [raceCode, after](const QSqlDatabase& db) {
        return standingsChangedAfter(db, raceCode, after);
    };
}

}  // namespace zun::store
