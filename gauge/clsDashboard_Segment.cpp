/*
 * Formats dial numbers as short decimal text and gives a segment's bounds as that text for display
 * styles 0 and 1.
 */
#include "gauge/clsDashboard_Segment.h"

#include <QLocale>
#include <cmath>

namespace zun::gauge {

QString decimalText(double value) {
    if (!std::isfinite(value)) {
        return QString::number(value);
    }
    // Example: 2.5 gives 2.500000, trimmed to 2.5; 1000 gives 1000.000000, then 1000. and finally
    // 1000.
    QString text = QString::number(value, 'f', 6);
    while (text.endsWith(QLatin1Char('0'))) {
        text.chop(1);
    }
    if (text.endsWith(QLatin1Char('.'))) {
        text.chop(1);
    }
    // A tiny negative value rounds to -0.000000 and trims to -0, which is shown as 0.
    if (text == QStringLiteral("-0")) {
        text = QStringLiteral("0");
    }
    // The separator comes from the default QLocale at each call.
    const QString separator = QLocale().decimalPoint();
    if (separator != QStringLiteral(".")) {
        text.replace(QLatin1Char('.'), separator);
    }
    return text;
}

namespace {
QString styledText(double value, int displayAs) {
    return (displayAs == 0 || displayAs == 1) ? decimalText(value) : QString();
}
}  // namespace

QString clsDashboard_Segment::SegmentFrom_Text(int displayAs) const {
    return styledText(SegmentFrom, displayAs);
}

QString clsDashboard_Segment::SegmentTo_Text(int displayAs) const {
    return styledText(SegmentTo, displayAs);
}

}  // namespace zun::gauge
