// The number and field rules of the CSV files and the grid: plain functions.
#include <gtest/gtest.h>

#include "admin/CsvField.h"

namespace zun::admin {
namespace {

TEST(CsvDialect, aDecimalCommaGoesWithSemicolonsBetweenFields) {
    EXPECT_EQ(csvDialectFor(u',').fieldSeparator, u';');
    EXPECT_EQ(csvDialectFor(u',').decimalPoint, u',');
    EXPECT_EQ(csvDialectFor(u'.').fieldSeparator, u',');
    EXPECT_EQ(csvDialectFor(u'.').decimalPoint, u'.');
    // Both are offered; each filter names its own dialect.
    const QStringList filters = csvFilters();
    ASSERT_EQ(filters.size(), 2);
    EXPECT_NE(csvDialectOfFilter(filters[0]).decimalPoint,
              csvDialectOfFilter(filters[1]).decimalPoint);
}

TEST(CsvDialect, numbersTakeTheSeparatorAndOtherTextsStayAsTheyAre) {
    struct Case {
        const char* stored;
        const char* comma;
    };
    const Case cases[] = {
        {"0.85", "0,85"},   {"12", "12"},       {"-1.5", "-1,5"},
        {"", ""},           {"1e-05", "1e-05"}, {"2026-01-05", "2026-01-05"},
        {"G-0.1", "G-0.1"},
    };
    for (const Case& c : cases) {
        const QString stored = QString::fromLatin1(c.stored);
        EXPECT_EQ(decimalText(stored, u','), QString::fromLatin1(c.comma)) << c.stored;
        EXPECT_EQ(decimalText(stored, u'.'), stored) << c.stored;
    }
}

TEST(CsvDialect, aFieldHoldingItsFilesSeparatorIsQuoted) {
    EXPECT_EQ(csvField(QStringLiteral("Ani; Budi"), true, u';'), QStringLiteral("\"Ani; Budi\""));
    EXPECT_EQ(csvField(QStringLiteral("Ani, Budi"), true), QStringLiteral("\"Ani, Budi\""));
    // A decimal comma between semicolons is a number, not two fields.
    EXPECT_EQ(csvField(QStringLiteral("0,85"), false, u';'), QStringLiteral("0,85"));
    EXPECT_EQ(csvField(QStringLiteral("=1+1"), true, u';'), QStringLiteral("'=1+1"));
}

}  // namespace
}  // namespace zun::admin
