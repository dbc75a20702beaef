/*
 * Shared helpers for screenshots that play a race: one fills an AppState as a pupil client on
 * circuit S01 with package T-B-S, and the other works out the answer to the whole-number question
 * shown.
 */
#include "ScreenshotRace.h"

namespace zun::ctl {

void fillPupilRaceContext(AppState& app, const QString& raceCode, int i, const QString& name) {
    app.role = Role::Client;
    app.activeSessionId = raceCode;
    app.currentPackageCode = QStringLiteral("T-B-S");
    app.race.participantId = QStringLiteral("p%1").arg(i);
    app.race.participantName = name;
    app.race.chosenSessionId = raceCode;
    app.race.raceRecordCode = raceCode;
    app.race.packageCode = QStringLiteral("T-B-S");
    app.race.negativesFlag = 0;
    app.race.rangeLimit = 20;
    app.race.circuitCode = QStringLiteral("S01");
}

// Operands are read with toLong, so a non-numeric operand counts as 0. Any operator other than "+"
// or "-" is taken as multiplication; for example "7", "-", "5" gives 2.
long rightAnswer(const race::RaceScreenState& s) {
    const long a = s.firstOperand.toLong();
    const long b = s.secondOperand.toLong();
    return s.operatorText == QStringLiteral("+")   ? a + b
           : s.operatorText == QStringLiteral("-") ? a - b
                                                   : a * b;
}

}  // namespace zun::ctl
