#pragma once

#include <QString>
#include <memory>

#include "store/DbGateway.h"

namespace zun::web {

// The database gateway a browser pupil's screens run over, with the rights a pupil's own
// machine has: today the pupils' account of config.ini in home, the pupil's claim token
// (taken at login) reaching the pupil's own record. This is the one place that decides which
// account a browser pupil's requests use.
// id and password are the pupil's as typed at the login; a gateway that logs in as the
// pupil takes them from here.
std::unique_ptr<store::DbGateway> pupilGateway(const QString& home, const QString& id,
                                               const QString& password);

}  // namespace zun::web
