#pragma once

#include <QString>
#include <QUrl>

#include "admin/AdminLogic.h"

namespace zun::testing {

// What the administrator's screen needs for a widget test: every draw 0, no file dialog, every
// file opens, both report folders under home/reports, no rejoin; the gateway is the test's.
inline admin::AdminDeps adminScreenDeps(Messages& messages, const Clock& clock,
                                        store::DbGateway& gateway, AppState& app,
                                        const QString& home) {
    return admin::AdminDeps{messages,
                            clock,
                            gateway,
                            app,
                            home,
                            [] { return 0.0; },
                            {},
                            [](const QUrl&) { return true; },
                            home + "/reports",
                            home + "/reports",
                            {}};
}

}  // namespace zun::testing
