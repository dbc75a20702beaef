// The controls of the administrator's screen during a race.
#include "admin/PaketLogic.h"
#include "store/RaceViewStore.h"
#include "store/SessionStore.h"
#include "store/Sql.h"

namespace zun::admin {

QString PaketLogic::greeting() const {
    return admin::greeting(deps_.app.roleCode, deps_.app.loggedUserId);
}

bool PaketLogic::hidesDuringRace() const {
    return !raceBesideAdministration(deps_.app.roleCode);
}

void PaketLogic::refreshRunningRace() {
    if (deps_.app.roleCode != QStringLiteral("server")) {
        return;
    }
    try {
        const auto active = store::lookupActiveSession(db());
        std::optional<store::SessionRow> row;
        if (active) {
            row = store::activeSessionRow(db(), active->raceCode);
        }
        s_.storedSession = row ? std::optional<SessionSnapshot>(
                                     SessionSnapshot{row->raceCode, row->kendali, row->sisawkt})
                               : std::nullopt;
    } catch (const store::DbError&) {
        // The last reading stays; the clock of this program still counts for its own race.
    }
}

QString PaketLogic::runningRace() const {
    // A clock taken over without a start on this screen runs the active session.
    const QString clockCode = s_.clockRaceCode.isEmpty() && clock_.running()
                                  ? deps_.app.activeSessionId
                                  : s_.clockRaceCode;
    return runningGroupRace(deps_.app.roleCode, clockCode, clock_.running(), s_.storedSession);
}

GroupControls PaketLogic::groupControls() const {
    return admin::groupControls(deps_.app.roleCode, !runningRace().isEmpty());
}

bool PaketLogic::deleteAllEnabled() const {
    return s_.cmdHAPUSEnabled &&
           deleteAllAllowed(isSingleRole() ? QStringLiteral("R") : QStringLiteral("G"),
                            s_.chkpantau, runningRace());
}

void PaketLogic::showRaceView() {
    refreshRunningRace();
    const QString code = runningRace();
    if (code.isEmpty()) {
        deps_.messages.show(QStringLiteral("Tidak Ada Lomba Kelompok yang Sedang Berlangsung"),
                            QStringLiteral("Informasi"), MessageIcon::Information);
        emit stateChanged();
        return;
    }
    if (deps_.app.race.chosenSessionId != code) {
        // A race this screen did not start (another program ran its clock before).
        QString circuit = s_.txt_sirkuit;
        try {
            circuit = store::circuitOfRace(db(), code).value_or(circuit);
        } catch (const store::DbError&) {
        }
        fillRaceContext(code, circuit);
    }
    emit raceScreenRequested(code);
}

}  // namespace zun::admin
