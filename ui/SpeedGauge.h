#pragma once

#include <QColor>

#include "race/RaceState.h"

namespace zun::gauge {
class ucDashboard;
}

namespace zun::ui {

// A colour of the screen logic as the window system's colour.
template <typename C>
QColor toQColor(const C& c) {
    if constexpr (requires { c.r; }) {
        return QColor(c.r, c.g, c.b);
    } else {
        return QColor(c.red, c.green, c.blue);
    }
}

// Configures the dial as feed says, in its order: segments cleared, background, title,
// footer, currency style, display style, value display, needle value, needle colour, then
// the segments (each replots).
void feedGauge(gauge::ucDashboard& dial, const race::GaugeFeed& feed);

// The race screen's speed dial pointed at speed (questions per second): title "Answer Speed
// Meter", footer "Kec.Hitung", scale 0 to 2 in four bands (red, orange, green, magenta). A
// speed of 0 or less shows as 0.01 so the needle stays on the dial.
void feedSpeedGauge(gauge::ucDashboard& dial, double speed);

}  // namespace zun::ui
