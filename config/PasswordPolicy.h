#pragma once

#include <QString>

namespace zun::config {

// The shortest participant password registration accepts: config.ini section "Pendaftaran",
// key "Panjang Password"; 4 when the setting is absent, not a whole number, or below 1.
int minimumPasswordLength(const QString& home);

constexpr int kDefaultMinimumPasswordLength = 4;

}  // namespace zun::config
