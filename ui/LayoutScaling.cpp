/*
 * Turns display and window sizes into horizontal and vertical scale factors and applies them to a
 * screen's widgets. The free functions compute factors and scaled geometry. ResizeTracker keeps
 * the last window size, so each resize after the first yields a ratio. ScreenScaler walks the
 * screen's widget tree and works out every target from stored exact values when the widget is
 * unchanged since the last call. It then sets all geometries and fonts and keeps the new exact
 * values for the next call.
 */
#include "ui/LayoutScaling.h"

#include <QAbstractScrollArea>
#include <QFrame>
#include <QGroupBox>
#include <QWidget>
#include <cmath>

namespace zun::ui {

// Example: a 1024x768 display against the 800x600 design gives fx 1.28 and fy 1.28.
ScaleFactors resolutionFactors(QSize display, QSize design) {
    return {static_cast<double>(display.width()) / design.width(),
            static_cast<double>(display.height()) / design.height()};
}

std::optional<ScaleFactors> resizeFactors(QSize now, QSize previous) {
    // A zero or negative size on either side yields no factors, never a division by zero or a
    // negative ratio.
    if (previous.width() <= 0 || previous.height() <= 0 || now.width() <= 0 || now.height() <= 0) {
        return std::nullopt;
    }
    return ScaleFactors{static_cast<double>(now.width()) / previous.width(),
                        static_cast<double>(now.height()) / previous.height()};
}

QString resolutionText(QSize display) {
    return QStringLiteral("Current resolution is %1  by %2")
        .arg(display.width())
        .arg(display.height());
}

// Example: rect (10,20,100,30) with fx 2 and fy 1.5 becomes (20,30,200,45). With scaleFont, a font
// of 8 grows by (2+1.5)/2 = 1.75 to 14, while a font of 0 stays 0.
ElementGeometry scaled(const ElementGeometry& e, ScaleFactors f, bool scaleFont) {
    ElementGeometry out;
    out.rect = QRectF(e.rect.left() * f.fx, e.rect.top() * f.fy, e.rect.width() * f.fx,
                      e.rect.height() * f.fy);
    out.fontSize = (scaleFont && e.fontSize > 0) ? e.fontSize * f.font() : e.fontSize;
    return out;
}

// The first call only sets the flag and leaves previous_ alone, so the size given to remember()
// stays the base. Later calls compare with the last size and then store the new one, even when no
// factors result.
std::optional<ScaleFactors> ResizeTracker::onResize(QSize size) {
    if (!firstResizeSeen_) {
        firstResizeSeen_ = true;
        return std::nullopt;
    }
    const std::optional<ScaleFactors> f = resizeFactors(size, previous_);
    previous_ = size;
    return f;
}

namespace {

// A plain container whose children are elements of the screen too.
bool isContainer(const QWidget* w) {
    // Meta-objects are compared exactly, so subclasses of QWidget or QFrame such as QLabel count
    // as leaves, while any QGroupBox subclass is descended into.
    const QMetaObject* mo = w->metaObject();
    return mo == &QWidget::staticMetaObject || mo == &QFrame::staticMetaObject ||
           qobject_cast<const QGroupBox*>(w) != nullptr;
}

void collectElements(QWidget* parent, QList<QWidget*>& out) {
    for (QObject* child : parent->children()) {
        auto* w = qobject_cast<QWidget*>(child);
        // Top-level windows and Qt's helper widgets, whose object names start with qt_, are not
        // elements.
        if (w == nullptr || w->isWindow() || w->objectName().startsWith(QStringLiteral("qt_"))) {
            continue;
        }
        out << w;
        if (isContainer(w)) {
            collectElements(w, out);
        }
    }
}

double fontSizeOf(const QWidget* w) {
    const QFont f = w->font();
    // A font set in pixels reports a point size of -1, so the pixel size is used instead.
    return f.pointSizeF() > 0 ? f.pointSizeF() : f.pixelSize();
}

// The edges are rounded rather than the width and height, so neighbouring elements stay touching.
// Example: left 10.4 and right 20.6 give left 10 and width 11. A right edge left of the left edge
// gives width 0.
QRect rounded(const QRectF& r) {
    const int left = static_cast<int>(std::lround(r.left()));
    const int top = static_cast<int>(std::lround(r.top()));
    return QRect(left, top, std::max(0, static_cast<int>(std::lround(r.right())) - left),
                 std::max(0, static_cast<int>(std::lround(r.bottom())) - top));
}

}  // namespace

ElementGeometry ScreenScaler::current(QWidget* element) {
    const auto it = exact_.constFind(element);
    const QRect now = element->geometry();
    const double font = fontSizeOf(element);
    // Exact values hold only while nobody else moved the element or changed its font.
    if (it != exact_.constEnd() && it->applied == now && it->appliedFont == font) {
        return it->value;
    }
    // A new element, or one changed by someone else, starts from its live integer geometry, and
    // any earlier fraction is lost.
    return {QRectF(now), font};
}

void ScreenScaler::scale(ScaleFactors f, bool scaleFonts, bool moveWindow) {
    // screen_ is a QPointer, so once the screen is deleted, scaling does nothing.
    if (!screen_) {
        return;
    }
    QList<QWidget*> elements;
    collectElements(screen_, elements);
    // Every new value is computed before any is set: a font set on a container would
    // otherwise reach its children before their own size is read.
    QList<ElementGeometry> targets;
    for (QWidget* e : elements) {
        targets << scaled(current(e), f, scaleFonts);
    }
    QHash<QWidget*, Exact> next;
    for (int i = 0; i < elements.size(); ++i) {
        QWidget* e = elements[i];
        const ElementGeometry& t = targets[i];
        const QRect r = rounded(t.rect);
        e->setGeometry(r);
        if (scaleFonts && t.fontSize > 0) {
            QFont font = e->font();
            if (font.pointSizeF() > 0) {
                font.setPointSizeF(t.fontSize);
            } else {
                // Pixel fonts take whole pixels, at least 1.
                font.setPixelSize(std::max(1, static_cast<int>(std::lround(t.fontSize))));
            }
            e->setFont(font);
        }
        // The geometry and font actually applied are read back, since size limits can make them
        // differ from r. current() compares with these to tell an untouched element.
        next.insert(e, Exact{t, e->geometry(), fontSizeOf(e)});
    }
    // Replacing the whole map drops entries for widgets that are no longer among the elements.
    exact_ = next;
    // The window is scaled from its rounded current geometry, not from exact values.
    if (moveWindow) {
        const QRect g = screen_->geometry();
        screen_->setGeometry(
            rounded(QRectF(g.left() * f.fx, g.top() * f.fy, g.width() * f.fx, g.height() * f.fy)));
    }
}

}  // namespace zun::ui
