/*
 * Plain rules of the class view: matching a record's keterangan, ordering the final ranking,
 * judging the session phase and labelling a car. finalRanking sorts indices with one stable
 * comparator instead of moving entries, so callers map positions back to their own records.
 * judgePhase tests its conditions in a fixed order, so a stop wins over an end, an end over a
 * pause, and a pause over the countdown.
 */
#include "race/ClassRanking.h"

#include <QStringList>
#include <algorithm>
#include <numeric>

namespace zun::race {
namespace {

// Only trailing spaces are dropped, not leading ones, before lowercasing: "Finish  " matches
// "finish" but " finish" does not.
QString normalised(const QString& text) {
    QString t = text;
    while (t.endsWith(QLatin1Char(' '))) {
        t.chop(1);
    }
    return t.toLower();
}

}  // namespace

bool saysFinished(const QString& keterangan) {
    return normalised(keterangan) == QStringLiteral("finish");
}

bool saysOut(const QString& keterangan) {
    return normalised(keterangan) == QStringLiteral("out");
}

std::vector<size_t> finalRanking(const std::vector<RankingEntry>& entries) {
    std::vector<size_t> order(entries.size());
    std::iota(order.begin(), order.end(), size_t{0});
    // Finished before unfinished. Among finishers, one with a moment comes before one without,
    // then the earlier moment wins. Among others, the higher skor wins. Both groups then fall back
    // to more sisaWkt, then the lower recordId; finishers with equal moments also reach sisaWkt.
    std::stable_sort(order.begin(), order.end(), [&](size_t ia, size_t ib) {
        const RankingEntry& a = entries[ia];
        const RankingEntry& b = entries[ib];
        if (a.finished != b.finished) {
            return a.finished;
        }
        if (a.finished) {
            if (a.finishAt.has_value() != b.finishAt.has_value()) {
                return a.finishAt.has_value();
            }
            if (a.finishAt && *a.finishAt != *b.finishAt) {
                return *a.finishAt < *b.finishAt;
            }
        } else if (a.skor != b.skor) {
            return a.skor > b.skor;
        }
        if (a.sisaWkt != b.sisaWkt) {
            return a.sisaWkt > b.sisaWkt;
        }
        return a.recordId < b.recordId;
    });
    return order;
}

PhaseJudgement judgePhase(const PhaseInput& in) {
    if (!in.hasSession) {
        return {ClassPhase::NoSession, EndReason::None};
    }
    // The control code is compared trimmed and uppercased, so " s" also counts as a stop.
    const QString code = in.kendali.trimmed().toUpper();
    if (code == QStringLiteral("S") || code == QStringLiteral("W")) {
        return {ClassPhase::Stopped, EndReason::Stopped};
    }
    // The pupils > 0 test keeps a session with no pupils from ending at once, since 0 >= 0 would
    // hold.
    if (in.pupils > 0 && in.pupilsDone >= in.pupils) {
        return {ClassPhase::Ended, EndReason::EveryoneDone};
    }
    // Started means wkt is positive, or exactly zero with a start time written; wkt 0 with an
    // empty wktMulai still counts as the countdown.
    const bool started = in.wkt > 0 || (in.wkt == 0 && !in.wktMulai.trimmed().isEmpty());
    if (started && in.sisawkt <= 0) {
        return {ClassPhase::Ended, EndReason::TimeUp};
    }
    if (code == QStringLiteral("P")) {
        return {ClassPhase::Paused, EndReason::None};
    }
    if (!started) {
        return {ClassPhase::Countdown, EndReason::None};
    }
    return {ClassPhase::Racing, EndReason::None};
}

QString carLabel(int number, const QString& nama) {
    // simplified() and SkipEmptyParts collapse runs of whitespace, so " Ani  Rahma " gives two
    // words. One word yields its first two letters, and several words yield the first letters of
    // the first two.
    const QStringList words = nama.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    QString initials;
    if (words.size() == 1) {
        initials = words.front().left(2);
    } else if (words.size() > 1) {
        initials = QString(words.at(0).front()) + words.at(1).front();
    }
    const QString n = QString::number(number);
    return initials.isEmpty() ? n : n + QLatin1Char(' ') + initials.toUpper();
}

}  // namespace zun::race
