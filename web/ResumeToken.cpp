/*
 * Makes resume tokens and checks that a text has their exact shape before it is used for a lookup.
 */
#include "web/ResumeToken.h"

#include <QByteArray>
#include <QRandomGenerator>
#include <array>

namespace zun::web {

// Four 32-bit words give 16 bytes, and toHex() turns them into 32 lowercase digits, which is
// exactly the form looksLikeResumeToken() accepts.
QString newResumeToken() {
    std::array<quint32, 4> words{};
    // QRandomGenerator::system() reads the kernel's random source (getrandom).
    QRandomGenerator::system()->fillRange(words.data(), words.size());
    const QByteArray bytes(reinterpret_cast<const char*>(words.data()),
                           static_cast<int>(sizeof(words)));
    return QString::fromLatin1(bytes.toHex());
}

// Only '0'-'9' and 'a'-'f' pass, so a token written in uppercase, or 31 or 33 characters long, is
// rejected.
bool looksLikeResumeToken(const QString& text) {
    if (text.size() != 32) {
        return false;
    }
    for (const QChar c : text) {
        const bool digit = c >= QLatin1Char('0') && c <= QLatin1Char('9');
        const bool hex = c >= QLatin1Char('a') && c <= QLatin1Char('f');
        if (!digit && !hex) {
            return false;
        }
    }
    return true;
}

}  // namespace zun::web
