#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QLocale>

#include <QString>
#include <array>
#include "admin/CsvField.h"

#include "store/ClassResultsStore.h"

namespace zun::admin {

// How many questions of one kind a participant dealt with (skips included) and how many of
// them were right.
struct KindShare {
    int asked = 0;
    int right = 0;
};

// The five question kinds: standard, missing operand, conversion, comparison,
// simplification.
inline constexpr int kQuestionKinds = 5;

// One line of the class results.
struct ClassResultRow {
    int rank = 0;  // equal ranks for equal places
    QString participantId;
    QString name;
    QString school;
    int score = 0;
    double right = 0;
    double wrong = 0;
    int skipped = 0;
    double speed = 0;
    int remainingSeconds = 0;
    QString finishAt;  // the server's moment of the finish, sortable text; empty when none
    QString ending;    // raceEnding()
    std::array<KindShare, kQuestionKinds> kinds{};
};

// The class results document of one race.
struct ClassResults {
    QString raceCode;
    QString date;  // of the race, "YYYY-MM-DD"
    QList<ClassResultRow> rows;
    // Kinds that any participant of the race was asked: the document has a column for each.
    std::array<bool, kQuestionKinds> kindsAsked{};
};

// How one participant's race ended: "Finish", "Out" or "Game Over" as the race screen wrote
// it; "Belum Mulai" before the first question; "Dihentikan" when the administrator stopped
// the race or the race screen was closed before the end; "Race" while still racing.
QString raceEnding(const store::ClassRaceRecord& record, bool stoppedByAdmin);

// The one ranking rule of the class results: best score first, then the earlier end (more
// remaining seconds), as the live standings order them; rows equal in both share a rank
// (1, 2, 2, 4) and keep the order they were written in. Sorts rows and fills rank.
void rankClassResults(QList<ClassResultRow>& rows);

// The rows, per-kind shares and ranks of a race's records and answers.
ClassResults buildClassResults(const store::ClassRaceData& data);

// Caption of a question kind ("Standar", ...).
QString kindCaption(int kind);

// The share as a whole percentage, rounded; -1 when nothing of that kind was asked.
int sharePercent(const KindShare& share);

// The class results as CSV in the given dialect (CR LF, UTF-8 with a byte order mark): a caption
// line, then one line per participant in rank order; the per-kind columns hold whole
// percentages (empty when none of that kind was asked). Texts a spreadsheet would run as a
// formula get a leading apostrophe.
QByteArray classResultsCsv(const ClassResults& results, const CsvDialect& dialect = {});

// The class results as an HTML document for printing and PDF: heading, one table row per
// participant, the time it was made. locale formats numbers, dates and day names.
QString classResultsHtml(const ClassResults& results, const QDateTime& printedAt,
                         const QLocale& locale);

}  // namespace zun::admin
