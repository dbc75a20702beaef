/*
 * Builds one participant's plain-text result report from their answer rows. reportText walks the
 * rows once: it sums the scores, counts "bypass" remarks and formats each answer line with
 * reportAnswerLine. It then derives the right and wrong counts. Finally it assembles the header
 * from the first row, the answer lines, the totals and the printing time, and encodes each line as
 * UTF-8.
 */
#include "admin/ReportText.h"

namespace zun::admin {
namespace {

const QString kTab = QStringLiteral("\t");

// A count that may be a half: "7", "7.5" (with the locale's decimal separator).
QString countText(double value, const QLocale& locale) {
    QLocale l = locale;
    // Without grouping, 1234.5 never shows a thousands separator, in any locale.
    l.setNumberOptions(QLocale::OmitGroupSeparator);
    // 'g' with 15 significant digits drops trailing zeros: 7.0 shows as "7", and 7.5 as "7.5" or
    // "7,5".
    return l.toString(value, 'g', 15);
}

}  // namespace

QString reportAnswerLine(int number, const store::AnswerRow& row) {
    return QString::number(number) + QStringLiteral(").") + kTab + row.question + kTab +
           QStringLiteral("jwb: ") + row.answer + kTab + QStringLiteral(" (") + row.remark +
           QStringLiteral(")") + kTab + QStringLiteral("key: ") + row.key;
}

QByteArray reportText(const QList<store::AnswerRow>& rows, const QDateTime& printedAt,
                      const QLocale& locale) {
    const QString stars(61, QLatin1Char('*'));
    const QString rule(62, QLatin1Char('_'));
    // front() on an empty list is undefined behaviour, which is why rows must not be empty.
    const store::AnswerRow& first = rows.front();
    qint64 total = 0;
    int bypassRows = 0;
    QStringList answers;
    for (int i = 0; i < rows.size(); ++i) {
        total += rows[i].value;
        if (rows[i].remark == QStringLiteral("bypass")) {
            ++bypassRows;
        }
        answers << reportAnswerLine(i + 1, rows[i]);
    }
    // Half the score total counts as right answers, so an odd total gives a half. Example: values
    // summing to 15 give 7.5.
    const double right = static_cast<double>(total) / 2.0;
    // Example: 20 rows, total 30 and 2 bypass rows give right 15 and wrong 20 - (15 + 2) = 3.
    const double wrong = static_cast<double>(rows.size()) - (right + bypassRows);

    QStringList lines;
    lines << QStringLiteral("VORTANIX") << stars
          << QStringLiteral("Kode Race") + kTab + QStringLiteral(":") + first.raceCode
          << QStringLiteral("ID Peserta") + kTab + QStringLiteral(":") + first.participantId
          << QStringLiteral("Nama Peserta") + kTab + QStringLiteral(":") + first.name
          << QStringLiteral("Asal Sekolah") + kTab + QStringLiteral(":") + first.school << rule;
    lines << answers;
    lines << rule
          << QStringLiteral("Jumlah Benar") + kTab + QStringLiteral(":") +
                 countText(right, locale) + QStringLiteral(" soal")
          << QStringLiteral("Jumlah Salah") + kTab + QStringLiteral(":") +
                 countText(wrong, locale) + QStringLiteral(" soal")
          << QStringLiteral("Jumlah Bypass") + kTab + QStringLiteral(":") +
                 QString::number(bypassRows) + QStringLiteral(" soal")
          << QStringLiteral("Total Soal") + kTab + QStringLiteral(":") +
                 QString::number(rows.size()) + QStringLiteral(" soal")
          << QStringLiteral("Total skor") + kTab + QStringLiteral(":") + QString::number(total) +
                 QStringLiteral(" point")
          << stars
          << locale.toString(printedAt.date(), QStringLiteral("dddd dd MMMM yyyy")) +
                 QLatin1Char(' ') + printedAt.time().toString(QStringLiteral("HH:mm:ss"));
    QByteArray out;
    for (const QString& line : lines) {
        // Every line, the last included, ends with CR LF.
        out += line.toUtf8() + "\r\n";
    }
    return out;
}

}  // namespace zun::admin
