#pragma once

#include <QSqlDatabase>
#include <QString>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "store/RaceRound.h"
#include "store/RaceStore.h"
#include "store/SessionStore.h"
#include "store/StandingsStore.h"

namespace zun::store {

// One unit of work of the race screens, ready for DbClient::ask: it holds its values and is
// run by the gateway with the connection. The screens name what they mean; the statements
// stay here.
template <typename T>
using RaceOperation = std::function<T(const QSqlDatabase&)>;

// --- The race screen.
// The active session's row, as the screen loads.
RaceOperation<std::optional<SessionRow>> readActiveSession(const QString& raceCode);
// The participant's name, class and colour.
RaceOperation<std::optional<ParticipantIdentity>> readIdentity(const QString& participantId);
// The circuit's points (the track and the finish score).
RaceOperation<Track> readTrack(const QString& circuitCode);
// The polling round: standings changed, and every so often the session, package and record.
RaceOperation<RaceRound> playRound(const RoundRequest& request);
// An answer stored with the counts it makes, in one statement.
RaceOperation<CountedAnswer> storeAnswer(const AnswerRecord& answer, const QString& packageCode,
                                         const RaceBounds& bounds, const QString& screenUid);
// The sums of the participant's answers that count.
RaceOperation<AnswerSums> sumAnswers(const QString& recordCode, const QString& packageCode,
                                     const QString& participantId, const RaceBounds& bounds);
// Writes into the record recordId what it does not hold yet.
RaceOperation<int> writeRecord(int64_t recordId, const RaceRecordChanges& changes);
// The same, the record found by race code and participant.
RaceOperation<int> writeRecordOf(const QString& raceCode, const QString& participantId,
                                 const RaceRecordChanges& changes);
// The finish, on the database server's clock.
RaceOperation<int> claimFinish(const QString& raceCode, const QString& participantId);
// The sign of life of the screen screenUid on the participant's record (or its leaving).
RaceOperation<Presence> signLife(const QString& raceCode, const QString& participantId,
                                 const QString& screenUid, bool leaving);
// The session's control code.
RaceOperation<int> setControlCode(const QString& raceCode, const QString& code);
// The session rows, the participant's record and the current package on their own.
RaceOperation<std::vector<SessionRow>> readSessionRows(const QString& raceCode);
RaceOperation<std::optional<RaceRecord>> readRecord(const QString& raceCode,
                                                    const QString& participantId);
RaceOperation<std::optional<CurrentPackage>> readPackage();

// --- The class view.
RaceOperation<std::optional<ActiveSession>> findActiveSession();
RaceOperation<std::vector<StandingsRow>> readStandingsChangedAfter(const QString& raceCode,
                                                                   std::optional<int64_t> after);

}  // namespace zun::store
