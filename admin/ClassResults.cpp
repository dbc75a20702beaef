/*
 * Turns a class race's stored records and answers into one ranked line per participant, and
 * renders those lines as CSV or HTML. buildClassResults keeps the first record of each
 * participant, keyed by case-folded id. It then tallies each answer into its participant's share
 * for the question's kind and marks that kind as asked. Last it ranks the rows through
 * rankClassResults. Both writers add a column only for kinds marked in kindsAsked, so the header
 * and every row have the same columns.
 */
#include "admin/ClassResults.h"

#include <QDate>
#include <QHash>
#include <QStringList>
#include <algorithm>
#include <cmath>

#include "admin/CsvField.h"
#include "admin/IndonesianDate.h"
#include "questions/QuestionKindOfText.h"
#include "store/SameText.h"

namespace zun::admin {
namespace {

// A count that may be a half ("7", "7.5").
QString countText(double value, const QLocale& locale) {
    // Group separators are turned off so a count of 1234 is never written "1,234". With 'g' and 15
    // significant digits, 7.0 becomes "7" and 7.5 becomes "7.5".
    QLocale l = locale;
    l.setNumberOptions(QLocale::OmitGroupSeparator);
    return l.toString(value, 'g', 15);
}

// Always two decimals: 3.456 gives "3.46", and 4 gives "4.00".
QString speedText(double value, const QLocale& locale) {
    QLocale l = locale;
    l.setNumberOptions(QLocale::OmitGroupSeparator);
    return l.toString(value, 'f', 2);
}

}  // namespace

// Picks a participant's ending label, in order. First comes a trimmed ending matching "Finish",
// "Out" or "Game Over", returned in the spelling given here. Then "Belum Mulai" for no questions
// and no ending. Then "Race" while the status says so and the admin has not stopped the race.
// Anything else gives "Dihentikan".
QString raceEnding(const store::ClassRaceRecord& r, bool stoppedByAdmin) {
    for (const char* ended : {"Finish", "Out", "Game Over"}) {
        if (store::sameText(r.ending.trimmed(), QString::fromLatin1(ended))) {
            return QString::fromLatin1(ended);
        }
    }
    if (r.totalQuestions == 0 && r.ending.trimmed().isEmpty()) {
        return QStringLiteral("Belum Mulai");
    }
    if (!stoppedByAdmin && store::sameText(r.status.trimmed(), u"Race")) {
        return QStringLiteral("Race");
    }
    return QStringLiteral("Dihentikan");
}

// The comparator puts finishers before non-finishers. Finishers sort among themselves by finishAt
// as text, so earlier times must also compare lower as strings. Ties then go to higher score, then
// to more remaining seconds.
void rankClassResults(QList<ClassResultRow>& rows) {
    // Finishers first, in the order they reached the finish on the server's clock; then the
    // others as the standings rank them.
    const auto ahead = [](const ClassResultRow& a, const ClassResultRow& b) {
        if (a.finishAt.isEmpty() != b.finishAt.isEmpty()) {
            return !a.finishAt.isEmpty();
        }
        if (a.finishAt != b.finishAt) {
            return a.finishAt < b.finishAt;
        }
        if (a.score != b.score) {
            return a.score > b.score;
        }
        return a.remainingSeconds > b.remainingSeconds;
    };
    // stable_sort keeps the input order of rows that match on every key.
    std::stable_sort(rows.begin(), rows.end(), ahead);
    for (qsizetype i = 0; i < rows.size(); ++i) {
        // After sorting, !ahead(prev, cur) means the two rows match on every key. Tied rows share
        // a rank and the next row takes its position, giving ranks 1, 2, 2, 4.
        const bool tied = i > 0 && !ahead(rows[i - 1], rows[i]);
        rows[i].rank = tied ? rows[i - 1].rank : static_cast<int>(i) + 1;
    }
}

ClassResults buildClassResults(const store::ClassRaceData& data) {
    ClassResults out;
    out.raceCode = data.raceCode;
    // Participant ids compare without regard to case, as the database does.
    QHash<QString, qsizetype> rowOf;
    for (const store::ClassRaceRecord& r : data.records) {
        const QString key = r.participantId.toCaseFolded();
        if (rowOf.contains(key)) {
            continue;  // one line per participant
        }
        // The date comes from the first record kept.
        if (out.date.isEmpty()) {
            out.date = r.date;
        }
        ClassResultRow row;
        row.participantId = r.participantId;
        // A record with no name shows the participant id in its place.
        row.name = r.name.isEmpty() ? r.participantId : r.name;
        row.school = r.school;
        row.score = r.score;
        row.right = r.right;
        row.wrong = r.wrong;
        row.skipped = r.skipped;
        row.speed = r.speed;
        row.remainingSeconds = r.remainingSeconds;
        row.finishAt = r.finishAt;
        row.ending = raceEnding(r, data.stoppedByAdmin);
        rowOf.insert(key, out.rows.size());
        out.rows << row;
    }
    // Answers from participants with no record are dropped.
    for (const store::ClassAnswer& a : data.answers) {
        const auto it = rowOf.constFind(a.participantId.toCaseFolded());
        if (it == rowOf.constEnd()) {
            continue;
        }
        const int kind = questions::questionKindOfText(a.question.toStdString());
        KindShare& share = out.rows[*it].kinds[static_cast<size_t>(kind)];
        ++share.asked;
        // Only a positive value counts as right; every answer, right or not, counts as asked.
        if (a.value > 0) {
            ++share.right;
        }
        out.kindsAsked[static_cast<size_t>(kind)] = true;
    }
    rankClassResults(out.rows);
    return out;
}

// Captions follow the kind numbers; a kind outside 0..kQuestionKinds-1 gets an empty string.
QString kindCaption(int kind) {
    static const char* const captions[kQuestionKinds] = {"Standar", "Bilangan Hilang", "Konversi",
                                                         "Komparasi", "Penyederhanaan"};
    return kind >= 0 && kind < kQuestionKinds ? QString::fromLatin1(captions[kind]) : QString();
}

// Returns -1 when nothing of the kind was asked, so the writers can tell that apart from 0%.
// Otherwise the share is rounded: 2 right of 3 gives 66.67, written 67.
int sharePercent(const KindShare& share) {
    if (share.asked <= 0) {
        return -1;
    }
    return static_cast<int>(std::lround(100.0 * share.right / share.asked));
}

// Counts and speed are formatted in the C locale and then given the dialect's decimal separator by
// decimalText. Rank, score and skipped are written as plain integers.
QByteArray classResultsCsv(const ClassResults& results, const CsvDialect& dialect) {
    const QLocale c = QLocale::c();
    // Numbers are written in C and take the dialect's decimal separator afterwards.
    const auto number = [&dialect](const QString& text) {
        return decimalText(text, dialect.decimalPoint);
    };
    const auto field = [&dialect](const QString& text) {
        return csvField(text, true, dialect.fieldSeparator);
    };
    QStringList header = {QStringLiteral("KODE"),  QStringLiteral("PERINGKAT"),
                          QStringLiteral("NAMA"),  QStringLiteral("KELAS"),
                          QStringLiteral("SKOR"),  QStringLiteral("BENAR"),
                          QStringLiteral("SALAH"), QStringLiteral("BYPASS"),
                          QStringLiteral("KEC"),   QStringLiteral("AKHIR LOMBA")};
    for (int k = 0; k < kQuestionKinds; ++k) {
        if (results.kindsAsked[static_cast<size_t>(k)]) {
            header << kindCaption(k).toUpper() + QStringLiteral(" %");
        }
    }
    header << QStringLiteral("ID");
    // The file starts with the UTF-8 byte order mark, and each line ends with CRLF.
    QByteArray out("\xEF\xBB\xBF");
    out += header.join(dialect.fieldSeparator).toUtf8() + "\r\n";
    for (const ClassResultRow& r : results.rows) {
        QStringList f = {field(results.raceCode),
                         QString::number(r.rank),
                         field(r.name),
                         field(r.school),
                         QString::number(r.score),
                         number(countText(r.right, c)),
                         number(countText(r.wrong, c)),
                         QString::number(r.skipped),
                         number(speedText(r.speed, c)),
                         r.ending};
        for (int k = 0; k < kQuestionKinds; ++k) {
            if (results.kindsAsked[static_cast<size_t>(k)]) {
                const int p = sharePercent(r.kinds[static_cast<size_t>(k)]);
                // A kind this participant never answered leaves an empty cell, which keeps the
                // columns aligned.
                f << (p < 0 ? QString() : QString::number(p));
            }
        }
        f << field(r.participantId);
        out += f.join(dialect.fieldSeparator).toUtf8() + "\r\n";
    }
    return out;
}

QString classResultsHtml(const ClassResults& results, const QDateTime& printedAt,
                         const QLocale& locale) {
    const auto esc = [](const QString& s) { return s.toHtmlEscaped(); };
    // The stored date is read as yyyy-MM-dd; if it does not parse, the date is left out of the
    // heading.
    const QDate date = QDate::fromString(results.date, QStringLiteral("yyyy-MM-dd"));
    QString h;
    h += QStringLiteral(
        "<html><head><meta charset=\"utf-8\"><style>"
        "body { font-family: 'DejaVu Sans'; font-size: 9pt; }"
        "h1 { font-size: 14pt; margin-bottom: 2pt; }"
        "table.r { border-collapse: collapse; }"
        "table.r th { background-color: #dde4ee; font-weight: bold; }"
        "table.r th, table.r td { border: 1px solid #808080; padding: 3px; }"
        "td.n { text-align: right; }"
        "p.s { font-size: 8pt; color: #404040; }"
        "</style></head><body>");
    h += QStringLiteral("<h1>Hasil Lomba Kelas</h1>");
    h += QStringLiteral("<p>Kode Race: <b>") + esc(results.raceCode) + QStringLiteral("</b>");
    if (date.isValid()) {
        h += QStringLiteral(" &nbsp; Tanggal: ") + esc(indonesianDate(date));
    }
    h += QStringLiteral(" &nbsp; Peserta: ") + QString::number(results.rows.size()) +
         QStringLiteral("</p>");
    h += QStringLiteral(
        "<table class=\"r\" cellspacing=\"0\" cellpadding=\"3\" width=\"100%\"><tr>"
        "<th>No</th><th>Nama</th><th>Kelas</th><th>Skor</th><th>Benar</th><th>Salah</th>"
        "<th>Bypass</th><th>Kec</th><th>Akhir Lomba</th>");
    for (int k = 0; k < kQuestionKinds; ++k) {
        if (results.kindsAsked[static_cast<size_t>(k)]) {
            h += QStringLiteral("<th>") + esc(kindCaption(k)) + QStringLiteral("</th>");
        }
    }
    h += QStringLiteral("</tr>");
    // Number cells skip escaping because their text comes from numbers; text cells go through
    // toHtmlEscaped.
    const auto num = [](const QString& s) {
        return QStringLiteral("<td class=\"n\" align=\"right\">") + s + QStringLiteral("</td>");
    };
    const auto cell = [&](const QString& s) {
        return QStringLiteral("<td>") + esc(s) + QStringLiteral("</td>");
    };
    for (const ClassResultRow& r : results.rows) {
        // Unlike the CSV, counts and speed here use the caller's locale.
        h += QStringLiteral("<tr>") + num(QString::number(r.rank)) + cell(r.name) + cell(r.school) +
             num(QString::number(r.score)) + num(countText(r.right, locale)) +
             num(countText(r.wrong, locale)) + num(QString::number(r.skipped)) +
             num(speedText(r.speed, locale)) + cell(r.ending);
        for (int k = 0; k < kQuestionKinds; ++k) {
            if (!results.kindsAsked[static_cast<size_t>(k)]) {
                continue;
            }
            const KindShare& s = r.kinds[static_cast<size_t>(k)];
            const int p = sharePercent(s);
            // A kind never answered shows "-". Otherwise the cell shows the percent with its
            // counts, such as "67% (2/3)".
            h += num(p < 0 ? QStringLiteral("-")
                           : QStringLiteral("%1% (%2/%3)").arg(p).arg(s.right).arg(s.asked));
        }
        h += QStringLiteral("</tr>");
    }
    h += QStringLiteral("</table>");
    h += QStringLiteral(
        "<p class=\"s\">Kolom jenis soal: bagian jawaban benar dari soal jenis itu yang "
        "dikerjakan (bypass terhitung). Peringkat: skor tertinggi, lalu yang lebih dulu "
        "selesai.</p>");
    // The print stamp uses printedAt's date in Indonesian form and its time as HH:mm:ss.
    h += QStringLiteral("<p class=\"s\">Dicetak ") +
         esc(indonesianDate(printedAt.date()) + QLatin1Char(' ') +
             printedAt.time().toString(QStringLiteral("HH:mm:ss"))) +
         QStringLiteral("</p></body></html>");
    return h;
}

}  // namespace zun::admin
