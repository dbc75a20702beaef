#pragma once

namespace zun::gauge {
class ucDashboard;
}

namespace zun::ui {

// Configures the race screen's speed dial and points it at speed (questions per second):
// title "Answer Speed Meter", footer "Kec.Hitung", scale 0 to 2 in four bands (red, orange,
// green, magenta). A speed of 0 or less shows as 0.01 so the needle stays on the dial.
void feedSpeedGauge(gauge::ucDashboard& dial, double speed);

}  // namespace zun::ui
