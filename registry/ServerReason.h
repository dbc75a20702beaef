#pragma once

#include <QString>

#include "store/Outcome.h"

namespace zun::registry {

// A failure message followed by the server's own words, so that a refusal (no right on the
// table, a full disk, ...) never reaches the teacher without its reason. Just the message when
// the outcome carries no words.
QString withServerReason(const QString& message, const store::Outcome& outcome);

}  // namespace zun::registry
