/*
 * Checks that indonesianDate writes a weekday, a two-digit day, a month and a year in Indonesian
 * on any system. The seven cases cover each weekday once, the single-digit days show the zero
 * padding, and an invalid QDate gives an empty string.
 */
#include "admin/IndonesianDate.h"

#include <gtest/gtest.h>

namespace zun::admin {
namespace {

// The class results name the day and month in Indonesian on any machine.
TEST(IndonesianDate, daysAndMonthsAreIndonesianWhateverTheSystemLanguage) {
    const struct {
        QDate date;
        const char* text;
    } cases[] = {
        {QDate(2026, 12, 14), "Senin 14 Desember 2026"},
        {QDate(2026, 1, 6), "Selasa 06 Januari 2026"},
        {QDate(2026, 8, 19), "Rabu 19 Agustus 2026"},
        {QDate(2026, 5, 28), "Kamis 28 Mei 2026"},
        {QDate(2026, 2, 27), "Jumat 27 Februari 2026"},
        {QDate(2026, 10, 3), "Sabtu 03 Oktober 2026"},
        {QDate(2026, 3, 1), "Minggu 01 Maret 2026"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(indonesianDate(c.date), QString::fromUtf8(c.text)) << c.text;
    }
    EXPECT_EQ(indonesianDate(QDate()), QString());
}

}  // namespace
}  // namespace zun::admin
