/*
 * Turns the text of a class list into participant rows plus per-line problems, and produces
 * passwords and a printable login sheet. parseClassList drops a leading byte order mark and picks
 * the separator from the first line. It then splits the text into quoted-aware records and reads
 * an optional heading line that fixes the column order. Each remaining record is checked, and only
 * rows with no problem are kept, getting a generated password when none is given. generatePassword
 * and loginSheetHtml work on the accepted rows afterwards.
 */
#include "registry/ClassList.h"

#include <QHash>
#include <QRandomGenerator>
#include <QStringList>
#include <algorithm>

#include "core/ColourCode.h"

namespace zun::registry {
namespace {

constexpr int kMaxText = 255;  // the width of the participant table's text columns

enum class Column { Id, Name, Class, Colour, Password, Category };

// One split record: line is the text line it starts on, and unclosedQuote marks a record cut off
// by the end of the text inside quotes.
struct Record {
    int line = 0;
    QStringList cells;
    bool unclosedQuote = false;
};

// Counts comma, semicolon and tab outside quotes on the first line only, and the most frequent
// wins; with none found it stays a comma. Example: "id;nama,x;kelas" counts ';' twice and ','
// once, giving ';'.
QChar pickSeparator(const QString& text) {
    const qsizetype end = text.indexOf(QLatin1Char('\n'));
    const QString first = end < 0 ? text : text.left(end);
    QChar best = QLatin1Char(',');
    qsizetype most = 0;
    bool quoted = false;
    QHash<QChar, qsizetype> counts;
    for (const QChar c : first) {
        if (c == QLatin1Char('"')) {
            quoted = !quoted;
        } else if (!quoted &&
                   (c == QLatin1Char(',') || c == QLatin1Char(';') || c == QLatin1Char('\t'))) {
            // The strict comparison keeps, on a tie, the separator that reached that count first.
            if (++counts[c] > most) {
                most = counts[c];
                best = c;
            }
        }
    }
    return best;
}

// RFC 4180 records: quoted cells may hold separators, doubled quotes and line breaks.
QList<Record> splitRecords(const QString& text, QChar separator) {
    QList<Record> out;
    Record current;
    current.line = 1;
    QString cell;
    bool quoted = false;
    bool cellWasQuoted = false;
    int line = 1;
    // Unquoted cells are trimmed; quoted cells keep their spaces exactly as written.
    auto endCell = [&] {
        current.cells << (cellWasQuoted ? cell : cell.trimmed());
        cell.clear();
        cellWasQuoted = false;
    };
    // nextLine is where the following record starts, so a record whose quoted cell spans several
    // lines still reports the line it began on.
    auto endRecord = [&](int nextLine) {
        endCell();
        out << current;
        current = Record{};
        current.line = nextLine;
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (quoted) {
            if (c == QLatin1Char('"')) {
                // A doubled quote inside a quoted cell stands for one quote character; the second
                // one is skipped.
                if (i + 1 < text.size() && text.at(i + 1) == QLatin1Char('"')) {
                    cell += c;
                    ++i;
                } else {
                    quoted = false;
                }
            } else {
                // Line breaks inside quotes are part of the cell, but they are counted so later
                // records keep correct line numbers.
                if (c == QLatin1Char('\n')) {
                    ++line;
                }
                cell += c;
            }
        } else if (c == QLatin1Char('"') && cell.trimmed().isEmpty()) {
            quoted = true;
            cellWasQuoted = true;
            cell.clear();
        } else if (c == separator) {
            endCell();
        } else if (c == QLatin1Char('\n')) {
            ++line;
            endRecord(line);
        } else if (c != QLatin1Char('\r')) {
            cell += c;
        }
    }
    if (quoted) {
        current.unclosedQuote = true;
    }
    // Emits a last record that has no trailing line break. Text that ends with a line break adds
    // no empty record.
    if (quoted || !cell.isEmpty() || !current.cells.isEmpty()) {
        endRecord(line);
    }
    return out;
}

// True when every cell is whitespace only, and also for a record with no cells.
bool blankRecord(const Record& r) {
    for (const QString& c : r.cells) {
        if (!c.trimmed().isEmpty()) {
            return false;
        }
    }
    return true;
}

std::optional<Column> columnNamed(const QString& heading) {
    static const QList<std::pair<QStringList, Column>> names = {
        {{"id", "id_peserta", "user id", "userid", "user"}, Column::Id},
        {{"nama", "name", "nama pengguna"}, Column::Name},
        {{"kelas", "class"}, Column::Class},
        {{"warna", "kode warna", "colour", "color"}, Column::Colour},
        {{"password", "pass", "kata kunci", "sandi"}, Column::Password},
        {{"kategori", "category"}, Column::Category},
    };
    // Headings match case-insensitively after trimming, against Indonesian and English aliases.
    const QString h = heading.trimmed().toLower();
    for (const auto& [aliases, column] : names) {
        if (aliases.contains(h)) {
            return column;
        }
    }
    return std::nullopt;
}

// A first line that names the id column first, or names only known columns among them the id.
bool isHeading(const Record& r) {
    // A first cell naming the id column is enough; unknown headings after it are then reported one
    // by one.
    if (columnNamed(r.cells.value(0)) == Column::Id) {
        return true;
    }
    bool id = false;
    for (const QString& c : r.cells) {
        const auto column = columnNamed(c);
        // An unknown non-empty cell means the line is data, not a heading. Empty cells from
        // padding are allowed.
        if (!column && !c.isEmpty()) {
            return false;
        }
        id = id || column == Column::Id;
    }
    return id;
}

QString problem(int line, const QString& text) {
    return QStringLiteral("Baris %1: ").arg(line) + text;
}

}  // namespace

// newPassword is called once per accepted row without a password. shortestPassword is the minimum
// a password given in the file must meet.
ClassList parseClassList(const QString& input, const std::function<QString()>& newPassword,
                         int shortestPassword) {
    QString text = input;
    if (text.startsWith(QChar(0xFEFF))) {
        text.remove(0, 1);  // a byte order mark written by spreadsheets
    }
    ClassList out;
    auto report = [&out](int line, const QString& what) {
        out.problems.append({line, problem(line, what)});
    };
    const QList<Record> records = splitRecords(text, pickSeparator(text));

    // Without a heading the order is fixed, and rows need three to five cells: id, name and class
    // at least.
    QList<Column> columns = {Column::Id, Column::Name, Column::Class, Column::Colour,
                             Column::Password};
    qsizetype required = 3;
    qsizetype first = 0;
    while (first < records.size() && blankRecord(records.at(first))) {
        ++first;
    }
    if (first < records.size() && isHeading(records.at(first))) {
        const Record& header = records.at(first);
        QStringList headings = header.cells;
        while (!headings.isEmpty() && headings.last().isEmpty()) {
            headings.removeLast();  // spreadsheets pad lines with empty cells
        }
        columns.clear();
        for (const QString& heading : std::as_const(headings)) {
            const auto column = columnNamed(heading);
            if (!column) {
                report(header.line, QStringLiteral("kolom \"%1\" tidak dikenal").arg(heading));
            } else if (columns.contains(*column)) {
                report(header.line, QStringLiteral("kolom \"%1\" tertulis dua kali").arg(heading));
            }
            // An unknown or repeated heading still takes a slot, read as category, so the columns
            // after it keep their positions.
            columns << column.value_or(Column::Category);
        }
        if (!columns.contains(Column::Name)) {
            report(header.line, QStringLiteral("kolom nama tidak ada"));
        }
        // With a heading, rows need between min(heading count, 3) and the heading count cells.
        // Example: six headings accept rows of 3 to 6 cells.
        required = columns.size();
        ++first;
    }

    QHash<QString, int> seenAt;  // folded id -> line
    for (qsizetype r = first; r < records.size(); ++r) {
        const Record& rec = records.at(r);
        if (blankRecord(rec)) {
            continue;
        }
        if (rec.unclosedQuote) {
            report(rec.line, QStringLiteral("tanda kutip tidak ditutup"));
            continue;
        }
        QStringList cells = rec.cells;
        // Spreadsheets often end every row with empty cells.
        while (cells.size() > required && cells.last().isEmpty()) {
            cells.removeLast();
        }
        // Example: without a heading, "A1,Ani" has 2 cells, below 3, and is reported. With a
        // two-column heading, 2 is enough.
        if (cells.size() < std::min<qsizetype>(required, 3) || cells.size() > columns.size()) {
            report(rec.line, QStringLiteral("jumlah kolom %1, seharusnya %2 sampai %3")
                                 .arg(cells.size())
                                 .arg(std::min<qsizetype>(required, 3))
                                 .arg(columns.size()));
            continue;
        }
        ClassListRow row;
        row.line = rec.line;
        QString colour;
        bool tooLong = false;
        for (qsizetype c = 0; c < cells.size(); ++c) {
            const QString& v = cells.at(c);
            // Length is checked before trimming, on every cell including the password.
            tooLong = tooLong || v.size() > kMaxText;
            switch (columns.at(c)) {
                case Column::Id:
                    row.participant.id = v.trimmed();
                    break;
                case Column::Name:
                    row.participant.nama = v.trimmed();
                    break;
                case Column::Class:
                    row.participant.kelas = v.trimmed();
                    break;
                case Column::Colour:
                    colour = v.trimmed();
                    break;
                case Column::Password:
                    // The password is not trimmed: spaces count as part of it.
                    row.password = v;
                    break;
                case Column::Category:
                    row.participant.kategori = v.trimmed();
                    break;
            }
        }
        bool bad = false;
        if (row.participant.id.isEmpty()) {
            report(rec.line, QStringLiteral("User ID kosong"));
            bad = true;
        }
        if (row.participant.nama.isEmpty()) {
            report(rec.line, QStringLiteral("nama kosong"));
            bad = true;
        }
        if (tooLong) {
            report(rec.line,
                   QStringLiteral("isian terlalu panjang, maksimal %1 huruf").arg(kMaxText));
            bad = true;
        }
        if (!colour.isEmpty()) {
            bool whole = false;
            // Only whole numbers pass: "3.0" or "tiga" is reported rather than read as a code.
            const int code = colour.toInt(&whole);
            if (!whole) {
                report(rec.line,
                       QStringLiteral("kode warna \"%1\" bukan bilangan bulat").arg(colour));
                bad = true;
            } else if (!isColourCode(code)) {
                report(rec.line, QStringLiteral("kode warna %1 di luar 0 sampai 9").arg(code));
                bad = true;
            } else {
                row.participant.warna = code;
            }
        }
        // A generated password is long enough by construction; one the file gives must meet
        // the same minimum as registration.
        if (!row.password.isEmpty() && row.password.size() < shortestPassword) {
            report(rec.line, QStringLiteral("password terlalu pendek, minimal %1 karakter")
                                 .arg(shortestPassword));
            bad = true;
        }
        if (!row.participant.id.isEmpty()) {
            // Ids are compared case-folded, so "Ani" and "ani" clash. An id is recorded even when
            // its row is rejected for another reason, so a later repeat of it is still reported.
            const QString key = row.participant.id.toCaseFolded();
            if (seenAt.contains(key)) {
                report(rec.line, QStringLiteral("User ID %1 sudah ada di baris %2")
                                     .arg(row.participant.id)
                                     .arg(seenAt.value(key)));
                bad = true;
            } else {
                seenAt.insert(key, rec.line);
            }
        }
        if (bad) {
            continue;
        }
        // Generated only after every check passed, so no password is drawn for rejected rows.
        if (row.password.isEmpty()) {
            row.password = newPassword();
            row.passwordGenerated = true;
        }
        out.rows << row;
    }
    if (out.rows.isEmpty() && out.problems.isEmpty()) {
        out.problems.append({0, QStringLiteral("Berkas tidak berisi peserta")});
    }
    return out;
}

// Draws each character from the system random generator over an alphabet without I, L, O, 0 and 1.
// The length is at least 8, or shortestPassword when that is larger.
QString generatePassword(int shortestPassword) {
    static const QString alphabet = QStringLiteral("ABCDEFGHJKMNPQRSTUVWXYZ23456789");
    QString out;
    const int length = std::max(8, shortestPassword);
    for (int i = 0; i < length; ++i) {
        out += alphabet.at(
            static_cast<qsizetype>(QRandomGenerator::system()->bounded(alphabet.size())));
    }
    return out;
}

// One table row per accepted participant, numbered from 1 in the given order.
QString loginSheetHtml(const QList<ClassListRow>& rows) {
    QString html = QStringLiteral(
        "<html><body><h2>Daftar Login Peserta</h2>"
        "<table border=\"1\" cellspacing=\"0\" cellpadding=\"6\" width=\"100%\">"
        "<tr><th>No</th><th>Kelas</th><th>User ID</th><th>Nama</th><th>Password</th></tr>");
    int n = 0;
    for (const ClassListRow& r : rows) {
        // The number fills %1 first, and the four escaped texts then fill %2 to %5. Escaping keeps
        // characters like "<" in names or passwords from breaking the markup.
        html += QStringLiteral(
                    "<tr><td>%1</td><td>%2</td><td>%3</td><td>%4</td>"
                    "<td><tt>%5</tt></td></tr>")
                    .arg(++n)
                    .arg(r.participant.kelas.toHtmlEscaped(), r.participant.id.toHtmlEscaped(),
                         r.participant.nama.toHtmlEscaped(), r.password.toHtmlEscaped());
    }
    html += QStringLiteral("</table></body></html>");
    return html;
}

}  // namespace zun::registry
