/*
 * Wraps the store's reads and writes into Operation objects. Each copies its arguments into a
 * lambda that is later run against a QSqlDatabase. Operations with several writes run their steps
 * inside inTransaction, and the active session they leave is read back inside the same body.
 * singleRecord holds the decision of a single start apart from the database, and its lookup of an
 * earlier record is passed in as a callback. runningSessionRow is shared by readRunningSession and
 * readResultsBoard.
 */
#include "store/AdminOperations.h"

#include "store/RaceViewStore.h"

namespace zun::store {

Operation<QStringList> readCircuits() {
    return Operation<QStringList>([](const QSqlDatabase& db) { return circuitCodes(db); });
}

Operation<QString> readLatestRaceCode(const QString& prefix,
                                      const std::optional<QString>& participantId) {
    // The lambda captures by value, so the operation keeps its own copies after the caller's
    // arguments are gone.
    return Operation<QString>([prefix, participantId](const QSqlDatabase& db) {
        return greatestRaceCode(db, prefix, participantId);
    });
}

Operation<std::optional<ActiveSession>> findActiveSession() {
    return Operation<std::optional<ActiveSession>>(
        [](const QSqlDatabase& db) { return lookupActiveSession(db); });
}

Operation<std::optional<ActiveSession>> enrolGroup(const std::optional<QString>& replacing,
                                                   const SessionSetup& session,
                                                   const std::vector<Enrolment>& enrolments) {
    return Operation<std::optional<ActiveSession>>(
        [replacing, session, enrolments](const QSqlDatabase& db) {
            std::optional<ActiveSession> active;
            // active is set inside the transaction body and returned after it; with no enrolments
            // the session row is still written and read back.
            inTransaction(db, [&] {
                // The replaced race is stopped before the new session row is written.
                if (replacing) {
                    stopSession(db, *replacing);
                }
                writeSessionRow(db, session);
                for (const Enrolment& e : enrolments) {
                    insertRaceRecord(db, e);
                }
                active = lookupActiveSession(db);
            });
            return active;
        });
}

SingleRecordChoice singleRecord(int existingRecords, bool autoCode,
                                const std::function<std::optional<qint64>()>& findEarlier) {
    // With no records yet, or an automatic code, the result is New and findEarlier is never
    // called; for example, (0, false) gives New.
    if (existingRecords == 0 || autoCode) {
        return {SingleRecord::New, std::nullopt};
    }
    // A hand-typed code with an earlier record found gives RepeatEarlier with that record's id; if
    // none is found, it gives UnknownCode.
    if (const auto earlier = findEarlier()) {
        return {SingleRecord::RepeatEarlier, earlier};
    }
    return {SingleRecord::UnknownCode, std::nullopt};
}

Operation<SingleEnrolment> enrolSingle(const std::optional<QString>& replacing,
                                       const SessionSetup& session, const Enrolment& enrolment,
                                       bool autoCode) {
    // The init-capture copies the enrolment into the operation as e.
    return Operation<SingleEnrolment>([replacing, session, e = enrolment,
                                       autoCode](const QSqlDatabase& db) {
        SingleEnrolment done;
        inTransaction(db, [&] {
            if (replacing) {
                stopSession(db, *replacing);
            }
            // Records are counted after any stop and before this start writes anything, so "first
            // record" means none existed before this start.
            const int records = raceRecordCount(db);
            writeSessionRow(db, session);
            const SingleRecordChoice choice = singleRecord(
                records, autoCode, [&] { return findRaceRecord(db, e.raceCode, e.participantId); });
            switch (choice.kind) {
                case SingleRecord::New:
                    insertRaceRecord(db, e);
                    break;
                case SingleRecord::RepeatEarlier:
                    rewriteRaceRecord(db, *choice.earlier, e);
                    break;
                case SingleRecord::UnknownCode:
                    done.unknownManualCode = true;  // the session row stays written
                    break;
            }
            // The active session is read back even after an UnknownCode refusal, because the
            // session row was still written.
            done.active = lookupActiveSession(db);
        });
        return done;
    });
}

Operation<RaceContextRead> readRaceContext(const QString& participantId, const QString& raceCode,
                                           bool withCircuit) {
    return Operation<RaceContextRead>(
        [participantId, raceCode, withCircuit](const QSqlDatabase& db) {
            RaceContextRead read;
            read.participant = findParticipant(db, participantId);
            read.package = currentPackage(db);
            // Without withCircuit the circuit stays nullopt and no circuit query runs.
            if (withCircuit) {
                read.circuit = circuitOfRace(db, raceCode);
            }
            return read;
        });
}

Operation<PackageResult> selectPackage(const QString& packageCode, double negatives,
                                       double upperBound) {
    return Operation<PackageResult>([packageCode, negatives, upperBound](const QSqlDatabase& db) {
        return storeCurrentPackage(db, packageCode, negatives, upperBound);
    });
}

namespace {

std::optional<SessionRow> runningSessionRow(const QSqlDatabase& db) {
    const auto active = lookupActiveSession(db);
    // With no active session, no second query runs; otherwise the row is read by the active race
    // code.
    if (!active) {
        return std::nullopt;
    }
    return activeSessionRow(db, active->raceCode);
}

}  // namespace

Operation<std::optional<SessionRow>> readRunningSession() {
    return Operation<std::optional<SessionRow>>(
        [](const QSqlDatabase& db) { return runningSessionRow(db); });
}

Operation<ResultsBoard> readResultsBoard(const QString& prefix, bool withSession) {
    return Operation<ResultsBoard>([prefix, withSession](const QSqlDatabase& db) {
        ResultsBoard board;
        // The session is read before the rows; when withSession is false it stays nullopt.
        if (withSession) {
            board.session = runningSessionRow(db);
        }
        board.rows = listResults(db, prefix);
        return board;
    });
}

Operation<QList<AnswerRow>> readReportAnswers(const QString& name, const QString& raceCode) {
    return Operation<QList<AnswerRow>>(
        [name, raceCode](const QSqlDatabase& db) { return reportAnswers(db, name, raceCode); });
}

Operation<QStringList> readClassRaceCodes(const QString& prefix) {
    return Operation<QStringList>(
        [prefix](const QSqlDatabase& db) { return raceCodesOf(db, prefix); });
}

Operation<ClassRaceData> readClassRace(const QString& raceCode) {
    return Operation<ClassRaceData>(
        [raceCode](const QSqlDatabase& db) { return classRaceData(db, raceCode); });
}

Operation<Done> deleteRaceResult(const QString& raceCode, const QString& participantId) {
    return Operation<Done>([raceCode, participantId](const QSqlDatabase& db) {
        deleteRace(db, raceCode, participantId);
        // Done{} stands for an answer with no value, so the caller only looks at the outcome.
        return Done{};
    });
}

Operation<Done> deleteRaceHistory(const QString& prefix) {
    return Operation<Done>([prefix](const QSqlDatabase& db) {
        deleteHistory(db, prefix);
        return Done{};
    });
}

}  // namespace zun::store
