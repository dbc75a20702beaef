#include "store/EntryOperations.h"

namespace zun::store {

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
