/*
 * Passes a race gauge feed to the dashboard dial, converting each colour from the logic's type
 * through QColor to the dial's RGB value.
 */
#include "ui/SpeedGauge.h"

#include "gauge/ucDashboard.h"

namespace zun::ui {

namespace {
gauge::RgbValue rgbOf(const QColor& c) {
    return gauge::rgbValue(c.red(), c.green(), c.blue());
}
}  // namespace

void feedGauge(gauge::ucDashboard& dial, const race::GaugeFeed& feed) {
    // Clearing first stops the bands of an earlier feed from staying on the dial when this feed
    // has fewer.
    dial.Clear_Segments();
    dial.setBackColor(rgbOf(toQColor(feed.background)));
    dial.setTitle(feed.title);
    dial.setFooter(feed.footer);
    dial.setCurrencyAs(feed.currencyStyle);
    dial.setDisplayAs(feed.displayStyle);
    dial.setDisplayValue(feed.valueDisplay);
    dial.setNeedleValue(feed.needle);
    dial.setNeedleColour(rgbOf(toQColor(feed.needleColour)));
    for (const race::GaugeSegment& s : feed.segments) {
        dial.Segments(s.from, s.to, rgbOf(toQColor(s.colour)));
    }
}

void feedSpeedGauge(gauge::ucDashboard& dial, double speed) {
    // Only fed and needle are set; title, footer, scale bands and colours come from a
    // default-constructed GaugeFeed.
    race::GaugeFeed feed;
    feed.fed = true;
    feed.needle = speed <= 0 ? 0.01 : speed;
    feedGauge(dial, feed);
}

}  // namespace zun::ui
