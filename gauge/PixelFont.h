#pragma once

#include <QFont>

namespace zun::gauge {

// The screens' typeface (DejaVu Sans) at a size in pixels, so text measures the same on
// every display and in screenshots.
QFont pixelFont(int pixels, bool bold = false);

}  // namespace zun::gauge
