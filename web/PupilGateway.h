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

}  // namespace zun::web
