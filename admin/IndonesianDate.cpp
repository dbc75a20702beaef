/*
 * Formats a date through one Indonesian locale built on first use, so the machine's own language
 * plays no part.
 */
#include "admin/IndonesianDate.h"

#include <QLocale>

namespace zun::admin {

QString indonesianDate(const QDate& date) {
    if (!date.isValid()) {
        return {};
    }
    static const QLocale indonesian(QLocale::Indonesian, QLocale::Indonesia);
    return indonesian.toString(date, QStringLiteral("dddd dd MMMM yyyy"));
}

}  // namespace zun::admin
