#pragma once

#include <QChar>
#include <QString>
#include <QStringList>

namespace zun::admin {

// How a CSV file separates its fields and writes the fraction of a number. A spreadsheet set
// to a locale with a decimal comma (Indonesian among them) reads ";" between fields and ","
// in numbers; one with a decimal point reads "," and ".".
struct CsvDialect {
    QChar fieldSeparator = u',';
    QChar decimalPoint = u'.';
};

// The dialect that goes with numbers written with decimalPoint.
CsvDialect csvDialectFor(QChar decimalPoint);

// The dialect of the locale the program shows its numbers in.
CsvDialect shownCsvDialect();

// The two dialects offered when saving, as file-dialog filters, the shown one first; and the
// dialect of a filter (the shown one for any other text).
QStringList csvFilters();
CsvDialect csvDialectOfFilter(const QString& filter);

// One field of a CSV line: quoted when it holds the field separator, a quote or a line
// break; a text field that a spreadsheet would read as a formula (=, +, -, @, tab, CR first)
// gets a leading '.
QString csvField(QString value, bool text, QChar fieldSeparator = u',');

// A number as stored or computed (with "." before its fraction) written with decimalPoint;
// any other text is left as it is.
QString decimalText(const QString& stored, QChar decimalPoint);

}  // namespace zun::admin
