/*
 * Reads the number at the start of a text with three grammars; each scans a prefix, and any prefix
 * that fails to convert gives 0.
 */
#include "config/LeadingNumber.h"

#include <QRegularExpression>

namespace zun::config {

double leadingTypedNumber(const QString& text) {
    const QString t = text.trimmed();
    qsizetype end = 0;
    if (end < t.size() && (t[end] == u'-' || t[end] == u'+'))
        ++end;
    while (end < t.size() && t[end].isDigit())
        ++end;
    // At most one '.' is taken, so "1.2.3" reads as 1.2 here.
    if (end < t.size() && t[end] == u'.') {
        ++end;
        while (end < t.size() && t[end].isDigit())
            ++end;
    }
    bool ok = false;
    const double v = t.left(end).toDouble(&ok);
    return ok ? v : 0.0;
}

double leadingStoredNumber(const QString& text) {
    const QString s = text.trimmed();
    int end = 0;
    if (end < s.size() && (s[end] == QLatin1Char('-') || s[end] == QLatin1Char('+'))) {
        ++end;
    }
    // Digits and dots are taken in any mix, so "1.2.3" is read whole, fails to convert and gives
    // 0.
    while (end < s.size() && (s[end].isDigit() || s[end] == QLatin1Char('.'))) {
        ++end;
    }
    bool ok = false;
    const double d = s.left(end).toDouble(&ok);
    return ok ? d : 0.0;
}

double leadingNumberWithExponent(const QString& text) {
    static const QRegularExpression number(
        QStringLiteral("^\\s*([+-]?(\\d+(\\.\\d*)?|\\.\\d+)([eE][+-]?\\d+)?)"));
    const QRegularExpressionMatch m = number.match(text);
    // Leading white space is matched but not captured, so only the number itself converts.
    return m.hasMatch() ? m.captured(1).toDouble() : 0.0;
}

}  // namespace zun::config
