#pragma once

#include <QSqlDatabase>
#include <QString>

#include "core/Messages.h"

namespace zun {

// For the administrator's screen: lets a participant whose program ended during a race (the
// record still says "Race", so every new login is refused) log in again. Asks first, since a
// participant who is in fact still racing could then log in twice. Returns true when the
// record was reset to "M".
bool letParticipantRejoin(const QSqlDatabase& db, Messages& messages, const QString& raceCode,
                          const QString& participantId);

}  // namespace zun
