#include <gtest/gtest.h>

#include "entry/ClientAddress.h"

namespace zun::entry {
namespace {

// Addresses compare without regard to case: "LOCALHOST" is this machine as much as
// "localhost". On a pupil's machine this machine's address is refused; where the server runs
// on the same computer it passes, with a warning.
TEST(ClientAddress, thisMachinesAddressPassesOnlyWhereTheServerRunsToo) {
    using enum ClientAddress;
    struct Case {
        const char* address;
        ClientAddress pupilsMachine;
        ClientAddress oneMachine;
    };
    const Case cases[] = {
        {"", Refused, Refused},
        {"   ", Refused, Refused},
        {"127.0.0.1", Refused, AcceptedOnOneMachine},
        {" 127.0.0.1 ", Refused, AcceptedOnOneMachine},
        {"127.0.0.2", Refused, AcceptedOnOneMachine},
        {"127.1", Refused, AcceptedOnOneMachine},
        {"localhost", Refused, AcceptedOnOneMachine},
        {"LOCALHOST", Refused, AcceptedOnOneMachine},
        {"LocalHost", Refused, AcceptedOnOneMachine},
        {"lab.localhost", Refused, AcceptedOnOneMachine},
        {"::1", Refused, AcceptedOnOneMachine},
        {"0.0.0.0", Refused, AcceptedOnOneMachine},
        {"192.168.1.10", Accepted, Accepted},
        {"guru-pc", Accepted, Accepted},
        {"localhostess.sch.id", Accepted, Accepted},
        {"10.127.0.1", Accepted, Accepted},
    };
    for (const Case& c : cases) {
        const QString address = QString::fromLatin1(c.address);
        EXPECT_EQ(checkClientAddress(address, false), c.pupilsMachine) << c.address;
        EXPECT_EQ(checkClientAddress(address, true), c.oneMachine) << c.address;
    }
}

}  // namespace
}  // namespace zun::entry
