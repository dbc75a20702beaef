#pragma once

#include <QString>
#include <cstdint>

namespace zun::gauge {

// A colour as the gauge stores and persists it: red + 256 * green + 65536 * blue.
using RgbValue = uint32_t;

constexpr RgbValue rgbValue(int red, int green, int blue) {
    return static_cast<RgbValue>(red) + 256u * static_cast<RgbValue>(green) +
           65536u * static_cast<RgbValue>(blue);
}
constexpr int redOf(RgbValue c) {
    return static_cast<int>(c & 0xFFu);
}
constexpr int greenOf(RgbValue c) {
    return static_cast<int>((c >> 8) & 0xFFu);
}
constexpr int blueOf(RgbValue c) {
    return static_cast<int>((c >> 16) & 0xFFu);
}

// The decimal text of a number as the dial prints it: at most six decimals, no trailing
// zeros, the locale's decimal separator, no group separators ("0.5", "1000", "0.01").
QString decimalText(double value);

// One coloured band of the dial, covering the values SegmentFrom to SegmentTo.
class clsDashboard_Segment {
  public:
    int32_t Index = 0;  // 1-based position in the gauge, set when the segment is added
    double SegmentFrom = 0;
    double SegmentTo = 0;
    RgbValue Colour = rgbValue(0, 255, 0);
    float PlotX_Start = 0;  // start angle in degrees, computed by Plot
    float PlotX_End = 0;    // end angle in degrees, computed by Plot

    // SegmentFrom as decimal text for display styles 0 and 1; empty for any other style.
    QString SegmentFrom_Text(int displayAs) const;
    // SegmentTo as decimal text for display styles 0 and 1; empty for any other style.
    QString SegmentTo_Text(int displayAs) const;
};

}  // namespace zun::gauge
