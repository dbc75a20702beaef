// The race screen's sign of life on its record, and what it does when another login took it.
#include "race/RaceLogic.h"

#include <QHash>
#include <QUuid>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <utility>

#include "config/Long2Time.h"
#include "questions/NumberText.h"
#include "race/RaceLogicParts.h"
#include "race/RaceTimer.h"
#include "race/StandingsLine.h"
#include "race/WarnaColour.h"
#include "store/RaceOperations.h"
#include "store/SameText.h"
#include "store/Sql.h"
#include "store/StandingsStore.h"

namespace zun::race {

using config::Long2Time;

void RaceLogic::signPresence(bool leaving) {
    if (displaced_) {
        return;
    }
    db_.ask<store::Presence>(
        leaving ? QStringLiteral("leaving") : QStringLiteral("presence"),
        store::signLife(activeSession(), app_.race.participantId, app_.race.screenUid, leaving),
        [this, leaving](const store::Answer<store::Presence>& a) {
            if (ok(a.outcome) && a.value == store::Presence::Displaced && !leaving &&
                state_.phase != RacePhase::Closed) {
                stopDisplaced();
            }
        });
}

void RaceLogic::stopDisplaced() {
    if (displaced_) {
        return;
    }
    displaced_ = true;
    // Answers already given stay in the journal and are still sent; nothing else is written.
    state_.timers = RaceTimers{};
    kosong();
    state_.phase = RacePhase::Stopped;
    changed();
    say(QStringLiteral("Peserta %1 telah login di komputer lain. Lomba di komputer ini "
                       "dihentikan.")
            .arg(app_.race.participantId),
        kInformasi, MessageIcon::Exclamation);
}

}  // namespace zun::race
