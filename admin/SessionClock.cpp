#include "admin/SessionClock.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <limits>

#include "config/Long2Time.h"
#include "store/SessionStore.h"
#include "store/Sql.h"

namespace zun::admin {

void SessionClock::start(int32_t counter) {
    app_.elapsedSeconds = counter;
    running_ = true;
}

void SessionClock::tick(const QSqlDatabase& db) {
    if (!running_) {
        return;
    }
    if (app_.elapsedSeconds == std::numeric_limits<int32_t>::max()) {
        running_ = false;  // sixty-eight years: nothing left to count
        return;
    }
    const int32_t counter = ++app_.elapsedSeconds;
    const QString timeText = Long2Time(std::abs(counter));
    title_ = timeText;
    connectionLost_ = false;
    try {
        const std::vector<store::SessionRow> rows = store::sessionRowsOf(db, app_.activeSessionId);
        if (rows.empty()) {
            return;
        }
        minutes_ = rows.front().lama;
        frameCaption_ = QString::number(counter) + QLatin1Char('/') + timeText;
        // 64-bit arithmetic: long sessions do not overflow.
        const qint64 total = static_cast<qint64>(minutes_) * 60;
        const qint64 remaining = std::clamp<qint64>(total - counter, INT32_MIN, INT32_MAX);
        const QString now = clockText(clock_.timeOfDay());
        // One statement per tick, so a reader never sees the new wkt with the old sisawkt.
        if (counter < 0) {
            store::writeSessionClock(db, app_.activeSessionId, counter,
                                     static_cast<int32_t>(remaining), std::nullopt, std::nullopt);
        } else if (counter == 0) {
            store::writeSessionClock(db, app_.activeSessionId, counter,
                                     static_cast<int32_t>(std::min<qint64>(total, INT32_MAX)), now,
                                     std::nullopt);
        } else {
            store::writeSessionClock(db, app_.activeSessionId, counter,
                                     static_cast<int32_t>(remaining), std::nullopt, now);
            if (remaining <= 0) {
                running_ = false;
            }
        }
    } catch (const store::DbError& e) {
        // The next tick tries again.
        connectionLost_ = e.connectionLost();
    }
}

}  // namespace zun::admin
