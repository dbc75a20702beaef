#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "store/AdminOperations.h"

namespace zun::admin {

// The boxes of the session setup a start reads.
struct RaceSetup {
    QString raceCode;     // txt_koderace
    QString circuitCode;  // txt_sirkuit
    QString minutes;      // txt_durasi
    QString maxWrong;     // txt_maxsalah
    QString maxBypass;    // txt_maxbypass
};

// The session row a start writes.
store::SessionSetup sessionOf(const RaceSetup& setup);

// The race record a start makes for one participant; `draw` (uniform in [0, 1)) picks its
// order number 0..9.
store::Enrolment enrolmentOf(const RaceSetup& setup, const QString& packageCode, QDate date,
                             const QString& participantId, double draw);

// The records of a group start: one per picked participant, in the order picked, each with
// an order number of its own draw.
std::vector<store::Enrolment> groupEnrolments(const RaceSetup& setup, const QString& packageCode,
                                              QDate date, const QStringList& participantIds,
                                              const std::function<double()>& random);

// The rule of a single start lives with the store's enrolment, which applies it inside its
// transaction.
using store::SingleRecord;
using store::singleRecord;
using store::SingleRecordChoice;

// The next race code after the greatest stored one of the prefix ("R-0001" when none). After
// 9999 the four-digit number wraps to 0000.
QString nextRaceCode(const QString& prefix, const QString& greatest);

// The waiting seconds of a group start as typed into the input box (rounded, halves to
// even); 20 when the box was cancelled or the answer is not a usable number.
int32_t waitingSeconds(const std::optional<QString>& answer);

}  // namespace zun::admin
