#pragma once

#include <QSqlDatabase>
#include <QString>

#include "core/Messages.h"

namespace zun {

// For the administrator's screen: lets a participant whose program ended during a race (the
// record still says "Race", so every new login is refused) log in again. Asks first; a record
// whose race screen is still alive (it signed the record within the last seconds) is not
// released, so a participant never races on two machines. Returns true when the record was
// reset to "M".
bool letParticipantRejoin(const QSqlDatabase& db, Messages& messages, const QString& raceCode,
                          const QString& participantId);

}  // namespace zun
