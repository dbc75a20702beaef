#pragma once

#include <QString>
#include <functional>

#include "core/Messages.h"
#include "store/DbGateway.h"

namespace zun::entry {

// For the administrator's screen: lets a participant whose program ended during a race (the
// record still says "Race", so every new login is refused) log in again. Asks first; a record
// whose race screen is still alive (it signed the record within the last seconds) is not
// released, so a participant never races on two machines. The release goes through gateway;
// released() runs when the record was reset to "M". Returns true when that happened before it
// returned (a synchronous gateway).
bool letParticipantRejoin(store::DbGateway& gateway, Messages& messages, const QString& raceCode,
                          const QString& participantId, std::function<void()> released = {});

}  // namespace zun::entry
