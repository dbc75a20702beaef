/*
 * Wraps the session store's control and clock calls as deferred Operations; each lambda captures
 * its arguments by value and later runs against the database it is handed. The pause, resume, stop
 * and control-letter operations share control(), which settles the race code (the given one, else
 * the active session's) and applies its write in one transaction. Clock reads and starts pass
 * straight through, and a tick is a single write unless it must also store a start on the server's
 * time.
 */
#include "store/SessionOperations.h"

#include <functional>

#include "store/AdminStore.h"

namespace zun::store {
namespace {

using Write = std::function<void(const QSqlDatabase&, const QString& raceCode)>;

// known is copied into the lambda and write is moved in, because the Operation runs after this
// call returns; done.looked is filled only when known is empty.
Operation<SessionControl> control(const QString& known, Write write) {
    return Operation<SessionControl>([known, write = std::move(write)](const QSqlDatabase& db) {
        SessionControl done;
        inTransaction(db, [&] {
            done.raceCode = known;
            if (done.raceCode.isEmpty()) {
                done.looked = lookupActiveSession(db);
                // With no active row, looked stays nullopt and raceCode becomes empty, so the next
                // check skips the write and the caller gets an empty control back.
                done.raceCode = done.looked ? done.looked->raceCode : QString();
            }
            if (!done.raceCode.isEmpty()) {
                write(db, done.raceCode);
            }
        });
        return done;
    });
}

}  // namespace

Operation<SessionControl> sendControlLetter(const QString& known, const QString& letter) {
    return control(known, [letter](const QSqlDatabase& db, const QString& raceCode) {
        writeKendali(db, raceCode, letter);
    });
}

Operation<SessionControl> pauseRace(const QString& known) {
    return control(
        known, [](const QSqlDatabase& db, const QString& raceCode) { pauseSession(db, raceCode); });
}

Operation<SessionControl> resumeRace(const QString& known) {
    return control(known, [](const QSqlDatabase& db, const QString& raceCode) {
        resumeSession(db, raceCode);
    });
}

Operation<SessionControl> stopRace(const QString& known) {
    return control(
        known, [](const QSqlDatabase& db, const QString& raceCode) { stopSession(db, raceCode); });
}

Operation<StoredClock> readActiveClock() {
    return Operation<StoredClock>([](const QSqlDatabase& db) {
        StoredClock stored;
        stored.active = lookupActiveSession(db);
        if (stored.active) {
            stored.row = readSessionClock(db, stored.active->raceCode);
        }
        return stored;
    });
}

Operation<int> startRaceClock(const QString& raceCode, int32_t counter) {
    return Operation<int>([raceCode, counter](const QSqlDatabase& db) {
        return startSessionClock(db, raceCode, counter);
    });
}

Operation<std::optional<SessionClockRow>> readRaceClock(const QString& raceCode) {
    return Operation<std::optional<SessionClockRow>>(
        [raceCode](const QSqlDatabase& db) { return readSessionClock(db, raceCode); });
}

Operation<int> writeClockTick(const QString& raceCode, const ClockTick& tick) {
    return Operation<int>([raceCode, tick](const QSqlDatabase& db) {
        const auto write = [&] {
            return writeSessionClock(db, raceCode, tick.counter, tick.sisawkt, tick.start,
                                     tick.current);
        };
        // A plain tick is one UPDATE, so it needs no transaction of its own.
        if (!tick.startOnServer) {
            return write();
        }
        int written = 0;
        // The start and the tick commit together; written reports only the rows changed by the
        // tick's write, not by the start.
        inTransaction(db, [&] {
            startSessionClock(db, raceCode, tick.counter);
            written = write();
        });
        return written;
    });
}

}  // namespace zun::store
