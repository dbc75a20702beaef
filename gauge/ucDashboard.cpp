/*
 * A half-circle dial widget whose property setters store the value, flag it for persistence, emit
 * propertyChanged and call Main. Main rebuilds scene_ (band polygons, texts and needle) in the
 * reference coordinates of naturalSize(), and paintEvent only replays scene_ under a uniform
 * scale. Plot must run after the segments change, because Main draws nothing until Plot has set
 * scale_. Errors go through report to errorSink_, which logs by default.
 */
#include "gauge/ucDashboard.h"

#include <QClipboard>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPainter>
#include <QPolygonF>
#include <QtDebug>
#include <algorithm>
#include <cmath>

#include "gauge/PixelFont.h"

namespace zun::gauge {

namespace {

QColor toColor(RgbValue c) {
    return QColor(redOf(c), greenOf(c), blueOf(c));
}

// Removes characters from the end of text until it is at most maxWidth wide.
QString fitText(QString text, double maxWidth, const QFontMetricsF& metrics) {
    // A zero or negative width means there is nothing to fit against; the text is returned
    // unchanged.
    if (maxWidth <= 0) {
        return text;
    }
    // Chops one character at a time, so text far wider than maxWidth can end up empty.
    while (!text.isEmpty() && metrics.horizontalAdvance(text) > maxWidth) {
        text.chop(1);
    }
    return text;
}

const QString kPlace_Main = QStringLiteral(" :- Main() (Private Sub)");
const QString kPlace_Plot = QStringLiteral(" :- Plot() (Public Sub)");

}  // namespace

ucDashboard::ucDashboard(QWidget* parent)
    : QWidget(parent),
      errorSink_([](const QString& message) { qWarning().noquote() << message; }),
      titleFont_(pixelFont(15, true)),
      labelFont_(pixelFont(13, false)),
      valueFont_(pixelFont(16, true)) {
    // paintEvent fills the whole rectangle itself, so Qt need not erase the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Display_Demo reaches Main through Segments and Plot, not through changed().
    Display_Demo();
    // A new gauge starts out unchanged for persistence, demo bands included.
    changed_ = false;
}

ucDashboard::~ucDashboard() = default;

void ucDashboard::EditCopy() {
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (clipboard == nullptr) {
        return;
    }
    clipboard->clear();
    clipboard->setImage(picture());
}

// The flag is set and the signal sent before the relayout, so listeners see the new value even if
// Main reports an error.
void ucDashboard::changed(const char* name) {
    changed_ = true;
    emit propertyChanged(QString::fromLatin1(name));
    Main();
}

void ucDashboard::setTitle(const QString& value) {
    title_ = value;
    changed("Title");
}
void ucDashboard::setFooter(const QString& value) {
    footer_ = value;
    changed("Footer");
}
void ucDashboard::setDisplayAs(int value) {
    displayAs_ = value;
    changed("DisplayAs");
}
void ucDashboard::setDisplayValue(bool value) {
    displayValue_ = value;
    changed("DisplayValue");
}
void ucDashboard::setCurrencyAs(int value) {
    currencyAs_ = value;
    changed("CurrencyAs");
}
void ucDashboard::setNeedleValue(double value) {
    needleValue_ = value;
    changed("NeedleValue");
}
void ucDashboard::setNeedleColour(RgbValue value) {
    needleColour_ = value;
    changed("NeedleColour");
}
void ucDashboard::setBackColor(RgbValue value) {
    backColor_ = value;
    changed("BackColor");
}

void ucDashboard::Clear_Segments() {
    // scale_ and scene_ are left as they are, so the old dial stays on screen until the next
    // Segments or Plot.
    if (segments_.Count() > 0) {
        segments_.RemoveAll();
    }
}

void ucDashboard::Segments(double fSegmentFrom, double fSegmentTo, RgbValue tSegmentColour) {
    // Each added segment replots at once, so Display_Demo plots three times.
    segments_.Add_Segment(fSegmentFrom, fSegmentTo, tSegmentColour);
    Plot();
}

void ucDashboard::Plot() {
    try {
        // Cleared first, so a failed computation leaves the dial undrawn rather than drawn with
        // the previous scale.
        scale_.reset();
        const std::optional<DialScale> scale = dialScale(segments_);
        if (scale && plotAngles(segments_, *scale)) {
            scale_ = scale;
        }
        Main();
    } catch (const std::exception& e) {
        // Any standard exception from the scale or angle computation is reported as error 7
        // instead of leaving the slot.
        report(7, kPlace_Plot, QString::fromLocal8Bit(e.what()));
    }
}

void ucDashboard::Display_Demo() {
    Clear_Segments();
    Segments(0, 1000, rgbValue(0, 0, 255));
    Segments(1000, 2500, rgbValue(255, 0, 0));
    Plot();
}

QVariantMap ucDashboard::persistedProperties() const {
    QVariantMap bag;
    bag.insert(QStringLiteral("Title"), title_);
    bag.insert(QStringLiteral("Footer"), footer_);
    bag.insert(QStringLiteral("DisplayAs"), displayAs_);
    bag.insert(QStringLiteral("DisplayValue"), displayValue_);
    bag.insert(QStringLiteral("CurrencyAs"), currencyAs_);
    bag.insert(QStringLiteral("NeedleValue"), needleValue_);
    // Colours are stored as plain unsigned integers, the form restore reads back with toUInt.
    bag.insert(QStringLiteral("NeedleColour"), static_cast<uint>(needleColour_));
    bag.insert(QStringLiteral("BackColor"), static_cast<uint>(backColor_));
    // Handing out the properties counts as saving them, which is why this const method clears the
    // flag.
    const_cast<ucDashboard*>(this)->changed_ = false;
    return bag;
}

void ucDashboard::restore(const QVariantMap& bag) {
    // Each fallback matches the member's default, so an empty bag gives the same gauge as a fresh
    // one apart from segments.
    const auto get = [&](const char* name, const QVariant& fallback) {
        return bag.value(QString::fromLatin1(name), fallback);
    };
    title_ = get("Title", QString()).toString();
    footer_ = get("Footer", QString()).toString();
    displayAs_ = get("DisplayAs", 0).toInt();
    displayValue_ = get("DisplayValue", true).toBool();
    currencyAs_ = get("CurrencyAs", 0).toInt();
    needleValue_ = get("NeedleValue", 0.0).toDouble();
    needleColour_ = get("NeedleColour", 0u).toUInt();
    backColor_ = get("BackColor", static_cast<uint>(rgbValue(255, 255, 255))).toUInt();
    // Restoring neither emits propertyChanged nor marks the gauge changed.
    changed_ = false;
    Main();
}

void ucDashboard::setErrorSink(ErrorSink sink) {
    errorSink_ = std::move(sink);
}

QImage ucDashboard::picture() {
    return grab().toImage();
}

void ucDashboard::report(int number, const QString& place, const QString& description) {
    // An empty sink set through setErrorSink silences errors completely.
    if (errorSink_) {
        errorSink_(gaugeErrorMessage(number, place, description));
    }
}

// Lays out what paintEvent draws: bands, labels, title, footer, value and needle, in the
// reference coordinates of naturalSize().
void ucDashboard::Main() {
    // Starting from an empty scene means anything not re-added below (needle, bands) disappears.
    scene_ = Scene{};
    const QSize natural = naturalSize();
    // The smaller of the two ratios keeps the whole dial visible; for a 540x216 widget the ratios
    // are 2 and 1, so s is 1. The 0.01 floor keeps a zero-sized widget from giving a zero scale
    // and dividing by it below.
    const double s = std::max(0.01, std::min(static_cast<double>(width()) / natural.width(),
                                             static_cast<double>(height()) / natural.height()));
    scene_.scale = s;
    // Without segments or a valid scale only the background is painted.
    if (segments_.Count() == 0 || !scale_) {
        update();
        return;
    }
    // Width is measured in reference units, so in the 540x216 case it is 540 and the dial centres
    // at x 270, in the middle of the wider widget.
    const double logicalWidth = width() / s;
    const double cx = logicalWidth / 2.0;
    double cy = kCentreY;
    if (!title_.isEmpty()) {
        const QString t = fitText(title_, logicalWidth, QFontMetricsF(titleFont_));
        scene_.texts.push_back({t, {cx, kTitleTop}, TextAlign::Centre, &titleFont_});
        // A title pushes the dial's centre down to make room for it.
        cy = kCentreYWithTitle;
    }
    const QPointF centre(cx, cy);
    scene_.centre = centre;
    for (const clsDashboard_Segment& segment : segments_) {
        scene_.bands.emplace_back(bandPolygon(centre, segment.PlotX_Start, segment.PlotX_End),
                                  segment.Colour);
    }
    for (const DialLabel& label : bandLabels(segments_, centre, displayAs_, currencyAs_)) {
        scene_.texts.push_back(
            {label.text, {label.anchor.x(), label.top}, label.align, &labelFont_});
    }
    // Lines below the centre are one label-font height apart: the footer's top sits at cy + h and
    // the value at cy + 2h. Without a footer the value moves up to cy + h.
    double lineTop = cy;
    if (!footer_.isEmpty()) {
        const QFontMetricsF metrics(labelFont_);
        lineTop += metrics.height();
        scene_.texts.push_back({fitText(footer_, logicalWidth, metrics),
                                {cx, lineTop},
                                TextAlign::Centre,
                                &labelFont_});
        lineTop += metrics.height();
    } else {
        lineTop += QFontMetricsF(labelFont_).height();
    }
    if (displayValue_) {
        const QString text = valueText(needleValue_, displayAs_, currencyAs_);
        scene_.texts.push_back({fitText(text, logicalWidth, QFontMetricsF(valueFont_)),
                                {cx, lineTop},
                                TextAlign::Centre,
                                &valueFont_});
    }
    const double needleAngle = angleOfValue(*scale_, needleValue_);
    // A non-finite angle leaves the needle out and raises error 6, but the rest of the scene is
    // still drawn.
    if (std::isfinite(needleAngle)) {
        scene_.needle = needlePolygon(centre, needleAngle);
    } else {
        report(6, kPlace_Main, QStringLiteral("Overflow"));
    }
    update();
}

void ucDashboard::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    Main();
}

void ucDashboard::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // The fill happens before scaling, so it covers the whole widget in device pixels.
    p.fillRect(rect(), toColor(backColor_));
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.scale(scene_.scale, scene_.scale);

    for (const auto& [points, colour] : scene_.bands) {
        const QColor c = toColor(colour);
        p.setPen(QPen(c, 1));
        p.setBrush(c);
        p.drawPolygon(QPolygonF(QList<QPointF>(points.begin(), points.end())));
    }
    // Text stays readable on any background colour.
    p.setPen(toColor(backColor_).lightness() < 128 ? QColor(245, 245, 245) : QColor(25, 25, 25));
    for (const PrintedText& t : scene_.texts) {
        p.setFont(*t.font);
        const QFontMetricsF metrics(*t.font);
        const double w = metrics.horizontalAdvance(t.text);
        double x = t.position.x();
        if (t.align == TextAlign::Right) {
            x -= w;
        } else if (t.align == TextAlign::Centre) {
            x -= w / 2.0;
        }
        // position.y is the top of the line, so the ascent is added to reach the baseline drawText
        // expects.
        p.drawText(QPointF(x, t.position.y() + metrics.ascent()), t.text);
    }
    if (!scene_.needle.empty()) {
        const QColor c = toColor(needleColour_);
        p.setPen(QPen(c, 1));
        p.setBrush(c);
        p.drawPolygon(QPolygonF(QList<QPointF>(scene_.needle.begin(), scene_.needle.end())));
        // The hub is drawn only together with the needle, with a radius of 6 reference units.
        p.drawEllipse(scene_.centre, 6.0, 6.0);
    }
}

}  // namespace zun::gauge
