#pragma once

#include <QString>

namespace zun::web {

// A fresh resume token: 128 bits from the operating system's cryptographic random source, as
// 32 lowercase hexadecimal digits. Whoever holds it continues the race it was handed out for,
// so it must not be guessable.
QString newResumeToken();

// True when text has the form of a resume token (so a lookup never sees anything else).
bool looksLikeResumeToken(const QString& text);

}  // namespace zun::web
