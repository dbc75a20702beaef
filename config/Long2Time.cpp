#include "config/Long2Time.h"

namespace zun::config {
namespace {

// At least two digits, the minus sign not counted among them: 5 -> "05", -5 -> "-05".
QString twoDigits(int64_t part) {
    QString digits = QString::number(part < 0 ? -part : part).rightJustified(2, QLatin1Char('0'));
    return part < 0 ? QLatin1Char('-') + digits : digits;
}

}  // namespace

QString Long2Time(int32_t seconds) {
    const int64_t s = seconds;  // wide, so that the most negative count has a magnitude
    const int64_t hours = s / 3600;
    const int64_t minutes = (s % 3600) / 60;
    const int64_t secs = s % 60;
    return twoDigits(hours) + QLatin1Char(':') + twoDigits(minutes) + QLatin1Char(':') +
           twoDigits(secs);
}

}  // namespace zun::config
