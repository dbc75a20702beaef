#include "race/WarnaColour.h"

namespace zun::race {

Rgb warnaColour(const QVariant& warna) {
    if (warna.isNull()) {
        return colourOfCode(-1);
    }
    if (warna.typeId() == QMetaType::Int || warna.typeId() == QMetaType::LongLong) {
        // A whole number as the database returns one: no text in between.
        const qlonglong n = warna.toLongLong();
        return colourOfCode(n == static_cast<int>(n) ? static_cast<int>(n) : -1);
    }
    bool ok = false;
    const double d = warna.toString().trimmed().toDouble(&ok);
    if (!ok || d != static_cast<int>(d)) {
        return colourOfCode(-1);
    }
    return colourOfCode(static_cast<int>(d));
}

}  // namespace zun::race
