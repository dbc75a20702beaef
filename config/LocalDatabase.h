#pragma once

#include <QString>

namespace zun::config {

// Whether a database server answers on this machine's loopback address at the port of
// config.ini ("Port", 3306 when unset): the race's server runs here, as when the whole system
// is tried on one computer. Waits at most timeoutMs for the connection.
bool databaseListensOnThisMachine(const QString& home, int timeoutMs = 300);

}  // namespace zun::config
