#include "entry/WaitingRoom.h"

#include <cstdlib>

#include "config/Long2Time.h"
#include "store/LoginStore.h"
#include "store/RaceStore.h"
#include "store/SessionStore.h"
#include "store/Sql.h"

namespace zun {

FrmWait::FrmWait(Messages& messages, Connection& conn, AppState& app, const Clock& clock)
    : messages_(messages), conn_(conn), app_(app), clock_(clock) {}

Route FrmWait::tickTimer1() {
    if (!state_.Timer1Enabled) {
        return Route::None;
    }
    std::optional<store::SessionRow> row;
    try {
        row = store::activeSessionRow(conn_.database(), app_.activeSessionId);
        // The waiting pupil's record is signed as alive too, so that it is not released
        // while this screen waits.
        if (presenceTicks_++ % 4 == 0) {
            store::refreshPresence(conn_.database(), app_.race.chosenSessionId,
                                   app_.race.participantId, app_.race.screenUid);
        }
    } catch (const store::DbError& e) {
        if (e.connectionLost()) {
            conn_.reopenQuietly();
        }
        return Route::None;
    }
    if (!row) {
        state_.Timer1Enabled = false;
        state_.sessionGone = true;
        messages_.show(QStringLiteral("Race %1 tidak aktif lagi: admin telah menghentikan "
                                      "atau mengganti sesi race.\nSilakan login kembali.")
                           .arg(app_.activeSessionId),
                       QStringLiteral("Informasi"), MessageIcon::Exclamation);
        leave();
        return Route::ParticipantLogin;
    }
    return applyCounter(row->wkt);
}

Route FrmWait::applyCounter(int32_t wkt) {
    state_.lbwkt = Long2Time(wkt == INT32_MIN ? INT32_MAX : std::abs(wkt));
    if (wkt <= 0) {
        if (wkt >= -5 && wkt <= -1) {
            state_.Shape1[static_cast<size_t>(wkt + 5)] = true;
        }
        return Route::None;
    }
    app_.race.startTime = clockText(clock_.timeOfDay());
    state_.Timer1Enabled = false;
    return Route::RaceScreen;
}

void FrmWait::leave() {
    state_.Timer1Enabled = false;
    try {
        store::resetRaceStatus(conn_.database(), app_.race.chosenSessionId,
                               app_.race.participantId);
    } catch (const store::DbError&) {
        // The administrator can still let the participant in again.
    }
}

}  // namespace zun
