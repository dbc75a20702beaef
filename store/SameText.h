#pragma once

#include <QString>

namespace zun::store {

// Text equality as the database's collation sees it: case-insensitive, trailing blanks
// ignored ("Finish " equals "finish"; " Finish" does not).
bool sameText(QStringView a, QStringView b);

}  // namespace zun::store
