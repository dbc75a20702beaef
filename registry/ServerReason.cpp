/*
 * Appends the trimmed server reason after a blank line; a blank reason returns the message
 * unchanged.
 */
#include "registry/ServerReason.h"

namespace zun::registry {

QString withServerReason(const QString& message, const store::Outcome& outcome) {
    const QString reason = outcome.reason.trimmed();
    if (reason.isEmpty()) {
        return message;
    }
    return message + QStringLiteral("\n\nAlasan dari server: ") + reason;
}

}  // namespace zun::registry
