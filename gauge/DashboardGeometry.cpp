/*
 * Turns gauge segments into dial angles, band and needle polygons and printable labels. dialScale
 * gives the value range, plotAngles writes each segment's angles from it, and bandLabels reads
 * those stored angles, so plotting must come first. Every point comes from pointOnDial, which maps
 * angles clockwise from straight up onto screen coordinates.
 */
#include "gauge/DashboardGeometry.h"

#include <cmath>
#include <numbers>

namespace zun::gauge {

std::optional<DialScale> dialScale(const clsDashboard_Segments& segments) {
    if (segments.Count() < 1) {
        return std::nullopt;
    }
    DialScale scale;
    // Segments are numbered from 1, so the scale runs from Item(1) to Item(Count()).
    scale.minimum = segments.Item(1)->SegmentFrom;
    scale.maximum = segments.Item(segments.Count())->SegmentTo;
    scale.range = scale.maximum - scale.minimum;
    // The negated test also rejects NaN; the finiteness test rejects a range that overflows, such
    // as -1e308 to 1e308.
    if (!(scale.range > 0) || !std::isfinite(scale.range)) {
        return std::nullopt;
    }
    return scale;
}

double angleOfValue(const DialScale& scale, double value) {
    // Example: scale 0 to 100, value 25 gives 270 + 25 * 180 / 100 = 315.
    return 270.0 + (value - scale.minimum) * 180.0 / scale.range;
}

bool plotAngles(clsDashboard_Segments& segments, const DialScale& scale) {
    const auto inScale = [&](double v) { return v >= scale.minimum && v <= scale.maximum; };
    const int n = segments.Count();
    for (int i = 1; i <= n; ++i) {
        clsDashboard_Segment& s = *segments.Item(i);
        if (!inScale(s.SegmentFrom)) {
            s.PlotX_Start = 0;
            return false;
        }
        // The dial's two ends are set to 270 and 450 rather than computed. An out-of-scale value
        // stops the loop and later segments keep their earlier angles.
        s.PlotX_Start = i == 1 ? 270.0f : static_cast<float>(angleOfValue(scale, s.SegmentFrom));
        if (!inScale(s.SegmentTo)) {
            s.PlotX_End = 0;
            return false;
        }
        s.PlotX_End = i == n ? 450.0f : static_cast<float>(angleOfValue(scale, s.SegmentTo));
    }
    return true;
}

QPointF pointOnDial(QPointF centre, double radius, double angleDegrees) {
    const double a = angleDegrees * std::numbers::pi / 180.0;
    // x takes the sine and y minus the cosine because y grows downwards: 270 gives (cx - r, cy),
    // 360 gives (cx, cy - r).
    return {centre.x() + radius * std::sin(a), centre.y() - radius * std::cos(a)};
}

std::vector<QPointF> bandPolygon(QPointF centre, double startAngle, double endAngle,
                                 double outerRadius, double innerRadius) {
    if (endAngle < startAngle) {
        // Example: start 350, end 10 becomes end 370, a span of 20 degrees.
        endAngle += 360.0;
    }
    // The fraction is dropped: 270 to 315.7 spans 45 degrees, so the band stops at 315.
    const int span = static_cast<int>(std::trunc(endAngle - startAngle));
    // 2 * steps + 1 points on each arc and the closing point.
    int steps = 2 * span;
    // At most 1001 points allow (1001 - 3) / 2 = 499 steps. A 180-degree span takes 360 steps and
    // 723 points; 300 degrees is capped at 499 steps of 300 / 499 degrees each.
    const int maxSteps = (kMaxBandPoints - 3) / 2;
    if (steps > maxSteps) {
        steps = maxSteps;
    }
    // A zero span leaves three points: outer start, inner start and the closing point.
    const double stepDegrees = steps > 0 ? static_cast<double>(span) / steps : 0.0;
    std::vector<QPointF> points;
    points.reserve(static_cast<size_t>(2 * steps + 3));
    for (int i = 0; i <= steps; ++i) {
        points.push_back(pointOnDial(centre, outerRadius, startAngle + i * stepDegrees));
    }
    // Walking the inner arc backwards makes the outline go round the band without crossing itself.
    for (int i = steps; i >= 0; --i) {
        points.push_back(pointOnDial(centre, innerRadius, startAngle + i * stepDegrees));
    }
    points.push_back(points.front());
    return points;
}

std::vector<QPointF> needlePolygon(QPointF centre, double angleDegrees) {
    return {centre, pointOnDial(centre, kInnerRadius, angleDegrees - kNeedleHalfWidthDegrees),
            pointOnDial(centre, kOuterRadius, angleDegrees),
            pointOnDial(centre, kInnerRadius, angleDegrees + kNeedleHalfWidthDegrees), centre};
}

TextAlign labelAlignment(double pointX, double centreX) {
    // Sines of whole quarter turns are not exactly zero; a point that is on the centre line
    // up to rounding counts as on it.
    constexpr double rounding = 1e-9;
    // Example: at 360 degrees x lands about 2.4e-14 left of the centre, not below centre - 1e-9,
    // so the label is centred.
    if (pointX < centreX - rounding) {
        return TextAlign::Right;
    }
    if (pointX <= centreX + kCentredTolerance) {
        return TextAlign::Centre;
    }
    return TextAlign::Left;
}

QString currencySymbol(int currencyAs) {
    switch (currencyAs) {
        case 0:
            return QStringLiteral(" ");
        case 1:
            return QStringLiteral("$");
        case 2:
            return QString(QChar(0x20AC));
        default:
            return {};
    }
}

std::vector<DialLabel> bandLabels(const clsDashboard_Segments& segments, QPointF centre,
                                  int displayAs, int currencyAs) {
    std::vector<DialLabel> labels;
    const QString prefix = displayAs == 1 ? currencySymbol(currencyAs) : QString();
    const int n = segments.Count();
    for (int i = 1; i <= n; ++i) {
        const clsDashboard_Segment& s = *segments.Item(i);
        DialLabel start;
        start.text = prefix + s.SegmentFrom_Text(displayAs);
        // The anchors read PlotX_Start and PlotX_End, so plotAngles must already have run on these
        // segments.
        start.anchor = pointOnDial(centre, kOuterRadius, s.PlotX_Start);
        start.top = start.anchor.y() - (s.Index == 1 ? 0.0 : kLabelRaise);
        start.align = labelAlignment(start.anchor.x(), centre.x());
        labels.push_back(start);
        // Only the last segment adds its upper value, so n segments give n + 1 labels.
        if (i == n) {
            DialLabel end;
            end.text = prefix + s.SegmentTo_Text(displayAs);
            end.anchor = pointOnDial(centre, kOuterRadius, s.PlotX_End);
            end.top = end.anchor.y();
            end.align = labelAlignment(end.anchor.x(), centre.x());
            labels.push_back(end);
        }
    }
    return labels;
}

QString valueText(double needleValue, int displayAs, int currencyAs) {
    return displayAs == 1 ? currencySymbol(currencyAs) + decimalText(needleValue)
                          : decimalText(needleValue);
}

QString gaugeErrorMessage(int number, const QString& place, const QString& description) {
    // The two-argument arg fills %2 and %3 in one pass, so a % sequence inside the place is not
    // replaced by the description.
    return QStringLiteral("Error Number: %1\nError found in '%2'\n%3")
        .arg(number)
        .arg(place, description);
}

}  // namespace zun::gauge
