#pragma once

#include <QString>
#include <QtGlobal>
#include <cstdint>
#include <optional>
#include <vector>

#include "race/RaceSnapshot.h"
#include "race/RaceState.h"
#include "race/StandingsLine.h"
#include "store/RaceStore.h"
#include "store/SessionStore.h"

namespace zun::race {

// The race screen's rules that need no database: plain functions from what a round read (the
// snapshot, the answer sums) and where the participant's race stands to what changes.

// Key codes the answer box reacts to.
inline constexpr int kKeyEnter = 13;
inline constexpr int kKeyDown = 40;

// The session parameters the race screen keeps, as the session row gives them.
struct SessionParameters {
    QString countdownFlag;         // hit_mundur
    int32_t remainingSeconds = 0;  // sisawkt
    int64_t totalSeconds = 0;      // lama x 60: wide, as a long race's seconds are many
    QString startTime;             // wkt_mulai
    int32_t elapsedSeconds = 0;    // wkt
    int duration = 0;              // lama, minutes
    QString answerMode;            // mode_jawab, "O" = automatic
    int16_t skipLimit = 0;         // max_bypass
    int16_t wrongLimit = 0;        // max_salah
    bool paused = false;           // the stored clock held still when the row was read
};

SessionParameters sessionParameters(const store::SessionRow& row);

// The race's length in seconds: wide, as a long race's seconds are many.
int64_t raceLengthSeconds(int minutes);

// The session's elapsed seconds now: as read at readAtMs, moved on by this machine's clock
// since (during an outage the session row cannot be read, but the time of an answer still
// counts). A paused (or stopped) clock stays where it was read.
int32_t elapsedAt(const SessionParameters& session, qint64 readAtMs, qint64 nowMs);

// What bounds the answers that count: the finish, the wrong-answer limit and the race's
// length (the database takes a length up to INT's range; a longer race is bounded there).
store::RaceBounds raceBounds(int finishScore, const SessionParameters& session);

// The participant's counts as the answer sums give them.
struct Counts {
    int16_t scoreSum = 0;
    int16_t skipped = 0;
    double correct = 0;  // half the score sum: a right answer scores 2
    double wrong = 0;
    int answered = 0;  // every answer row, skips included
};
Counts countsOf(const store::AnswerSums& sums);

// Right answers per elapsed second, to two places; the first second and a race with no
// right answer yet give a speed just above nothing.
float speedOf(double correct, int32_t elapsedSeconds);

// The wrong-answer limit: one warning on the last wrong answer allowed, then out.
enum class WrongLimit { None, Warn, Out };
WrongLimit wrongLimit(int wrongCount, int limit, bool warned);
QString wrongWarningText(int wrongCount);
QString wrongOutText(int limit);

// The time-up rule: once the remaining seconds reach 0 the race ends. A race that had not
// ended otherwise ends with "Game Over"; a finished or out race keeps the ending it has.
enum class TimeUp { No, GameOver, KeepsItsEnding };
TimeUp timeUp(int32_t remainingSeconds, int scoreSum, int finishScore, RacePhase phase);

// Whether the participant's score has reached the circuit's finish.
bool reachedFinish(int scoreSum, int finishScore);

// What the race screen does about the session's control code.
enum class ControlAction { None, Pause, Resume, Stop };

// The race-control rule: "S" or "W", or the participant's own record ended by the
// administrator (recordEnded), stop a race that has not ended; "P" pauses a running race;
// any other code resumes a paused one. A race that ended or was never loaded does nothing.
ControlAction controlAction(const QString& kendali, RacePhase phase, bool recordEnded);
// The same rule on a snapshot: a race the administrator ended while its session row went on
// to a new session (or was never seen stopped here) shows in the own record's Status "S",
// which counts only while this screen has not ended the race itself (endedHere).
ControlAction controlAction(const RaceSnapshot& snapshot, RacePhase phase, bool endedHere);

// The current package as the snapshot gives it; a snapshot without one says "Tidak Ada Data"
// once (noPackageShown: said already since the last package).
struct PackageChange {
    std::optional<store::CurrentPackage> package;
    bool sayNoPackage = false;
};
PackageChange packageChange(const RaceSnapshot& snapshot, bool noPackageShown);

// The position text beside "Posisi saat ini": the own line's rank of the list's lines,
// "2 dari 5 peserta"; none when the list holds no own line.
std::optional<QString> positionText(const std::vector<StandingsLine>& standings);

}  // namespace zun::race
