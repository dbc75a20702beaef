/*
 * Chooses a CSV dialect (field separator and decimal mark) from the locale or from a save dialog's
 * filter text, and formats single fields and numbers. The two filter texts link csvFilters with
 * csvDialectOfFilter: the dialog hands back one of them, and an exact match turns it into a
 * dialect again.
 */
#include "admin/CsvField.h"

#include <QLocale>

namespace zun::admin {
namespace {

const QString kCommaFilter = QStringLiteral("CSV untuk spreadsheet berbahasa Indonesia (*.csv)");
const QString kPointFilter = QStringLiteral("CSV dengan koma dan titik desimal (*.csv)");

}  // namespace

CsvDialect csvDialectFor(QChar decimalPoint) {
    // A decimal comma takes ';' between fields so that "12,5" is not split in two; any other mark
    // gives ',' and '.'.
    return decimalPoint == u',' ? CsvDialect{u';', u','} : CsvDialect{u',', u'.'};
}

CsvDialect shownCsvDialect() {
    const QString point = QLocale().decimalPoint();
    // Only the first character of the locale's decimal point is used; an empty one counts as '.'.
    return csvDialectFor(point.isEmpty() ? QChar(u'.') : point.front());
}

QStringList csvFilters() {
    return shownCsvDialect().decimalPoint == u',' ? QStringList{kCommaFilter, kPointFilter}
                                                  : QStringList{kPointFilter, kCommaFilter};
}

CsvDialect csvDialectOfFilter(const QString& filter) {
    if (filter == kCommaFilter) {
        return csvDialectFor(u',');
    }
    if (filter == kPointFilter) {
        return csvDialectFor(u'.');
    }
    // Any other text, the empty string included, falls back to the locale's dialect.
    return shownCsvDialect();
}

QString csvField(QString value, bool text, QChar fieldSeparator) {
    // The apostrophe is added before quoting, so it ends up inside the quotes: "-5,2" with
    // separator ',' becomes "'-5,2", then "\"'-5,2\"".
    if (text && !value.isEmpty() && QStringLiteral("=+-@\t\r").contains(value.front())) {
        value.prepend(QLatin1Char('\''));
    }
    if (value.contains(fieldSeparator) || value.contains(QLatin1Char('"')) ||
        value.contains(QLatin1Char('\n')) || value.contains(QLatin1Char('\r'))) {
        // Each quote inside the field is doubled, as CSV readers expect within a quoted field.
        value.replace(QLatin1Char('"'), QStringLiteral("\"\""));
        value = QLatin1Char('"') + value + QLatin1Char('"');
    }
    return value;
}

QString decimalText(const QString& stored, QChar decimalPoint) {
    bool number = false;
    // The number itself is discarded; parsing with the C locale only tests that stored is a number
    // with '.', so "12.5" becomes "12,5" while "12a" stays as it is.
    QLocale::c().toDouble(stored, &number);
    if (!number || decimalPoint == u'.') {
        return stored;
    }
    QString shown = stored;
    return shown.replace(QLatin1Char('.'), decimalPoint);
}

}  // namespace zun::admin
