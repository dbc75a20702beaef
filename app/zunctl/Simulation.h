#pragma once

#include <QString>
#include <cstdint>
#include <map>
#include <vector>

namespace zun::ctl {

// What a load simulation runs.
struct SimulationOptions {
    int participants = 10;
    int seconds = 60;
    int answerEveryMs = 3000;  // interval of automatic answering
    int threads = 1;           // worker threads the screens are spread over
    bool realTime = true;      // ticks run at their real moments; false: as fast as possible
    uint64_t seed = 1;
    // The screens log in through the pupils' account and race through its functions, as on a
    // pupil's machine; false: over the teacher's account.
    bool pupilsAccount = true;
    QString home;  // folder of config.ini naming the server
    // The server's process on this machine (0: none): its CPU over the race is reported.
    int serverPid = 0;
};

// Percentiles of a set of samples.
struct Percentiles {
    size_t count = 0;
    double p50 = 0;
    double p99 = 0;
    double max = 0;
};
Percentiles percentiles(std::vector<double> samples);

// What a load simulation measured.
struct SimulationReport {
    QString raceCode;
    int participants = 0;
    int threads = 1;
    // A real-time run opens the screens over its first openingSeconds (pupils do not open
    // them at one instant), and every figure but openingLateMs is taken from then to the end.
    double openingSeconds = 0;
    double simulatedSeconds = 0;  // measured
    double wallSeconds = 0;
    double cpuSeconds = 0;         // of this process (the simulated machines and the clock)
    double serverCpuSeconds = -1;  // of SimulationOptions::serverPid over the race; -1: unknown
    Percentiles lateMs;            // how late ticks ran behind their moment (real-time runs)
    Percentiles openingLateMs;     // the same while the screens opened
    int answersWritten = 0;        // answers the race screens stored
    int answersWaiting = 0;        // answers still kept by a race screen at the end
    int answerRows = 0;            // answer rows of the session in the database
    int distinctAnswers = 0;       // distinct answers among them
    int answersCounted = 0;        // the sum of totalsoal over the session's race records
    int standingsTicks = 0;
    int messagesShown = 0;
    uint64_t statements = 0;  // sent during the race
    // The server's own counters over the race: statements (Questions) and every command it
    // handled (statements plus prepares, resets and closes of prepared statements).
    uint64_t serverQuestions = 0;
    uint64_t serverCommands = 0;
    uint64_t serverStatementResets = 0;
    std::map<QString, Percentiles> tickUs;  // tick duration per timer, microseconds
    Percentiles answerToStandingsMs;
};

// Enrols the participants in a group session of its own, runs the session clock and one race
// screen per participant with automatic answering, spread over options.threads threads,
// against the server named in the home's config.ini; ends that session afterwards and touches
// no other. Throws store::DbError when the server cannot be reached.
SimulationReport runSimulation(const SimulationOptions& options);

}  // namespace zun::ctl
