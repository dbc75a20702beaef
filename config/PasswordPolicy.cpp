/*
 * Reads the minimum password length from config.ini and falls back to the default unless the
 * setting is a whole number of at least 1.
 */
#include "config/PasswordPolicy.h"

#include "config/ConnectionSettings.h"
#include "config/Ini.h"

namespace zun::config {

int minimumPasswordLength(const QString& home) {
    bool whole = false;
    const int n = bacaini(QStringLiteral("Pendaftaran"), QStringLiteral("Panjang Password"),
                          configIniPath(home))
                      .trimmed()
                      .toInt(&whole);
    return whole && n >= 1 ? n : kDefaultMinimumPasswordLength;
}

}  // namespace zun::config
