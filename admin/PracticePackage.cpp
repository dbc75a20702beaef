/*
 * Turns per-kind answer statistics into a practice package. kindSums adds up the pupils' tallies
 * per kind and operation, practicePackage picks the weakest kinds and weights the package's lines
 * towards them before spreading their model codes through it, and writePracticePackage saves the
 * codes as a CR LF list. practiceModelCode builds each line's code from the kind and operation,
 * using the default range and minutes.
 */
#include "admin/PracticePackage.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <algorithm>
#include <cmath>

#include "questions/AnswerKind.h"

namespace zun::admin {

// T, B and S are the default letters, and any kind not listed keeps them. Negatives is 1 only for
// the negative kind. For example, a fraction subtraction gives K-P-S#0#20#2.
QString practiceModelCode(const KindKey& key, int rangeLimit, int minutes) {
    QString op = QStringLiteral("T");
    if (key.operation == u"-") {
        op = QStringLiteral("K");
    } else if (key.operation == u"x") {
        op = QStringLiteral("M");
    }
    QString number = QStringLiteral("B");
    QString form = QStringLiteral("S");
    switch (key.kind) {
        case questions::kKindFraction:
            number = QStringLiteral("P");
            break;
        case questions::kKindDecimal:
            number = QStringLiteral("Q");
            break;
        case questions::kKindMissingOperand:
            form = QStringLiteral("M");
            break;
        case questions::kKindComparison:
            form = QStringLiteral("C");
            break;
        case questions::kKindConversion:
            form = QStringLiteral("K");
            break;
        case questions::kKindSimplification:
            number = QStringLiteral("3");
            form = QStringLiteral("Q");
            break;
        default:
            break;
    }
    const int negatives = key.kind == questions::kKindNegative ? 1 : 0;
    return QStringLiteral("%1-%2-%3#%4#%5#%6")
        .arg(op, number, form)
        .arg(negatives)
        .arg(rangeLimit)
        .arg(minutes);
}

PracticePackage practicePackage(const QMap<KindKey, KindStat>& kinds, int size, int minAnswers) {
    PracticePackage p;
    for (auto it = kinds.cbegin(); it != kinds.cend(); ++it) {
        if (it->asked > 0) {
            // A kind with too few answers takes 50 percent, so it counts neither as strong nor as
            // weak. Kinds never asked are dropped.
            const double share = it->asked >= minAnswers ? it->sharePercent() : 50.0;
            p.kinds << PracticeLine{it.key(), share, 0};
        }
    }
    if (p.kinds.isEmpty() || size <= 0) {
        p.kinds.clear();
        return p;
    }
    // The sort is stable, so kinds with equal shares keep the map's key order.
    std::stable_sort(p.kinds.begin(), p.kinds.end(),
                     [](const auto& a, const auto& b) { return a.sharePercent < b.sharePercent; });
    if (p.kinds.size() > size) {
        p.kinds.resize(size);
    }
    for (PracticeLine& l : p.kinds) {
        l.lines = 1;
    }
    // Worked example: size 10 with shares 20 and 70. Each kind starts with one line, leaving 8.
    // The weights are 80 + 30 = 110. The exact values are 5.82 and 2.18, whose floors are 5 and 2.
    // The larger remainder gets the one spare line, so the kinds end with 7 and 3 lines.
    const int left = size - static_cast<int>(p.kinds.size());
    double weights = 0;
    for (const PracticeLine& l : p.kinds) {
        weights += std::max(10.0, 100.0 - l.sharePercent);
    }
    QList<std::pair<double, qsizetype>> remainders;
    int given = 0;
    for (qsizetype i = 0; i < p.kinds.size(); ++i) {
        const double exact = left * std::max(10.0, 100.0 - p.kinds[i].sharePercent) / weights;
        const int whole = static_cast<int>(std::floor(exact));
        p.kinds[i].lines += whole;
        given += whole;
        remainders << std::pair{exact - whole, i};
    }
    // The largest remainders take the leftover lines, one each. The sort is stable, so ties go to
    // the weaker kind.
    std::stable_sort(remainders.begin(), remainders.end(),
                     [](const auto& a, const auto& b) { return a.first > b.first; });
    for (qsizetype r = 0; given < left && r < remainders.size(); ++r, ++given) {
        ++p.kinds[remainders[r].second].lines;
    }
    // Spread the lines: one of each kind in turn, weakest first, while any are left.
    QList<int> still;
    for (const PracticeLine& l : p.kinds) {
        still << l.lines;
    }
    // Each pass adds one code for every kind still owed lines, weakest first. For example, 7 and 3
    // lines give A B A B A B A A A A.
    while (p.modelCodes.size() < size) {
        for (qsizetype i = 0; i < p.kinds.size(); ++i) {
            if (still[i] > 0) {
                --still[i];
                p.modelCodes << practiceModelCode(p.kinds[i].key);
            }
        }
    }
    return p;
}

// Ids match after trimming and case folding. An empty list keeps every tally.
QMap<KindKey, KindStat> kindSums(const store::ProgressData& data, const QStringList& participants) {
    QSet<QString> chosen;
    for (const QString& id : participants) {
        chosen.insert(id.trimmed().toCaseFolded());
    }
    QMap<KindKey, KindStat> out;
    for (const store::KindTally& t : data.tallies) {
        if (!chosen.isEmpty() && !chosen.contains(t.participantId.trimmed().toCaseFolded())) {
            continue;
        }
        out[KindKey{t.kind, t.operation}].add(
            KindStat{t.asked, t.right, t.skipped, t.seconds, t.timed});
    }
    return out;
}

// The folder is created first. QSaveFile replaces the target only on commit, so a failed write
// leaves any earlier file as it was.
bool writePracticePackage(const QString& path, const PracticePackage& package) {
    if (!QDir().mkpath(QFileInfo(path).absolutePath())) {
        return false;
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        return false;
    }
    for (const QString& code : package.modelCodes) {
        file.write(code.toUtf8() + "\r\n");
    }
    return file.commit();
}

}  // namespace zun::admin
