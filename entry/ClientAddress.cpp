/*
 * Decides whether a server address names this machine, and whether a client's login accepts it.
 */
#include "entry/ClientAddress.h"

namespace zun::entry {

bool isThisMachineAddress(const QString& address) {
    const QString a = address.trimmed().toLower();
    if (a.isEmpty()) {
        return false;
    }
    if (a == u"localhost" || a.endsWith(u".localhost") || a == u"localhost.localdomain") {
        return true;
    }
    // Every 127.x.y.z reaches this machine; "127" as a prefix is how it was always refused.
    if (a.startsWith(u"127")) {
        return true;
    }
    return a == u"::1" || a == u"[::1]" || a == u"0:0:0:0:0:0:0:1" || a == u"0.0.0.0";
}

ClientAddress checkClientAddress(const QString& address, bool oneMachine) {
    if (address.trimmed().isEmpty()) {
        return ClientAddress::Refused;
    }
    if (!isThisMachineAddress(address)) {
        return ClientAddress::Accepted;
    }
    return oneMachine ? ClientAddress::AcceptedOnOneMachine : ClientAddress::Refused;
}

}  // namespace zun::entry
