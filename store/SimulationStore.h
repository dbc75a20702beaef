#pragma once

#include <QSqlDatabase>
#include <QString>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "store/RaceStore.h"
#include "store/StandingsStore.h"

namespace zun::store {

// Writes a load simulation needs to set up a group race without the administration screen.

// Makes the race code the one current session of a throwaway database (screenshots):
// overwrites the first session row (adding one when the table is empty) with the code, active,
// the given limits and answer mode, the clock at 0 and no control code. Throws DbError.
void prepareSimulatedSession(const QSqlDatabase& db, const QString& raceCode, int lama,
                             int maxSalah, int maxBypass, const QString& modeJawab);

// A pupil of a sample race: the participant's id, name and car colour.
struct SamplePupil {
    QString id;
    QString nama;
    int warna = 0;
};

// Makes a throwaway database ready for a sample race (screenshots): the schema and the seed,
// the race code as its one current session (prepareSimulatedSession, no limit on passing)
// and each pupil enrolled on circuit "S01" with package "T-B-S". Throws DbError.
void prepareSampleRace(const QSqlDatabase& db, const QString& raceCode, int lama, int maxSalah,
                       const std::vector<SamplePupil>& pupils);

// What a load simulation races in.
struct SimulatedRacePlan {
    QString codePrefix;  // its race code is the next free number after this prefix
    QString circuit;     // a circuit of its own, made with track when missing
    std::vector<TrackPoint> track;
    int lama = 0;
    QString startClock;  // the session clock's text as the race starts
    int participants = 0;
    // The i-th pupil (from 0) of the race raceCode.
    std::function<SamplePupil(const QString& raceCode, int i)> pupil;
    // The password each pupil logs in with (setSimulatedLogin); none enrolled as logged in.
    std::function<QString(const QString& participantId)> password;
};
struct SimulatedRace {
    QString raceCode;
    std::optional<CurrentPackage> package;
    QString packageCode;       // the package's, else "T-B-S"
    bool ownAccounts = false;  // the pupils got own database accounts
};

// Sets a load simulation's race up on a database that may be in use: a session row of its own
// under the next free race code (addSimulatedSession, answering automatically, limits nobody
// reaches), its circuit, the session clock started, and every pupil enrolled on the current
// package; no other session row is touched. Throws DbError.
SimulatedRace prepareSimulatedRace(const QSqlDatabase& db, const SimulatedRacePlan& plan);

// Adds a session row of a load simulation's own, with the same values, on a database that may
// be in use: the rows of other sessions stay as they are (the active-session lookup still
// finds an earlier active session first). Throws DbError.
void addSimulatedSession(const QSqlDatabase& db, const QString& raceCode, int lama, int maxSalah,
                         int maxBypass, const QString& modeJawab);

// Adds the participant when the id is new, and a race record for the session (ijin 1,
// Status "Race", as after the participant's login). Throws DbError.
void enrolSimulatedParticipant(const QSqlDatabase& db, const QString& raceCode,
                               const QString& participantId, const QString& nama, int warna,
                               const QString& circuitCode, const QString& packageCode);

// Gives the simulated participant a password and puts the session's record back to "M", so
// that the participant logs in and claims the record as a pupil's machine does. The password
// is kept in the server's form with a single round, so that hundreds of logins cost little
// of the server (a real participant's password has many). Where this account may, the
// participant gets an own database account with it too (true), which its machine then
// connects as. Throws DbError.
bool setSimulatedLogin(const QSqlDatabase& db, const QString& raceCode,
                       const QString& participantId, const QString& password);

// Creates the circuit with the given points when it does not exist. Throws DbError.
void ensureCircuit(const QSqlDatabase& db, const QString& circuitCode,
                   const std::vector<TrackPoint>& points);

// Answer records of a session: rows, and the distinct answers among them (a row stored twice
// would make rows exceed distinctUids).
struct StoredAnswers {
    int rows = 0;
    int distinctUids = 0;
    int countedInRecords = 0;  // the sum of totalsoal over the session's race records
};
StoredAnswers storedAnswers(const QSqlDatabase& db, const QString& raceCode);

// Takes the simulation's session row away again, so it never becomes the one a real program
// finds; its race and answer records stay for inspection. Throws DbError.
void endSimulatedSession(const QSqlDatabase& db, const QString& raceCode);

// The server's own counters of what its clients sent (SHOW GLOBAL STATUS).
struct ServerCounters {
    uint64_t questions = 0;  // statements, prepared executes included
    uint64_t stmtPrepares = 0;
    uint64_t stmtResets = 0;
    uint64_t stmtCloses = 0;
    uint64_t commands() const { return questions + stmtPrepares + stmtResets + stmtCloses; }
};
ServerCounters serverCounters(const QSqlDatabase& db);

// Participants of the open database that no simulation registered (class other than
// "Simulasi"): a school's real pupils.
int realParticipants(const QSqlDatabase& db);

// The highest race code number in use with the given prefix ("G-"), 0 when none.
int highestRaceNumber(const QSqlDatabase& db, const QString& prefix);

}  // namespace zun::store
