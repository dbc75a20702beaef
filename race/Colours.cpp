/*
 * Turns a warna value into a colour: null, non-numeric or fractional values give code -1, and
 * "3.0" gives 3.
 */
#include "race/RaceState.h"

namespace zun {

Rgb warnaColour(const QVariant& warna) {
    if (warna.isNull()) {
        return colourOfCode(-1);
    }
    bool ok = false;
    const double d = warna.toString().trimmed().toDouble(&ok);
    if (!ok || d != static_cast<int>(d)) {
        return colourOfCode(-1);
    }
    return colourOfCode(static_cast<int>(d));
}

}  // namespace zun
