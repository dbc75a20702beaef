#pragma once

#include <QDate>
#include <QString>

namespace zun::admin {

// A date as the class reads it, whatever the machine's language: Indonesian day and month
// names, "Senin 14 Desember 2026". An invalid date gives an empty text.
QString indonesianDate(const QDate& date);

}  // namespace zun::admin
