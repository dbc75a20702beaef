#pragma once

#include <QDateTime>
#include <QString>
#include <optional>
#include <vector>

#include "core/ColourCode.h"
#include "race/ClassRanking.h"
#include "race/RaceState.h"

namespace zun::race {

// The timers of the class view: the standings and the cars ten times a second, the session
// row (state, remaining time) and the active-session lookup twice a second.
inline constexpr int kClassStandingsIntervalMs = 100;
inline constexpr int kClassSessionIntervalMs = 500;
// The standings show a page at a time when they do not fit; pages turn every this many
// session ticks (five seconds).
inline constexpr int kClassPageEveryTicks = 10;

// One pupil of the session, in ranking order.
struct ClassLine {
    int rank = 0;
    int carNumber = 0;  // the pupil's place in the enrolment order, 1 upwards
    QString label;      // on the car: number and initials
    QString participantId;
    QString nama;
    QString kelas;
    Rgb colour;
    int skor = 0;
    double benar = 0;      // right
    double salah = 0;      // wrong
    double kecepatan = 0;  // questions per second
    bool finished = false;
    bool out = false;
    std::optional<CircuitPoint> at;  // where the car stands; none off the circuit
};

// Everything the class view shows. The widget renders it and never writes it.
struct ClassViewState {
    QString raceCode;     // the session watched
    QString circuitCode;  // of its race records
    PhaseJudgement judgement;
    int32_t remainingSeconds = 0;  // sisawkt
    int32_t elapsedSeconds = 0;    // wkt: minus the seconds left to the start while counting down
    QString remainingText;         // remaining time as hh:mm:ss
    std::vector<CircuitPoint> track;
    std::vector<ClassLine> lines;  // ranked: finishers in finish order first
    // The podium and the final ranking are shown: the race is over. Once the end has been
    // watched, it stays until the view is closed.
    bool podium = false;
    // The database does not answer; lastHeard is the local time of the last good read.
    bool connectionDown = false;
    std::optional<QDateTime> lastHeard;
    int pageTick = 0;  // session ticks so far; turns the standings' pages
};

}  // namespace zun::race
