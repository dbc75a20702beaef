// The server's set-up opens its own connections through config::SetupConnection and reads the
// running server through named operations: an account the server refuses says why, a
// connection reopened after a restart reads as before, and the server's own view of itself
// is what the set-up decides on.
#include <gtest/gtest.h>

#include "config/SetupConnection.h"
#include "store/RunningServer.h"
#include "store/Sql.h"
#include "support/TestDatabase.h"

namespace zun::testing {
namespace {

using SetupConnectionDb = DbTest;

TEST_F(SetupConnectionDb, opensOrSaysWhyNot) {
    const config::ConnectionSettings& s = scratch->settings();
    struct Case {
        const char* what;
        config::SetupRoute route;
        QString password;
        bool opens;
    };
    const Case cases[] = {
        {"the administrator over TCP", {{}, s.port, scratch->home()}, s.password, true},
        {"a wrong password", {{}, s.port, scratch->home()}, s.password + "x", false},
        {"a socket nobody listens on", {"/nonexistent/zun.sock", {}, {}}, s.password, false},
    };
    for (const Case& c : cases) {
        config::SetupConnection admin(c.route, s.user, c.password);
        EXPECT_EQ(admin.isOpen(), c.opens) << c.what;
        EXPECT_EQ(admin.error().isEmpty(), c.opens)
            << c.what << ": " << admin.error().toStdString();
    }
}

TEST_F(SetupConnectionDb, readsTheRunningServerAndReadsAlikeAfterReopening) {
    const config::ConnectionSettings& s = scratch->settings();
    config::SetupConnection admin({{}, s.port, scratch->home()}, s.user, s.password);
    ASSERT_TRUE(admin.isOpen()) << admin.error().toStdString();
    EXPECT_EQ(store::listeningPort(admin.database()), s.port);
    // The tests' server listens on the loopback address only.
    EXPECT_FALSE(store::listensOnEveryNetwork(admin.database()));
    EXPECT_FALSE(store::servesCertificate(admin.database(), "/nonexistent/cert.pem"));

    ASSERT_TRUE(admin.reopen()) << admin.error().toStdString();
    EXPECT_EQ(store::listeningPort(admin.database()), s.port);
}

}  // namespace
}  // namespace zun::testing
