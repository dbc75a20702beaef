/*
 * Reports a lost connection with the gateway's folder and account; any other outcome reports
 * nothing.
 */
#include "store/ConnectionLost.h"

#include "config/Connection.h"

namespace zun::store {

void tellConnectionLost(Messages& messages, const DbGateway& gateway, const Outcome& outcome) {
    if (outcome.connectionLost()) {
        tellOpenFailure(messages, gateway.home(), gateway.account(), outcome.openFailure);
    }
}

}  // namespace zun::store
