#pragma once

#include "core/Messages.h"
#include "store/DbGateway.h"
#include "store/Outcome.h"

namespace zun::store {

// Tells the user why the gateway's connection is lost (which server and account failed, from
// its config.ini); nothing when the outcome did not lose the connection.
void tellConnectionLost(Messages& messages, const DbGateway& gateway, const Outcome& outcome);

}  // namespace zun::store
