/*
 * Compares two texts exactly first, then again with trailing spaces chopped from both and letter
 * case ignored.
 */
#include "store/SameText.h"

namespace zun::store {

bool sameText(QStringView a, QStringView b) {
    if (a == b) {
        return true;
    }
    auto trimmed = [](QStringView s) {
        while (s.endsWith(QLatin1Char(' ')))
            s.chop(1);
        return s;
    };
    return trimmed(a).compare(trimmed(b), Qt::CaseInsensitive) == 0;
}

}  // namespace zun::store
