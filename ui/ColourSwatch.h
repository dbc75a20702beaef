#pragma once

#include <QColor>
#include <QIcon>
#include <QString>

namespace zun::ui {

// The colour a participant's colour code draws with.
QColor colourOfCode(int code);

// A small filled square of the colour of code, for lists and drop-downs.
QIcon colourSwatch(int code, int size = 14);

// The swatch of a typed colour text; a null icon when the text is not a whole number.
QIcon colourSwatchOfText(const QString& text, int size = 14);

}  // namespace zun::ui
