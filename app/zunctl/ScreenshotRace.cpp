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

long rightAnswer(const race::RaceScreenState& s) {
    const long a = s.Label1.toLong();
    const long b = s.Label3.toLong();
    return s.Label2 == QStringLiteral("+")   ? a + b
           : s.Label2 == QStringLiteral("-") ? a - b
                                             : a * b;
}

}  // namespace zun::ctl
