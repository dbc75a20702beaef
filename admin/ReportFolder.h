#pragma once

#include <QString>

namespace zun::admin {

// Creates every missing folder along path; failures end it silently.
void MkPath(const QString& path);

// True when path names an existing folder; failures count as not existing.
bool DirExists(const QString& path);

// The folder reports go to: preferred when it exists or can be created, else fallback
// (created when missing). Ends without a separator.
QString reportFolder(const QString& preferred, const QString& fallback);

// The report file name race code + "-" + name + ".txt", made safe for one file name:
// path separators, NUL and other control characters become "_", so a name can never reach
// outside the report folder; overlong names are shortened.
QString reportFileName(const QString& raceCode, const QString& name);

// folder joined with reportFileName(raceCode, name).
QString reportFilePath(const QString& folder, const QString& raceCode, const QString& name);

}  // namespace zun::admin
