#pragma once

#include <QVariant>

#include "core/ColourCode.h"

namespace zun::race {

// The colour of a participant's warna value as stored: a whole number 0 to 9 names a fixed
// colour, anything else (NULL, text, other numbers) the default colour.
Rgb warnaColour(const QVariant& warna);

}  // namespace zun::race
