#pragma once

#include <sys/types.h>
#include <QString>

namespace zun::entry {

// Ends (SIGTERM) every running process whose executable is exePath and whose owner is the
// current user, except the process excludePid. Processes that cannot be read or signalled
// are skipped. Returns how many were signalled.
int endCopiesOf(const QString& exePath, pid_t excludePid);

// Ends the other running copies of this program owned by the same user.
int endOtherCopiesOfThisProgram();

}  // namespace zun::entry
