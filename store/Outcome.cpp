#include "store/Outcome.h"

namespace zun::store {

bool Outcome::serverDiskFull() const {
    if (!refused()) {
        return false;
    }
    // ER_DISK_FULL and ER_RECORD_FILE_FULL ("The table ... is full"); any other error that
    // carries the operating system's ENOSPC (28), as a failed write of a file reports it.
    constexpr int kDiskFull = 1021;
    constexpr int kTableFull = 1114;
    if (serverCode == kDiskFull || serverCode == kTableFull) {
        return true;
    }
    return reason.contains(QStringLiteral("Errcode: 28")) ||
           reason.contains(QStringLiteral("error 28 "), Qt::CaseInsensitive) ||
           reason.contains(QStringLiteral("No space left on device"), Qt::CaseInsensitive);
}

bool Outcome::transient() const {
    // ER_LOCK_DEADLOCK and ER_LOCK_WAIT_TIMEOUT.
    constexpr int kDeadlock = 1213;
    constexpr int kLockWaitTimeout = 1205;
    return refused() && (serverCode == kDeadlock || serverCode == kLockWaitTimeout);
}

}  // namespace zun::store
