/*
 * Formats the standings list's text as "Urutan-<rank>:<name>:<score>". standingsLine builds one
 * line in a single reserved string, standingsText takes those fields from a StandingsLine, and
 * standingsTexts turns a vector of lines into texts in the same order.
 */
#include "race/StandingsLine.h"

#include <charconv>

namespace zun::race {
namespace {

void appendNumber(QString& to, int value) {
    // A 32-bit int needs at most 11 characters, sign included, so sixteen leave room for any
    // value.
    char digits[16];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    to.append(QLatin1StringView(digits, end - digits));
}

}  // namespace

QString standingsLine(int rank, const QString& nama, int skor) {
    // Built in one allocation: a busy race lays out many lines every tenth of a second.
    QString line;
    line.reserve(nama.size() + 24);
    line.append(QLatin1StringView("Urutan-"));
    appendNumber(line, rank);
    line.append(QLatin1Char(':'));
    line.append(nama);
    line.append(QLatin1Char(':'));
    appendNumber(line, skor);
    return line;
}

QString standingsText(const StandingsLine& line) {
    return standingsLine(line.rank, line.nama, line.skor);
}

QStringList standingsTexts(const std::vector<StandingsLine>& lines) {
    QStringList texts;
    texts.reserve(static_cast<qsizetype>(lines.size()));
    for (const StandingsLine& line : lines) {
        texts << standingsText(line);
    }
    return texts;
}

}  // namespace zun::race
