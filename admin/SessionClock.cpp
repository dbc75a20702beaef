#include "admin/SessionClock.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <limits>

#include "config/Long2Time.h"
#include "core/SessionTime.h"
#include "store/SessionOperations.h"

namespace zun::admin {
namespace {

int32_t clamped(qint64 v) {
    return static_cast<int32_t>(std::clamp<qint64>(v, INT32_MIN, INT32_MAX));
}

bool stopped(const QString& kendali) {
    return kendali == QStringLiteral("S") || kendali == QStringLiteral("W");
}

}  // namespace

int32_t countOf(qint64 elapsedUs) {
    return wholeSeconds(elapsedUs);
}

ClockStep clockStep(int32_t previous, std::optional<qint64> elapsedUs, int minutes) {
    ClockStep step;
    step.counter = elapsedUs ? countOf(*elapsedUs) : clamped(static_cast<qint64>(previous) + 1);
    // 64-bit arithmetic: long sessions do not overflow.
    const qint64 total = static_cast<qint64>(minutes) * 60;
    // A tick late past the end (after an outage) finds no time left, never less.
    step.sisawkt = clamped(std::max<qint64>(0, total - step.counter));
    // A tick that came late may pass 0 without landing on it: the start is still recorded.
    step.writeStart = step.counter == 0 || (previous < 0 && step.counter > 0);
    step.writeCurrent = step.counter > 0;
    step.stop = step.counter > 0 && total - step.counter <= 0;
    return step;
}

int32_t storedCount(const store::SessionClockRow& row) {
    return row.elapsedUs ? countOf(*row.elapsedUs) : row.wkt;
}

bool sessionRunning(const store::SessionClockRow& row) {
    // A row without a start on the server's time was never started by a clock that can be
    // continued (set up only, or left by an older program): nothing runs there.
    if (stopped(row.kendali) || !row.elapsedUs) {
        return false;
    }
    const qint64 counter = countOf(*row.elapsedUs);
    return counter <= 0 || static_cast<qint64>(row.lama) * 60 - counter > 0;
}

void SessionClock::start(int32_t counter) {
    app_.elapsedSeconds = counter;
    running_ = true;
    if (counting_) {
        return;
    }
    // When it fails, the first tick without a stored start stores it.
    db_.ask<int>(QStringLiteral("start"), store::startRaceClock(app_.activeSessionId, counter),
                 [](const store::Answer<int>&) {});
}

void SessionClock::resume(int32_t counter) {
    app_.elapsedSeconds = counter;
    running_ = true;
}

void SessionClock::tick() {
    if (!running_) {
        return;
    }
    db_.gateway().deliver();
    if (app_.elapsedSeconds == std::numeric_limits<int32_t>::max()) {
        running_ = false;  // sixty-eight years: nothing left to count
        return;
    }
    const int32_t previous = app_.elapsedSeconds;
    db_.ask<std::optional<store::SessionClockRow>>(
        QStringLiteral("read"), store::readRaceClock(app_.activeSessionId),
        [this, previous](const store::Answer<std::optional<store::SessionClockRow>>& a) {
            connectionLost_ = a.outcome.connectionLost();
            apply(a.outcome.done() ? a.value : std::nullopt, previous);
        });
}

void SessionClock::apply(const std::optional<store::SessionClockRow>& row, int32_t previous) {
    if (!running_) {
        return;
    }
    const std::optional<qint64> elapsedUs = row && !counting_ ? row->elapsedUs : std::nullopt;
    const ClockStep step = clockStep(previous, elapsedUs, row ? row->lama : minutes_);
    app_.elapsedSeconds = step.counter;
    const QString timeText = config::Long2Time(std::abs(step.counter));
    title_ = timeText;
    if (!row) {
        return;  // the next tick tries again
    }
    minutes_ = row->lama;
    frameCaption_ = QString::number(step.counter) + QLatin1Char('/') + timeText;
    const QString now = clockText(clock_.timeOfDay());
    store::ClockTick tick;
    tick.counter = step.counter;
    tick.sisawkt = step.sisawkt;
    tick.start = step.writeStart ? std::optional<QString>(now) : std::nullopt;
    tick.current = step.writeCurrent ? std::optional<QString>(now) : std::nullopt;
    // A row started by a clock that counted on its own: from now on it counts from a start
    // on the server's time.
    tick.startOnServer = !row->elapsedUs && !counting_;
    db_.ask<int>(QStringLiteral("write"), store::writeClockTick(app_.activeSessionId, tick),
                 [this, stop = step.stop](const store::Answer<int>& a) {
                     // Not written: the next tick tries again.
                     connectionLost_ = a.outcome.connectionLost();
                     if (a.outcome.done() && stop) {
                         running_ = false;
                     }
                 });
}

}  // namespace zun::admin
