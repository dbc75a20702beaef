#pragma once

#include <QString>

namespace zun::config {

// Reads one value of an INI file. A missing file, section or key reads as the empty text.
// Section and key names compare without regard to letter case; keys may contain blanks
// ("NAMA DATABASE"). Values longer than 254 characters are cut, as a 255-character receive
// buffer would cut them.
QString bacaini(const QString& section, const QString& key, const QString& path);

// Writes one value, creating the file and the section when missing and keeping every other
// line. The file is left readable and writable by its owner only. Returns false when the file
// could not be written.
bool tulisini(const QString& section, const QString& key, const QString& value,
              const QString& path);

}  // namespace zun::config
