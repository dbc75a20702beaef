// The controls of the administrator's screen during a race.
#include "admin/AdminLogic.h"

namespace zun::admin {

QString AdminLogic::greeting() const {
    return admin::greeting(deps_.app.role, deps_.app.loggedUserId);
}

bool AdminLogic::hidesDuringRace() const {
    return !raceBesideAdministration(deps_.app.role);
}

std::optional<SessionSnapshot> AdminLogic::snapshotOf(const std::optional<store::SessionRow>& row) {
    if (!row) {
        return std::nullopt;
    }
    return SessionSnapshot{row->raceCode, row->kendali, row->sisawkt};
}

namespace {

bool sameSnapshot(const std::optional<SessionSnapshot>& a,
                  const std::optional<SessionSnapshot>& b) {
    if (!a || !b) {
        return !a && !b;
    }
    return a->raceCode == b->raceCode && a->kendali == b->kendali && a->sisawkt == b->sisawkt;
}

}  // namespace

void AdminLogic::refreshRunningRace(std::function<void()> done) {
    if (deps_.app.role != Role::Server) {
        if (done) {
            done();
        }
        return;
    }
    db_.ask<std::optional<store::SessionRow>>(
        QString(), store::readRunningSession(),
        [this, done = std::move(done)](const store::Answer<std::optional<store::SessionRow>>& a) {
            // Not read: the last reading stays; the clock of this program still counts for
            // its own race.
            if (a.outcome.done()) {
                applySnapshot(snapshotOf(a.value));
            }
            if (done) {
                done();
            }
        });
}

void AdminLogic::applySnapshot(const std::optional<SessionSnapshot>& snapshot) {
    const bool changed = !sameSnapshot(s_.storedSession, snapshot);
    s_.storedSession = snapshot;
    if (changed) {
        emit stateChanged();  // the group controls follow the race under way
    }
}

QString AdminLogic::runningRace() const {
    // A clock taken over without a start on this screen runs the active session.
    const QString clockCode = s_.clockRaceCode.isEmpty() && clock_.running()
                                  ? deps_.app.activeSessionId
                                  : s_.clockRaceCode;
    return runningGroupRace(deps_.app.role, clockCode, clock_.running(), s_.storedSession);
}

GroupControls AdminLogic::groupControls() const {
    return admin::groupControls(deps_.app.role, !runningRace().isEmpty());
}

bool AdminLogic::deleteAllEnabled() const {
    return s_.deleteAllButtonEnabled &&
           deleteAllAllowed(isSingleRole() ? QStringLiteral("R") : QStringLiteral("G"),
                            s_.watchingGroup, runningRace());
}

void AdminLogic::showRaceView() {
    if (busy_.contains(QStringLiteral("showRace"))) {
        return;
    }
    busy_.insert(QStringLiteral("showRace"));
    refreshRunningRace([this] {
        busy_.remove(QStringLiteral("showRace"));
        const QString code = runningRace();
        if (code.isEmpty()) {
            deps_.messages.show(QStringLiteral("Tidak Ada Lomba Kelompok yang Sedang Berlangsung"),
                                QStringLiteral("Informasi"), MessageIcon::Information);
            emit stateChanged();
            return;
        }
        if (deps_.app.race.chosenSessionId != code) {
            // A race this screen did not start (another program ran its clock before): its
            // circuit is read with the rest.
            openRaceScreen(code, std::nullopt);
            return;
        }
        emit raceScreenRequested(code);
    });
}

}  // namespace zun::admin
