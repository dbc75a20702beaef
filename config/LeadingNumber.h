#pragma once

#include <QString>

namespace zun::config {

// The number at the start of a text, in the three grammars the program reads texts with.
// Each returns 0 when nothing is read. (Texts a pupil types as answers are read by
// questions::leadingNumber, std-only, with blanks, sign, digits and "." digits.)

// A number typed into a box (the package index at login): surrounding white space, a sign,
// digits, then "." and digits; 0 when that prefix is not a number ("2a" 2, "x" 0, "-" 0).
double leadingTypedNumber(const QString& text);

// A number as the database holds it in a text column (a stored position): leading white
// space, a sign, then digits and "." in any mix; 0 when that run is not one number
// ("3" 3, "1.2.3" 0, "" 0).
double leadingStoredNumber(const QString& text);

// A field of the package settings file: leading white space, a sign, digits with an optional
// fraction (or "." digits) and an optional exponent ("20" 20, " 12abc" 12, "1e2" 100).
double leadingNumberWithExponent(const QString& text);

}  // namespace zun::config
