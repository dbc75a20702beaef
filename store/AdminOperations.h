#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

#include "store/AdminStore.h"
#include "store/ClassResultsStore.h"
#include "store/Operation.h"
#include "store/Participants.h"
#include "store/RaceStore.h"
#include "store/ResultsStore.h"
#include "store/SessionStore.h"

namespace zun::store {

// The operations the administrator's screen asks for: session setup and enrolment, the
// package, results, reports and history. Each is one unit of work; those of several writes
// run in one transaction, so a failure leaves everything as it was.

// The circuit codes (circuitCodes).
Operation<QStringList> readCircuits();

// The greatest race code of the prefix, of one participant when given (greatestRaceCode).
Operation<QString> readLatestRaceCode(const QString& prefix,
                                      const std::optional<QString>& participantId);

// The active session (lookupActiveSession).
Operation<std::optional<ActiveSession>> findActiveSession();

// A group start: the race `replacing` ended as a stop, the session row written, one record
// per enrolment and the active session they made read back, in one transaction.
Operation<std::optional<ActiveSession>> enrolGroup(const std::optional<QString>& replacing,
                                                   const SessionSetup& session,
                                                   const std::vector<Enrolment>& enrolments);

// What a single start does with its race record.
enum class SingleRecord {
    New,            // a record of its own
    RepeatEarlier,  // rewrites the participant's earlier record of the hand-typed code
    UnknownCode,    // refused: the hand-typed code was never used (the session row stays)
};
struct SingleRecordChoice {
    SingleRecord kind = SingleRecord::New;
    std::optional<qint64> earlier;  // the record to rewrite, for RepeatEarlier
};
// The rule of a single start: an automatic code, or the very first record, makes a new
// record; a hand-typed code repeats the participant's earlier race with that code, found by
// `findEarlier` (asked only then), or is refused.
SingleRecordChoice singleRecord(int existingRecords, bool autoCode,
                                const std::function<std::optional<qint64>()>& findEarlier);

struct SingleEnrolment {
    bool unknownManualCode = false;  // refused by singleRecord; the session row is written
    std::optional<ActiveSession> active;
};
// A single start: the session row and the participant's record by singleRecord (autoCode:
// the race code was made, not typed), then the active session, in one transaction.
Operation<SingleEnrolment> enrolSingle(const std::optional<QString>& replacing,
                                       const SessionSetup& session, const Enrolment& enrolment,
                                       bool autoCode);

// What the race screen of the teacher's or single machine needs besides the session.
struct RaceContextRead {
    std::optional<Participant> participant;
    std::optional<CurrentPackage> package;
    std::optional<QString> circuit;  // read only when asked for
};
Operation<RaceContextRead> readRaceContext(const QString& participantId, const QString& raceCode,
                                           bool withCircuit);

// The package chosen in the model list becomes the current one (storeCurrentPackage).
Operation<PackageResult> selectPackage(const QString& packageCode, double negatives,
                                       double upperBound);

// The row of the active session, which says whether a group race is under way; nullopt
// when none is active.
Operation<std::optional<SessionRow>> readRunningSession();

// The results grid of the prefix ("R" or "G"), with the running session's row when asked.
struct ResultsBoard {
    std::optional<SessionRow> session;
    QList<ResultRow> rows;
};
Operation<ResultsBoard> readResultsBoard(const QString& prefix, bool withSession);

// The answers of a report (reportAnswers).
Operation<QList<AnswerRow>> readReportAnswers(const QString& name, const QString& raceCode);

// The race codes of the class results' list (raceCodesOf) and one race's results
// (classRaceData).
Operation<QStringList> readClassRaceCodes(const QString& prefix);
Operation<ClassRaceData> readClassRace(const QString& raceCode);

// One race of one participant deleted, answers and record together (deleteRace).
Operation<Done> deleteRaceResult(const QString& raceCode, const QString& participantId);
// Every race of the prefix deleted (deleteHistory).
Operation<Done> deleteRaceHistory(const QString& prefix);

}  // namespace zun::store
