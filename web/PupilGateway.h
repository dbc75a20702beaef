#pragma once

#include <QString>
#include <memory>

#include "store/DbGateway.h"

namespace zun::web {

// The database gateway a browser pupil's screens run over, with the rights a pupil's own
// machine has: the pupil's own database account, logged in with the id and password typed
// (the server of config.ini in home). This is the one place that decides which account a
// browser pupil's requests use; the service never holds the teacher's.
std::unique_ptr<store::DbGateway> pupilGateway(const QString& home, const QString& id,
                                               const QString& password);

// The gateway of the service's viewer account (config.ini of home, section "Web"): the shared
// reads of the races and the projector page. It may read the views without passwords only.
std::unique_ptr<store::DbGateway> viewerGateway(const QString& home);

// Whether config.ini of home holds the viewer account's password (the server's set-up
// generates it).
bool hasViewerAccount(const QString& home);

}  // namespace zun::web
