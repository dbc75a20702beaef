/*
 * Makes, shows and normalises the pupils' password in its class-code form: ten characters from a
 * fixed alphabet, stored ungrouped and shown as two groups of five. Text without that shape passes
 * through unchanged (only trimmed when typed), so a password the teacher chose is kept as it is.
 * The stored value goes to "Password Peserta" in config.ini.
 */
#include "config/ClassCode.h"

#include <QDir>
#include <QRandomGenerator>
#include <cstring>

#include "config/ConnectionSettings.h"
#include "config/Ini.h"

namespace zun::config {
namespace {

constexpr char kAlphabet[] = "ACDEFHJKMNPQRTUVWXY3479";
constexpr int kGroup = 5;

bool hasClassCodeShape(const QString& s) {
    if (s.size() != kClassCodeLength) {
        return false;
    }
    for (const QChar c : s) {
        // A character passes only when it is ASCII and found in the alphabet.
        if (c.unicode() > 127 || !std::strchr(kAlphabet, c.toLatin1())) {
            return false;
        }
    }
    return true;
}

}  // namespace

QString newClassCode() {
    // The size leaves out the string's terminating NUL, so bounded() picks only real letters.
    constexpr int size = static_cast<int>(sizeof(kAlphabet) - 1);
    QString code;
    for (int i = 0; i < kClassCodeLength; ++i) {
        code += QLatin1Char(kAlphabet[QRandomGenerator::system()->bounded(size)]);
    }
    return code;
}

QString classCodeShown(const QString& pupilPassword) {
    if (!hasClassCodeShape(pupilPassword)) {
        return pupilPassword;
    }
    return pupilPassword.left(kGroup) + QLatin1Char('-') + pupilPassword.mid(kGroup);
}

QString pupilPasswordFromTyped(const QString& typed) {
    // For example, "kmr7p-x3dha" becomes "KMR7PX3DHA". Text that lacks the shape after removing
    // dashes, spaces and tabs is returned trimmed, in its typed case.
    QString compact = typed.toUpper();
    compact.remove(QLatin1Char('-'));
    compact.remove(QLatin1Char(' '));
    compact.remove(QLatin1Char('\t'));
    if (hasClassCodeShape(compact)) {
        return compact;
    }
    return typed.trimmed();
}

bool isBuiltInPupilPassword(const QString& password) {
    return password == QString::fromLatin1(kBuiltInPupilPassword);
}

bool needsNewClassCode(const QString& configuredPupilPassword) {
    return configuredPupilPassword.isEmpty() || isBuiltInPupilPassword(configuredPupilPassword);
}

QString classCodeOf(const QString& home) {
    return classCodeShown(readConnectionSettings(home).pupilPassword);
}

bool storePupilPassword(const QString& home, const QString& password) {
    QDir().mkpath(home);
    const bool written =
        tulisini(QString::fromLatin1(kIniSection), QString::fromLatin1(kKeyPupilPassword), password,
                 configIniPath(home));
    // The file is protected even when writing failed; the result reports only the write.
    protectConfigFile(home);
    return written;
}

}  // namespace zun::config
