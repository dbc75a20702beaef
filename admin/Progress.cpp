/*
 * Builds progress reports from stored race data: each pupil's races with per-kind answer sums, the
 * class's hardest kinds, and the pupils needing help because of a low right share or a falling
 * trend. All matching of pupils and race codes goes through idKey, so ids differing only in case
 * or surrounding blanks are the same pupil. KindStat sums the tallies and derives shares and
 * speeds from them, and classProgress joins the class totals, hardest kinds and help list.
 */
#include "admin/Progress.h"

#include <QHash>
#include <QLocale>
#include <algorithm>
#include <cmath>

#include "questions/AnswerKind.h"
#include "store/SameText.h"

namespace zun::admin {
namespace {

// Ids and race codes compare as the database compares them (without regard to case and
// trailing blanks). The same few texts come back tens of thousands of times in a class's
// history, so each is folded once.
QString idKey(const QString& id) {
    // The cache is per thread, so it needs no lock. Once it holds over 100000 texts it is emptied
    // at once, which bounds its memory at the cost of folding texts again.
    thread_local QHash<QString, QString> folded;
    const auto it = folded.constFind(id);
    if (it != folded.constEnd()) {
        return *it;
    }
    if (folded.size() > 100000) {
        folded.clear();
    }
    return *folded.insert(id, id.trimmed().toCaseFolded());
}

KindStat statOf(const store::KindTally& t) {
    return KindStat{t.asked, t.right, t.skipped, t.seconds, t.timed};
}

QString percentText(double share) {
    return QString::number(std::lround(share)) + QLatin1Char('%');
}

// Every pupil's per-kind sums in the data, by pupil key.
QHash<QString, QMap<KindKey, KindStat>> kindsByPupil(const store::ProgressData& data) {
    QHash<QString, QMap<KindKey, KindStat>> out;
    for (const store::KindTally& t : data.tallies) {
        out[idKey(t.participantId)][KindKey{t.kind, t.operation}].add(statOf(t));
    }
    return out;
}

// The data of each pupil on its own, by pupil key: one pass instead of one per pupil.
QHash<QString, store::ProgressData> byPupil(const store::ProgressData& data) {
    QHash<QString, store::ProgressData> out;
    for (const store::ProgressPupil& p : data.pupils) {
        out[idKey(p.participantId)].pupils << p;
    }
    for (const store::ProgressRace& r : data.races) {
        out[idKey(r.participantId)].races << r;
    }
    for (const store::KindTally& t : data.tallies) {
        out[idKey(t.participantId)].tallies << t;
    }
    return out;
}

// Each pupil's answers per race over all kinds, oldest race first (by date, an undated race
// the oldest, then the order written): from the data's race totals when it has them, else
// summed from the per-race tallies.
QHash<QString, QList<KindStat>> raceTotalsByPupil(const store::ProgressData& data) {
    // Only the first record of each pupil and race code is kept, so a race stored twice gives its
    // answers one date and order. The NUL character keeps the pupil part and the code part of the
    // key apart.
    QHash<QString, const store::ProgressRace*> race;  // pupil + race code -> first record
    for (const store::ProgressRace& r : data.races) {
        const QString key = idKey(r.participantId) + QChar(0) + idKey(r.raceCode);
        if (!race.contains(key)) {
            race.insert(key, &r);
        }
    }
    // Race totals are used when present; otherwise the per-kind tallies are summed per race.
    const QList<store::KindTally>& source =
        data.raceTotals.isEmpty() ? data.tallies : data.raceTotals;
    // Keyed by date, then order, so values() come out oldest first, with a null date before any
    // valid one. Tallies without a matching race record are skipped.
    QHash<QString, QMap<std::pair<QDate, int64_t>, KindStat>> sums;
    for (const store::KindTally& t : source) {
        const auto r = race.constFind(idKey(t.participantId) + QChar(0) + idKey(t.raceCode));
        if (r == race.constEnd()) {
            continue;
        }
        sums[idKey(t.participantId)][{(*r)->date, (*r)->order}].add(statOf(t));
    }
    QHash<QString, QList<KindStat>> out;
    for (auto it = sums.cbegin(); it != sums.cend(); ++it) {
        out.insert(it.key(), it->values());
    }
    return out;
}

}  // namespace

QString kindLabel(const KindKey& key) {
    // Kinds outside the caption table are labelled Lainnya. The operation, when present, follows
    // in brackets.
    const QString name = key.kind >= 0 && key.kind < questions::kAnswerKinds
                             ? QString::fromUtf8(questions::kAnswerKindCaptions[key.kind])
                             : QStringLiteral("Lainnya");
    return key.operation.isEmpty() ? name : name + QStringLiteral(" (") + key.operation + u')';
}

void KindStat::add(const KindStat& o) {
    asked += o.asked;
    right += o.right;
    skipped += o.skipped;
    seconds += o.seconds;
    timed += o.timed;
}

// -1 marks a kind with no answers, and callers test for it as below zero. For example, 7 right of
// 10 gives 70.
double KindStat::sharePercent() const {
    return asked > 0 ? 100.0 * right / asked : -1;
}

// Counts timed answers only: 30 timed answers in 90 seconds give 20 per minute. Returns -1 when
// there is no timing.
double KindStat::perMinute() const {
    return timed > 0 && seconds > 0 ? 60.0 * timed / seconds : -1;
}

// A recorded ending equal to one of the four texts, after trimming, wins and comes back in its
// fixed spelling. Otherwise a total of 0 means not started, a Race status means still running, and
// anything else counts as stopped.
QString progressEnding(const store::ProgressRace& r) {
    for (const char* ended : {"Finish", "Out", "Game Over", "Dihentikan"}) {
        if (store::sameText(r.ending.trimmed(), QString::fromLatin1(ended))) {
            return QString::fromLatin1(ended);
        }
    }
    if (r.total == 0) {
        return QStringLiteral("Belum Mulai");
    }
    if (store::sameText(r.status.trimmed(), u"Race")) {
        return QStringLiteral("Race");
    }
    return QStringLiteral("Dihentikan");
}

// Without a matching pupil row the result keeps only the id given. When several rows match, the
// last one wins.
PupilProgress pupilProgress(const store::ProgressData& data, const QString& participantId) {
    PupilProgress p;
    const QString me = idKey(participantId);
    p.pupil.participantId = participantId;
    for (const store::ProgressPupil& pupil : data.pupils) {
        if (idKey(pupil.participantId) == me) {
            p.pupil = pupil;
        }
    }
    QList<store::ProgressRace> races;
    for (const store::ProgressRace& r : data.races) {
        if (idKey(r.participantId) == me) {
            races << r;
        }
    }
    std::stable_sort(races.begin(), races.end(), [](const auto& a, const auto& b) {
        if (a.date != b.date) {
            return a.date < b.date;  // an undated race counts as the oldest
        }
        return a.order < b.order;
    });
    // Races are deduplicated by their folded code, and the oldest record gives the point. All
    // tallies of that code land on it.
    QHash<QString, qsizetype> raceAt;
    for (const store::ProgressRace& r : races) {
        const QString code = idKey(r.raceCode);
        if (raceAt.contains(code)) {
            continue;  // a second record of the same race shares its answers
        }
        RacePoint point;
        point.raceCode = r.raceCode;
        point.date = r.date;
        point.package = r.package;
        point.ending = progressEnding(r);
        point.score = r.score;
        point.group = r.raceCode.startsWith(u'G', Qt::CaseInsensitive);
        raceAt.insert(code, p.races.size());
        p.races << point;
        ++p.endings[point.ending];
        // A code starting with G, in either case, counts as a group race; any other code counts as
        // a practice run.
        ++(point.group ? p.groupRaces : p.practiceRuns);
    }
    QMap<KindKey, KindSeries> series;
    for (const store::KindTally& t : data.tallies) {
        if (idKey(t.participantId) != me) {
            continue;
        }
        const auto at = raceAt.constFind(idKey(t.raceCode));
        if (at == raceAt.constEnd()) {
            continue;
        }
        const KindKey key{t.kind, t.operation};
        const KindStat s = statOf(t);
        RacePoint& race = p.races[*at];
        race.kinds[key].add(s);
        race.all.add(s);
        p.all.add(s);
        KindSeries& k = series[key];
        k.key = key;
        k.total.add(s);
    }
    // Each point holds the index of a race the kind was asked in, oldest first, so races where the
    // kind was absent leave gaps.
    for (auto it = series.begin(); it != series.end(); ++it) {
        for (qsizetype i = 0; i < p.races.size(); ++i) {
            const auto stat = p.races[i].kinds.constFind(it.key());
            if (stat != p.races[i].kinds.constEnd()) {
                it->points << KindSeries::Point{static_cast<int>(i), *stat};
            }
        }
        p.kinds << *it;
    }
    return p;
}

QList<PupilProgress> pupilProgresses(const store::ProgressData& data) {
    // Splitting the data once by pupil spares each pupilProgress call a scan of the whole class.
    const auto own = byPupil(data);
    QList<PupilProgress> out;
    for (const store::ProgressPupil& pupil : data.pupils) {
        out << pupilProgress(own.value(idKey(pupil.participantId)), pupil.participantId);
    }
    return out;
}

// Computes the least-squares slope of the shares against race index 0..n-1. For example, shares
// 60, 50, 40 give -10 per race. Fewer than two shares give 0.
double shareSlope(const QList<double>& shares) {
    const qsizetype n = shares.size();
    if (n < 2) {
        return 0;
    }
    double meanX = (n - 1) / 2.0;
    double meanY = 0;
    for (double y : shares) {
        meanY += y;
    }
    meanY /= static_cast<double>(n);
    double num = 0;
    double den = 0;
    for (qsizetype i = 0; i < n; ++i) {
        num += (static_cast<double>(i) - meanX) * (shares[i] - meanY);
        den += (static_cast<double>(i) - meanX) * (static_cast<double>(i) - meanX);
    }
    return num / den;
}

QString HelpEntry::reason() const {
    QStringList parts;
    if (lowShare) {
        parts << kindLabel(weakest) + QLatin1Char(' ') + percentText(weakestShare) +
                     QStringLiteral(" benar dari ") + QString::number(weakestAsked) +
                     QStringLiteral(" soal");
        for (const KindKey& k : otherWeak) {
            parts << kindLabel(k);
        }
    }
    // The slope is negated so that a fall reads as positive, shown with one decimal in Indonesian
    // format: -2.5 shows as 2,5.
    if (falling) {
        parts << QStringLiteral("menurun %1 poin per lomba")
                     .arg(QLocale(QLocale::Indonesian).toString(-slope, 'f', 1));
    }
    return parts.join(QStringLiteral("; "));
}

QList<HelpEntry> needsHelp(const store::ProgressData& data, const HelpRule& rule) {
    const auto kinds = kindsByPupil(data);
    const auto racesOf = raceTotalsByPupil(data);
    QList<HelpEntry> out;
    for (const store::ProgressPupil& pupil : data.pupils) {
        HelpEntry e;
        e.pupil = pupil;
        QList<std::pair<double, KindKey>> weak;
        const auto mine = kinds.value(idKey(pupil.participantId));
        for (auto it = mine.cbegin(); it != mine.cend(); ++it) {
            // The weakest kind is chosen only among kinds with enough answers. Because the test is
            // a strict less-than, a tie keeps the earlier key.
            if (it->asked < rule.minAnswers) {
                continue;
            }
            const double share = it->sharePercent();
            if (e.weakestShare < 0 || share < e.weakestShare) {
                e.weakestShare = share;
                e.weakest = it.key();
                e.weakestAsked = it->asked;
            }
            if (share < rule.lowSharePercent) {
                weak << std::pair{share, it.key()};
            }
        }
        std::stable_sort(weak.begin(), weak.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        e.lowShare = !weak.isEmpty();
        // The weakest kind is already named with its numbers, so only the weak kinds from the
        // second on are listed.
        for (qsizetype i = 1; i < weak.size(); ++i) {
            e.otherWeak << weak[i].second;
        }
        // The trend over the pupil's last races with enough answers.
        for (const KindStat& r : racesOf.value(idKey(pupil.participantId))) {
            if (r.asked >= rule.minRaceAnswers) {
                e.lastShares << r.sharePercent();
            }
        }
        // Keeps the lastRaces most recent qualifying races. With fewer than minRaces, neither
        // slope nor falling is set.
        while (e.lastShares.size() > rule.lastRaces) {
            e.lastShares.removeFirst();
        }
        if (e.lastShares.size() >= rule.minRaces) {
            e.slope = shareSlope(e.lastShares);
            // For example, a fallPerRace of 5 marks a slope of -5 or steeper.
            e.falling = e.slope <= -rule.fallPerRace;
        }
        if (e.lowShare || e.falling) {
            out << e;
        }
    }
    // Pupils with a low share come first, weakest share first. The rest follow, steepest fall
    // first.
    std::stable_sort(out.begin(), out.end(), [](const HelpEntry& a, const HelpEntry& b) {
        if (a.lowShare != b.lowShare) {
            return a.lowShare;
        }
        return a.lowShare ? a.weakestShare < b.weakestShare : a.slope < b.slope;
    });
    return out;
}

// Sums each kind over the whole class and counts its distinct pupils by folded id. Kinds with
// fewer than minAnswers answers are left out, and the rest are sorted hardest first by right
// share.
QList<HardKind> hardestKinds(const store::ProgressData& data, int minAnswers) {
    QMap<KindKey, HardKind> all;
    QMap<KindKey, QSet<QString>> who;
    for (const store::KindTally& t : data.tallies) {
        const KindKey key{t.kind, t.operation};
        HardKind& h = all[key];
        h.key = key;
        h.stat.add(statOf(t));
        who[key].insert(idKey(t.participantId));
    }
    QList<HardKind> out;
    for (auto it = all.begin(); it != all.end(); ++it) {
        if (it->stat.asked >= minAnswers) {
            it->pupils = static_cast<int>(who[it.key()].size());
            out << *it;
        }
    }
    std::stable_sort(out.begin(), out.end(), [](const HardKind& a, const HardKind& b) {
        return a.stat.sharePercent() < b.stat.sharePercent();
    });
    return out;
}

ClassProgress classProgress(const store::ProgressData& data, const HelpRule& rule) {
    ClassProgress c;
    // Counts race records, so a race stored twice counts twice.
    c.pupils = static_cast<int>(data.pupils.size());
    c.races = static_cast<int>(data.races.size());
    for (const store::KindTally& t : data.tallies) {
        c.all.add(statOf(t));
    }
    c.hardest = hardestKinds(data, rule.minAnswers);
    c.help = needsHelp(data, rule);
    c.shapes = data.shapes;
    return c;
}

}  // namespace zun::admin
