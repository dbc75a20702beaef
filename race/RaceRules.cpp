/*
 * Turns a session row, answer sums, a snapshot and the race phase into the values and decisions
 * the race screen acts on, with every function standing alone, without state or database access.
 * elapsedAt moves the read elapsed seconds on by the local clock. The counts, speed, wrong-limit,
 * time-up and control rules then work on such results. The text builders produce the
 * participant-facing messages.
 */
#include "race/RaceRules.h"

#include <algorithm>
#include <limits>

#include "questions/NumberText.h"

namespace zun::race {

SessionParameters sessionParameters(const store::SessionRow& row) {
    SessionParameters p;
    p.countdownFlag = row.hitMundur;
    p.remainingSeconds = row.sisawkt;
    p.totalSeconds = raceLengthSeconds(row.lama);
    p.startTime = row.wktMulai;
    p.elapsedSeconds = row.wkt;
    p.duration = row.lama;
    p.answerMode = row.modeJawab;
    p.skipLimit = static_cast<int16_t>(row.maxBypass);
    p.wrongLimit = static_cast<int16_t>(row.maxSalah);
    // Paused only when the row carries a clock whose pausedAtUs converts to true.
    p.paused = row.clock && row.clock->pausedAtUs;
    return p;
}

int64_t raceLengthSeconds(int minutes) {
    return int64_t{minutes} * 60;
}

int32_t elapsedAt(const SessionParameters& session, qint64 readAtMs, qint64 nowMs) {
    // A read time later than now counts as zero, and milliseconds are truncated to whole seconds:
    // elapsed 100 read 2500 ms ago gives 102.
    const qint64 since = session.paused ? 0 : std::max<qint64>(0, nowMs - readAtMs);
    return session.elapsedSeconds + static_cast<int32_t>(since / 1000);
}

store::RaceBounds raceBounds(int finishScore, const SessionParameters& session) {
    // Clamps the 64-bit length to the int32 range before narrowing to int.
    const auto total = static_cast<int>(
        std::min<int64_t>(session.totalSeconds, std::numeric_limits<int32_t>::max()));
    return store::RaceBounds{finishScore, session.wrongLimit, total};
}

Counts countsOf(const store::AnswerSums& sums) {
    Counts c;
    c.scoreSum = static_cast<int16_t>(sums.nilai);
    c.skipped = static_cast<int16_t>(sums.bypass);
    // Example: nilai 6, bypass 1 and rows 5 give correct 3, skipped 1 and wrong 1.
    c.correct = c.scoreSum / 2.0;
    c.wrong = sums.rows - (c.correct + c.skipped);
    c.answered = sums.rows;
    return c;
}

float speedOf(double correct, int32_t elapsedSeconds) {
    // Replacing zero correct and zero seconds keeps the division defined and the result above 0; 3
    // correct over 150 s gives 0.02.
    const double right = correct == 0 ? 0.00001 : correct;
    const int32_t seconds = elapsedSeconds == 0 ? 1 : elapsedSeconds;
    return static_cast<float>(questions::roundHalfEven(right / seconds, 2));
}

WrongLimit wrongLimit(int wrongCount, int limit, bool warned) {
    // Warns once, on the count one below the limit. With limit 3, 2 wrong warns and 3 or more
    // gives Out. Once warned, 2 gives None.
    if (!warned && wrongCount == limit - 1) {
        return WrongLimit::Warn;
    }
    return wrongCount >= limit ? WrongLimit::Out : WrongLimit::None;
}

QString wrongWarningText(int wrongCount) {
    return QStringLiteral("Salah Anda Sudah") + QString::number(wrongCount) +
           QStringLiteral(" bila salah lagi maka Anda Keluar dari lomba");
}

QString wrongOutText(int limit) {
    return QStringLiteral("Jumlah Jawaban yg salah melebihi batas kesalahan Maksimum (") +
           QString::number(limit) + QStringLiteral(")");
}

TimeUp timeUp(int32_t remainingSeconds, int scoreSum, int finishScore, RacePhase phase) {
    if (remainingSeconds > 0) {
        return TimeUp::No;
    }
    // A finish score of 0 or less means no finish counts, so such a race gets GameOver unless it
    // is Out.
    const bool finished = finishScore > 0 && scoreSum >= finishScore;
    return !finished && phase != RacePhase::Out ? TimeUp::GameOver : TimeUp::KeepsItsEnding;
}

bool reachedFinish(int scoreSum, int finishScore) {
    return scoreSum >= finishScore;
}

ControlAction controlAction(const QString& kendali, RacePhase phase, bool recordEnded) {
    // Checked first, so a stop code seen after the race ended changes nothing.
    const bool ended = phase == RacePhase::Stopped || phase == RacePhase::Finished ||
                       phase == RacePhase::Closed || phase == RacePhase::NotLoaded;
    if (ended) {
        return ControlAction::None;
    }
    if (kendali == QStringLiteral("S") || kendali == QStringLiteral("W") || recordEnded) {
        return ControlAction::Stop;
    }
    if (kendali == QStringLiteral("P")) {
        return phase == RacePhase::Running ? ControlAction::Pause : ControlAction::None;
    }
    // Any other code, "R" included, ends a pause.
    return phase == RacePhase::Paused ? ControlAction::Resume : ControlAction::None;
}

ControlAction controlAction(const RaceSnapshot& snapshot, RacePhase phase, bool endedHere) {
    const QString code = snapshot.controlCode();
    const bool endedByAdmin = !endedHere && code != QStringLiteral("S") &&
                              code != QStringLiteral("W") && snapshot.record &&
                              snapshot.record->status == QStringLiteral("S");
    return controlAction(code, phase, endedByAdmin);
}

PackageChange packageChange(const RaceSnapshot& snapshot, bool noPackageShown) {
    if (!snapshot.package) {
        return {std::nullopt, !noPackageShown};
    }
    return {snapshot.package, false};
}

std::optional<QString> positionText(const std::vector<StandingsLine>& standings) {
    std::optional<QString> text;
    for (const StandingsLine& line : standings) {
        // If several lines are marked own, the last one's rank is kept; the total counts every
        // line.
        if (line.own) {
            text = QString::number(line.rank) + QStringLiteral(" dari ") +
                   QString::number(standings.size()) + QStringLiteral(" peserta");
        }
    }
    return text;
}

}  // namespace zun::race
