/*
 * Builds the DejaVu Sans font sized in pixels rather than points.
 */
#include "gauge/PixelFont.h"

namespace zun::gauge {

QFont pixelFont(int pixels, bool bold) {
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(pixels);
    f.setBold(bold);
    return f;
}

}  // namespace zun::gauge
