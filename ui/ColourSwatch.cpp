/*
 * Converts participant colour codes into Qt colours and into small framed square icons, including
 * codes typed as text.
 */
#include "ui/ColourSwatch.h"

#include <QPainter>
#include <QPixmap>

#include "core/ColourCode.h"

namespace zun::ui {

QColor colourOfCode(int code) {
    const Rgb c = zun::colourOfCode(code);
    return QColor(c.r, c.g, c.b);
}

QIcon colourSwatch(int code, int size) {
    QPixmap pix(size, size);
    pix.fill(Qt::transparent);
    QPainter p(&pix);
    p.setPen(QColor(60, 60, 60));
    p.setBrush(colourOfCode(code));
    // Width and height are size minus one so the one-pixel outline stays inside the pixmap: at
    // size 14 it runs over pixels 0 to 13.
    p.drawRect(0, 0, size - 1, size - 1);
    return QIcon(pix);
}

QIcon colourSwatchOfText(const QString& text, int size) {
    bool whole = false;
    // Surrounding spaces are dropped first, so " 12 " still counts as whole, while "12a" or an
    // empty text gives a null icon.
    const int code = text.trimmed().toInt(&whole);
    return whole ? colourSwatch(code, size) : QIcon();
}

}  // namespace zun::ui
