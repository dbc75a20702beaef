#pragma once

#include <QHash>
#include <QPointer>
#include <QRectF>
#include <QSize>
#include <QString>
#include <optional>

class QWidget;

namespace zun::ui {

// The size the race screen is laid out for.
inline constexpr int kDesignWidth = 800;
inline constexpr int kDesignHeight = 600;
// Twips per pixel of a 96 dpi display.
inline constexpr int kTwipsPerPixel = 15;

// Horizontal and vertical scale factors; fonts grow by their mean.
struct ScaleFactors {
    double fx = 1;
    double fy = 1;
    double font() const { return (fx + fy) / 2.0; }
};

// The factors that fit a screen laid out for design onto a display of the given size.
ScaleFactors resolutionFactors(QSize display, QSize design = {kDesignWidth, kDesignHeight});

// The factors from the previous window size to the new one; nothing when the previous size
// is empty (no ratio exists).
std::optional<ScaleFactors> resizeFactors(QSize now, QSize previous);

// "Current resolution is " + width + "  by " + height, shown until the first question.
QString resolutionText(QSize display);

// One element's position, size and font size; a font size of 0 or less means no font.
struct ElementGeometry {
    QRectF rect;
    double fontSize = 0;
};

// The element after scaling: left and width by fx, top and height by fy, the font size by
// the font factor when scaleFont is set.
ElementGeometry scaled(const ElementGeometry& element, ScaleFactors f, bool scaleFont);

// Remembers the window size of a screen and turns each later size change into factors.
// The first change after the screen opened (the one its own scaling causes) only marks that
// the first change was seen.
class ResizeTracker {
  public:
    // The window size after the last scaling.
    void remember(QSize size) { previous_ = size; }
    QSize previous() const { return previous_; }
    // Factors for a window that now has size; nothing for the first change or when no
    // ratio exists. The new size is remembered.
    std::optional<ScaleFactors> onResize(QSize size);

  private:
    QSize previous_;
    bool firstResizeSeen_ = false;
};

// Scales every element of a screen: positions, sizes and, when asked, font sizes. Elements
// are the screen's child widgets and the children of plain containers among them (frames,
// group boxes); the inner parts of compound widgets are left to their owners. Exact values
// are kept between calls so repeated scaling does not drift by rounding.
class ScreenScaler {
  public:
    explicit ScreenScaler(QWidget* screen) : screen_(screen) {}

    // Scales the elements by f (fonts by f.font() when scaleFonts) and, when moveWindow,
    // the screen's own window: left and width by fx, top and height by fy.
    void scale(ScaleFactors f, bool scaleFonts, bool moveWindow);

  private:
    struct Exact {
        ElementGeometry value;
        QRect applied;
        double appliedFont = 0;
    };
    ElementGeometry current(QWidget* element);

    QPointer<QWidget> screen_;
    QHash<QWidget*, Exact> exact_;
};

}  // namespace zun::ui
