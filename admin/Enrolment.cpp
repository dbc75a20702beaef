/*
 * Turns the session setup boxes into the store's session row and per-participant race records, and
 * derives the next race code and the group waiting time. The setup's texts pass through unchanged;
 * only the order number, the code and the seconds are computed here.
 */
#include "admin/Enrolment.h"

#include <algorithm>
#include <cmath>

namespace zun::admin {

store::SessionSetup sessionOf(const RaceSetup& setup) {
    return {setup.raceCode, setup.maxBypass, setup.maxWrong, setup.minutes};
}

store::Enrolment enrolmentOf(const RaceSetup& setup, const QString& packageCode, QDate date,
                             const QString& participantId, double draw) {
    store::Enrolment e;
    e.date = date;
    e.raceCode = setup.raceCode;
    e.packageCode = packageCode;
    e.circuitCode = setup.circuitCode;
    e.participantId = participantId;
    e.minutes = setup.minutes;
    e.maxWrong = setup.maxWrong;
    e.maxBypass = setup.maxBypass;
    // A draw of 0.37 gives floor(3.7) = 3; the clamp keeps a draw of exactly 1.0, or a negative
    // one, inside 0..9.
    e.orderNumber = std::clamp(static_cast<int>(std::floor(draw * 10)), 0, 9);
    return e;
}

std::vector<store::Enrolment> groupEnrolments(const RaceSetup& setup, const QString& packageCode,
                                              QDate date, const QStringList& participantIds,
                                              const std::function<double()>& random) {
    std::vector<store::Enrolment> enrolments;
    enrolments.reserve(participantIds.size());
    for (const QString& participant : participantIds) {
        // random is called once per participant in list order; an empty list gives an empty
        // vector.
        enrolments.push_back(enrolmentOf(setup, packageCode, date, participant, random()));
    }
    return enrolments;
}

QString nextRaceCode(const QString& prefix, const QString& greatest) {
    if (greatest.isEmpty()) {
        return prefix + QStringLiteral("-0001");
    }
    // The store only returns codes ending in four digits.
    const int n = greatest.right(4).toInt() + 1;
    return prefix + QLatin1Char('-') + (QStringLiteral("000") + QString::number(n)).right(4);
}

int32_t waitingSeconds(const std::optional<QString>& answer) {
    if (!answer) {
        return 20;
    }
    bool ok = false;
    const QString t = answer->trimmed();
    double v = t.toDouble(&ok);
    if (!ok) {
        v = QString(t).replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
    }
    // The 1e9 limit keeps the value well inside int32_t before the cast.
    if (!ok || !std::isfinite(v) || std::fabs(v) > 1e9) {
        return 20;
    }
    // Under the default rounding mode 2.5 gives 2 and 3.5 gives 4.
    return static_cast<int32_t>(std::nearbyint(v));  // halves to even
}

}  // namespace zun::admin
