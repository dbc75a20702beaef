/*
 * Polls the waiting session's counter through the database client and turns the answers into a
 * route. Each tick first delivers the answers that have arrived, whose callbacks may set route_,
 * then asks again, and hands out and clears route_ in the same call. Once ticking has stopped and
 * no route waits, a tick does nothing, not even deliver.
 */
#include "entry/WaitingRoom.h"

#include <cstdlib>

#include "config/Long2Time.h"
#include "store/EntryOperations.h"

namespace zun::entry {

WaitingRoom::WaitingRoom(WaitingRoomDeps deps)
    : db_(deps.gateway), messages_(deps.messages), app_(deps.app), clock_(deps.clock) {}

Route WaitingRoom::tickPoll() {
    if (route_ == Route::None && !state_.ticking) {
        return Route::None;
    }
    db_.gateway().deliver();
    if (route_ == Route::None && state_.ticking) {
        db_.ask<std::optional<store::SessionRow>>(
            QStringLiteral("session"), store::readWaitingSession(app_.activeSessionId),
            [this](const store::Answer<std::optional<store::SessionRow>>& a) {
                // This also drops an answer that arrives after the start or the leave has already
                // stopped the tick.
                if (!a.outcome.done() || !state_.ticking) {
                    return;  // the next tick reads again
                }
                // A missing session row becomes an empty counter, which apply treats as the
                // session having gone.
                apply(a.value ? std::optional<int32_t>(a.value->wkt) : std::nullopt);
            });
        // The waiting pupil's record is signed as alive too, so that it is not released
        // while this screen waits.
        if (presenceTicks_++ % 4 == 0) {
            // presenceTicks_ counts from 0, so the record is signed on ticks 0, 4, 8 and so on.
            db_.ask<store::Presence>(
                QStringLiteral("presence"),
                store::signWaitingPresence(app_.race.chosenSessionId, app_.race.participantId,
                                           app_.race.screenUid),
                [](const store::Answer<store::Presence>&) {});
        }
    }
    const Route route = route_;
    route_ = Route::None;
    return route;
}

void WaitingRoom::apply(const std::optional<int32_t>& wkt) {
    if (!wkt) {
        state_.ticking = false;
        state_.sessionGone = true;
        messages_.show(QStringLiteral("Race %1 tidak aktif lagi: admin telah menghentikan "
                                      "atau mengganti sesi race.\nSilakan login kembali.")
                           .arg(app_.activeSessionId),
                       QStringLiteral("Informasi"), MessageIcon::Exclamation);
        leave();
        route_ = Route::ParticipantLogin;
        return;
    }
    route_ = applyCounter(*wkt);
}

Route WaitingRoom::applyCounter(int32_t wkt) {
    // INT32_MIN has no positive int32 counterpart, so std::abs would overflow; the largest value
    // is shown instead. Counter -3 shows three seconds left.
    state_.timeToStart = config::Long2Time(wkt == INT32_MIN ? INT32_MAX : std::abs(wkt));
    if (wkt <= 0) {
        if (wkt >= -5 && wkt <= -1) {
            // Counter -5 lights lamps[0] and -1 lights lamps[4]; nothing here switches a lamp off
            // again.
            state_.lamps[static_cast<size_t>(wkt + 5)] = true;
        }
        return Route::None;
    }
    app_.race.startTime = clockText(clock_.timeOfDay());
    // With the tick stopped, later ticks and late answers change nothing.
    state_.ticking = false;
    return Route::RaceScreen;
}

void WaitingRoom::leave() {
    state_.ticking = false;
    // When it does not reach the database, the administrator can still let the participant
    // in again.
    db_.ask<int>(QStringLiteral("leave"),
                 store::leaveWaitingRoom(app_.race.chosenSessionId, app_.race.participantId),
                 [](const store::Answer<int>&) {});
}

}  // namespace zun::entry
