#pragma once

#include <QString>
#include <ostream>
#include <vector>

// Readable QString values in test failures.
inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

namespace zun::testing {

// Texts a pupil or an administrator might type, paste or be tricked into: each must be
// stored exactly as typed or refused with a message, and must never change what a statement
// or a file name does.
struct HostileText {
    const char* label;
    QString text;
};

inline std::vector<HostileText> hostileTexts() {
    return {
        {"apostrophe", QStringLiteral("O'Brien")},
        {"always-true condition", QStringLiteral("' OR '1'='1")},
        {"statement after a quote", QStringLiteral("x'; DELETE FROM t_race; -- ")},
        {"double quotes and backtick", QStringLiteral("\"a\" `b`")},
        {"backslashes", QStringLiteral("a\\'b\\\\c\\")},
        {"percent and underscore", QStringLiteral("%_%")},
        {"thousand characters", QString(1000, QLatin1Char('w'))},
        {"control characters", QStringLiteral("a\tb") + QChar(1) + QStringLiteral("c\x1b[31md")},
        {"line breaks", QStringLiteral("x\r\nPort=1\ny")},
        {"path separators", QStringLiteral("../../etc/passwd")},
        {"right-to-left marks", QStringLiteral("\u202Etxt.exe\u200F \u200Eali")},
    };
}

// The one-line form an INI value takes: line breaks become blanks, surrounding blanks are not
// kept (as the private-profile reader never kept them), at most 254 characters come back.
inline QString iniValueOf(const QString& typed) {
    QString v = typed;
    v.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    return v.trimmed().left(254);
}

}  // namespace zun::testing
