#pragma once

#include <QString>

namespace zun::entry {

// Whether an address names this very machine: "localhost" (any case, also "*.localhost" and
// "localhost.localdomain"), an address beginning with "127", the IPv6 loopback or 0.0.0.0.
// Blanks around it do not count.
bool isThisMachineAddress(const QString& address);

// What a client's login makes of the server address typed or chosen on the entry screen.
enum class ClientAddress {
    Accepted,
    // This machine's own address, accepted because the server runs here too (trying the
    // whole system on one computer): the pupil is told once.
    AcceptedOnOneMachine,
    // Empty, or this machine's address on a pupil's machine with no server of its own.
    Refused,
};

// oneMachine: a server of the race runs on this machine (its announcement was heard from
// here, or its database answers here).
ClientAddress checkClientAddress(const QString& address, bool oneMachine);

}  // namespace zun::entry
