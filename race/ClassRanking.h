#pragma once

// The rules of the class view as plain functions: the ranking of a session, its state, and
// the short label of a car.

#include <QDateTime>
#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

namespace zun::race {

// One pupil's record as the ranking needs it.
struct RankingEntry {
    int64_t recordId = 0;  // stored order: the tie-break of last resort
    int skor = 0;
    int sisaWkt = 0;
    bool finished = false;
    // The server's moment of the finish, when the record carries one.
    std::optional<QDateTime> finishAt;
};

// The order of the entries, as indices into them. Finishers come first, in finish order:
// by their finish moments where both have one, a finisher with a moment before one without,
// and otherwise by the remaining seconds each kept (the earlier finisher stopped its clock
// with more time left). Everybody else follows as the standings rank them: higher skor,
// then higher sisa_wkt. Stored order breaks the remaining ties.
std::vector<size_t> finalRanking(const std::vector<RankingEntry>& entries);

// Whether a record's keterangan says the pupil reached the finish, or left the race on the
// wrong-answer limit (compared as the database compares text).
bool saysFinished(const QString& keterangan);
bool saysOut(const QString& keterangan);

// Where a session stands, as the class view shows it.
enum class ClassPhase {
    NoSession,  // no session row carries the race code
    Countdown,  // the clock has not reached the start
    Racing,
    Paused,   // control code "P"
    Stopped,  // control code "S" or "W": the race is over
    Ended     // time up, or every pupil finished or out
};

// Why an ended session ended.
enum class EndReason { None, TimeUp, Stopped, EveryoneDone };

struct PhaseInput {
    bool hasSession = false;
    int32_t wkt = 0;      // elapsed seconds, negative during the countdown
    int32_t sisawkt = 0;  // remaining seconds
    QString wktMulai;     // written at the start
    QString kendali;      // control code of the first session row
    int pupils = 0;       // records allowed to race
    int pupilsDone = 0;   // of them, finished or out
};

struct PhaseJudgement {
    ClassPhase phase = ClassPhase::NoSession;
    EndReason reason = EndReason::None;
    bool over() const { return phase == ClassPhase::Stopped || phase == ClassPhase::Ended; }
};

// The session's state. A stop outranks everything; then the end (every pupil done, or the
// time up once the clock has started); then a pause; then the countdown.
PhaseJudgement judgePhase(const PhaseInput& in);

// A car's label: the pupil's number and the initials of the name ("7 AR" for "Ani Rahma",
// "7 BU" for "Budi"); the number alone for an empty name.
QString carLabel(int number, const QString& nama);

}  // namespace zun::race
