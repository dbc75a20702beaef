#include "ui/SpeedGauge.h"

#include "gauge/ucDashboard.h"

namespace zun::ui {

void feedSpeedGauge(gauge::ucDashboard& dial, double speed) {
    using gauge::rgbValue;
    const double needle = speed <= 0 ? 0.01 : speed;
    dial.Clear_Segments();
    dial.setBackColor(rgbValue(255, 255, 255));
    dial.setTitle(QStringLiteral("Answer Speed Meter"));
    dial.setFooter(QStringLiteral("Kec.Hitung"));
    dial.setCurrencyAs(0);
    dial.setDisplayAs(1);
    dial.setDisplayValue(true);
    dial.setNeedleValue(needle);
    dial.setNeedleColour(rgbValue(0, 0, 0));
    dial.Segments(0, 0.5, rgbValue(255, 0, 0));
    dial.Segments(0.5, 1.0, rgbValue(255, 128, 0));
    dial.Segments(1.0, 1.5, rgbValue(0, 255, 0));
    dial.Segments(1.5, 2.0, rgbValue(255, 0, 255));
}

}  // namespace zun::ui
