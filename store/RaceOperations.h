#pragma once

#include <QSqlDatabase>
#include <QString>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "store/Operation.h"
#include "store/RaceRound.h"
#include "store/RaceStore.h"
#include "store/SessionStore.h"
#include "store/StandingsStore.h"

namespace zun::store {

// The units of work of the race screens (see store/Operation.h). The screens name what they
// mean; the statements stay here.

// --- The race screen.
// The active session's row, as the screen loads.
Operation<std::optional<SessionRow>> readActiveSession(const QString& raceCode);
// The participant's name, class and colour.
Operation<std::optional<ParticipantIdentity>> readIdentity(const QString& participantId);
// The circuit's points (the track and the finish score).
Operation<Track> readTrack(const QString& circuitCode);
// The polling round: standings changed, and every so often the session, package and record.
Operation<RaceRound> playRound(const RoundRequest& request);
// An answer stored with the counts it makes, in one statement.
Operation<CountedAnswer> storeAnswer(const AnswerRecord& answer, const QString& packageCode,
                                     const RaceBounds& bounds, const QString& screenUid);
// The sums of the participant's answers that count.
Operation<AnswerSums> sumAnswers(const QString& recordCode, const QString& packageCode,
                                 const QString& participantId, const RaceBounds& bounds);
// Writes into the record recordId what it does not hold yet.
Operation<int> writeRecord(int64_t recordId, const RaceRecordChanges& changes);
// The same, the record found by race code and participant.
Operation<int> writeRecordOf(const QString& raceCode, const QString& participantId,
                             const RaceRecordChanges& changes);
// The finish, on the database server's clock.
Operation<int> claimFinish(const QString& raceCode, const QString& participantId);
// The sign of life of the screen screenUid on the participant's record (or its leaving).
Operation<Presence> signLife(const QString& raceCode, const QString& participantId,
                             const QString& screenUid, bool leaving);
// The session's control code.
Operation<int> setControlCode(const QString& raceCode, const QString& code);
// The session rows, the participant's record and the current package on their own.
Operation<std::vector<SessionRow>> readSessionRows(const QString& raceCode);
Operation<std::optional<RaceRecord>> readRecord(const QString& raceCode,
                                                const QString& participantId);
Operation<std::optional<CurrentPackage>> readPackage();

// --- The class view.
Operation<std::vector<StandingsRow>> readStandingsChangedAfter(const QString& raceCode,
                                                               std::optional<int64_t> after);

}  // namespace zun::store
