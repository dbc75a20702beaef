#pragma once

#include <QString>

namespace zun::config {

// The program's own folder for config.ini, temp.ini, settingpaket.txt and paket/:
// $ZUN_HOME when set, else a per-user data folder. Created when missing.
QString homeFolder();

// folder joined with name by the platform's separator.
QString joinPath(const QString& folder, const QString& name);

}  // namespace zun::config
