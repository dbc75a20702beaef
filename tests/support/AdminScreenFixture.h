#pragma once

#include <memory>

#include "core/Clock.h"
#include "support/AdminScreenDeps.h"
#include "support/TestDatabase.h"
#include "ui/AdminHost.h"
#include "ui/AdminWidget.h"

namespace zun::testing {

// The server's teacher on "Kontrol Paket": the administrator's logic opened on the test's
// database (its opening messages cleared), with a pinned clock. A test adds its rows, then
// builds the screen with makeScreen().
class AdminScreenTest : public DbTest {
  protected:
    void SetUp() override {
        DbTest::SetUp();
        if (IsSkipped()) {
            return;
        }
        app.role = Role::Server;
        app.loggedUserId = QStringLiteral("admin");
        host = std::make_unique<ui::AdminHost>(
            adminScreenDeps(messages, clock, gatewayOver(*conn, clock), app, scratch->home()));
        host->logic().open();
        messages.clear();
    }
    void TearDown() override {
        screen.reset();
        host.reset();
        DbTest::TearDown();
    }

    void makeScreen() { screen = std::make_unique<ui::AdminWidget>(*host); }

    AppState app;
    ManualClock clock;
    std::unique_ptr<ui::AdminHost> host;
    std::unique_ptr<ui::AdminWidget> screen;
};

}  // namespace zun::testing
