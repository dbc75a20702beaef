#pragma once

#include <QString>

namespace zun::admin {

// One field of a CSV line: quoted when it holds a separator, quote or line break; a text field
// that a spreadsheet would read as a formula (=, +, -, @, tab, CR first) gets a leading '.
QString csvField(QString value, bool text);

}  // namespace zun::admin
