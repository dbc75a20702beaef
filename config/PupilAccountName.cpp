/*
 * Derives a pupil's database account name from the race database's name and the participant id,
 * folded for case, accents and trailing blanks, and checks whether a user name has that derived
 * shape.
 */
#include "config/PupilAccountName.h"

#include <QCryptographicHash>
#include <QRegularExpression>

namespace zun::config {
namespace {

QString canonicalId(const QString& id) {
    QString s = id;
    while (s.endsWith(QLatin1Char(' '))) {
        s.chop(1);
    }
    // Decomposition splits "ú" into "u" plus a combining acute, a non-spacing mark the loop drops,
    // so "Búdi " becomes "BUDI".
    const QString decomposed = s.normalized(QString::NormalizationForm_D);
    QString bare;
    bare.reserve(decomposed.size());
    for (const QChar c : decomposed) {
        if (c.category() != QChar::Mark_NonSpacing) {
            bare.append(c);
        }
    }
    return bare.toUpper();
}

}  // namespace

QString pupilAccountName(const QString& databaseName, const QString& participantId) {
    const QByteArray source =
        databaseName.toUtf8() + QByteArrayLiteral("\n") + canonicalId(participantId).toUtf8();
    const QByteArray hex =
        QCryptographicHash::hash(source, QCryptographicHash::Sha256).toHex().left(32);
    return QStringLiteral("zp_") + QString::fromLatin1(hex);
}

QString pupilAccountPassword(const QString& typed) {
    return typed.toUpper();
}

bool isPupilAccountName(const QString& user) {
    static const QRegularExpression shape(QStringLiteral("^zp_[0-9a-f]{32}$"));
    return shape.match(user).hasMatch();
}

}  // namespace zun::config
