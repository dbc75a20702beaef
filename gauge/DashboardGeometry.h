#pragma once

// The dial's geometry as plain functions, so it can be checked without a window.
//
// Angles are degrees measured clockwise from straight up: 270 is the left end of the dial at
// the height of the centre, 360 the top and 450 the right end. Lengths are pixels of the
// dial's reference size (y grows downwards); one pixel is 15 twips.

#include <QPointF>
#include <QString>
#include <optional>
#include <vector>

#include "gauge/clsDashboard_Segments.h"

namespace zun::gauge {

constexpr double kTwipsPerPixel = 15.0;
constexpr double kOuterRadius = 100.0;
constexpr double kInnerRadius = 50.0;
constexpr double kCentreY = 150.0;           // without a title
constexpr double kCentreYWithTitle = 160.0;  // with a title
constexpr double kTitleTop = 120.0 / kTwipsPerPixel;
constexpr double kLabelRaise = 240.0 / kTwipsPerPixel;
constexpr double kCentredTolerance = 10.0 / kTwipsPerPixel;
constexpr int kMaxBandPoints = 1001;
constexpr double kNeedleHalfWidthDegrees = 5.0;

constexpr double twipsToPixels(double twips) {
    return twips / kTwipsPerPixel;
}
constexpr double pixelsToTwips(double pixels) {
    return pixels * kTwipsPerPixel;
}

// The value range the dial covers: from the first segment's lower value to the last
// segment's upper value.
struct DialScale {
    double minimum = 0;
    double maximum = 0;
    double range = 0;
};

// The scale of the segments, or nothing when there is no segment or the range is not
// positive (then nothing is drawn).
std::optional<DialScale> dialScale(const clsDashboard_Segments& segments);

// The angle of a value on the scale: 270 + (value - minimum) * 180 / range. Values outside
// the scale are not limited.
double angleOfValue(const DialScale& scale, double value);

// Computes PlotX_Start and PlotX_End of every segment (the first band starts at 270, the
// last ends at 450). Returns false, leaving the offending angle at 0, when a segment's value
// lies outside the scale: the dial is then not drawn.
bool plotAngles(clsDashboard_Segments& segments, const DialScale& scale);

// The point at angle and radius around the centre.
QPointF pointOnDial(QPointF centre, double radius, double angleDegrees);

// The closed polygon of a band from startAngle to endAngle between the inner and outer
// radius. An end angle below the start angle goes round through 360; the span is the whole
// number of degrees between them. The outer arc runs forward and the inner arc back in steps
// of half a degree, and the first point closes the polygon; a span too wide for that within
// kMaxBandPoints points is walked in proportionally wider steps.
std::vector<QPointF> bandPolygon(QPointF centre, double startAngle, double endAngle,
                                 double outerRadius = kOuterRadius,
                                 double innerRadius = kInnerRadius);

// The needle: centre, inner radius at angle - 5, outer radius at angle, inner radius at
// angle + 5, centre again.
std::vector<QPointF> needlePolygon(QPointF centre, double angleDegrees);

// How a printed text stands at its x position.
enum class TextAlign { Left = 0, Right = 1, Centre = 2 };

// Alignment of a band label at a point: right-aligned left of the centre, centred within
// 10 twips right of it, left-aligned further right.
TextAlign labelAlignment(double pointX, double centreX);

// One band label to print: its text, the point it refers to, its alignment and the top of
// its text line.
struct DialLabel {
    QString text;
    QPointF anchor;
    double top = 0;
    TextAlign align = TextAlign::Left;
};

// The currency symbol of a CurrencyAs value: 0 a blank, 1 "$", 2 "€", otherwise empty.
QString currencySymbol(int currencyAs);

// The band labels of plotted segments: every segment's lower value at its outer start point
// (raised by 240 twips, except for the segment with Index 1), and the last segment's upper
// value at its outer end point. With DisplayAs 1 the currency symbol goes in front.
std::vector<DialLabel> bandLabels(const clsDashboard_Segments& segments, QPointF centre,
                                  int displayAs, int currencyAs);

// The value text under the footer: the currency symbol and the value with DisplayAs 1,
// else the plain value.
QString valueText(double needleValue, int displayAs, int currencyAs);

// Error message of the gauge: "Error Number: n", "Error found in '<place>'" and the
// description, one per line.
QString gaugeErrorMessage(int number, const QString& place, const QString& description);

}  // namespace zun::gauge
