#include "admin/SessionClock.h"

#include <cstdlib>
#include <limits>

#include "config/Long2Time.h"
#include "store/ClockStore.h"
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
    try {
        const auto session = store::clockSession(db, app_.activeSessionId);
        if (!session) {
            return;
        }
        minutes_ = session->minutes;
        store::writeElapsed(db, session->id, counter);
        frameCaption_ = QString::number(counter) + QLatin1Char('/') + timeText;
        // 64-bit arithmetic: long sessions do not overflow.
        const qint64 total = static_cast<qint64>(minutes_) * 60;
        const qint64 remaining = total - counter;
        if (counter < 0) {
            store::writeRemaining(db, session->id, remaining);
        } else if (counter == 0) {
            store::writeStart(db, session->id, clockText(clock_.timeOfDay()), total);
        } else {
            const qint64 readBack =
                store::writeRunning(db, session->id, clockText(clock_.timeOfDay()), remaining);
            if (readBack <= 0) {
                running_ = false;
            }
        }
    } catch (const store::DbError&) {
        // The next tick tries again.
    }
}

}  // namespace zun::admin
