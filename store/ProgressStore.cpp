#include "store/ProgressStore.h"

#include <QHash>
#include <algorithm>

#include "store/Sql.h"

namespace zun::store {
namespace {

// How many of the scope's latest race records the examples of wrong answers are drawn from.
constexpr int kExampleRecords = 500;

// The WHERE conditions over t_peserta AS p and t_race AS r that select the scope, with their
// values appended to values.
QString scopeCondition(const ProgressScope& scope, QVariantList& values, bool withDates) {
    QStringList parts;
    if (!scope.participants.isEmpty()) {
        QStringList marks;
        for (const QString& id : scope.participants) {
            marks << QStringLiteral("?");
            values << id;
        }
        parts << QStringLiteral("p.id_peserta IN (") + marks.join(QStringLiteral(", ")) +
                     QStringLiteral(")");
    } else if (!scope.school.isEmpty()) {
        parts << QStringLiteral("p.kelas = ?");
        values << scope.school;
    }
    if (withDates && scope.from.isValid()) {
        parts << QStringLiteral("r.tgl_race >= ?");
        values << scope.from;
    }
    if (withDates && scope.to.isValid()) {
        parts << QStringLiteral("r.tgl_race <= ?");
        values << scope.to;
    }
    return parts.isEmpty() ? QStringLiteral("1 = 1") : parts.join(QStringLiteral(" AND "));
}

// The races of the scope, once per pupil and race code, as a derived table "s" with the
// pupil's first record of the race (rid) and the pupil's row (pid) as numbers: the counts
// group by those, far smaller keys than the texts.
QString scopeTable(const ProgressScope& scope, QVariantList& values) {
    return QStringLiteral(
               "(SELECT MIN(r.id) AS rid, MIN(p.id) AS pid, r.id_race_det, r.id_peserta FROM "
               "t_race AS r INNER JOIN t_peserta AS p ON p.id_peserta = r.id_peserta WHERE ") +
           scopeCondition(scope, values, true) +
           QStringLiteral(" GROUP BY r.id_race_det, r.id_peserta) AS s");
}

}  // namespace

QStringList progressClasses(const QSqlDatabase& db) {
    Rows q = query(db, QStringLiteral("SELECT DISTINCT kelas FROM t_peserta WHERE kelas IS NOT "
                                      "NULL AND kelas <> '' ORDER BY kelas"));
    QStringList out;
    while (q.next()) {
        out << text(q.value(0));
    }
    return out;
}

QList<ProgressPupil> progressPupils(const QSqlDatabase& db, const ProgressScope& scope) {
    QVariantList values;
    const QString where = scopeCondition(scope, values, false);
    Rows q = query(db,
                   QStringLiteral("SELECT p.id_peserta, p.nama, p.kelas, p.id FROM t_peserta AS p "
                                  "WHERE ") +
                       where + QStringLiteral(" ORDER BY p.nama, p.id_peserta"),
                   values);
    QList<ProgressPupil> out;
    while (q.next()) {
        out << ProgressPupil{text(q.value(0)), text(q.value(1)), text(q.value(2)),
                             q.value(3).toLongLong()};
    }
    return out;
}

namespace {

// Every race record of the scope, in the order written.
void readRaces(const QSqlDatabase& db, const ProgressScope& scope, ProgressData& data) {
    {
        QVariantList values;
        const QString where = scopeCondition(scope, values, true);
        Rows q = query(
            db,
            QStringLiteral("SELECT r.id_peserta, r.id_race_det, r.tgl_race, r.kd_paket, r.Status, "
                           "r.keterangan, r.skor, r.totalsoal, r.id FROM t_race AS r INNER JOIN "
                           "t_peserta AS p ON p.id_peserta = r.id_peserta WHERE ") +
                where + QStringLiteral(" ORDER BY r.id"),
            values);
        while (q.next()) {
            ProgressRace r;
            r.participantId = text(q.value(0));
            r.raceCode = text(q.value(1));
            r.date = q.value(2).toDate();
            r.package = text(q.value(3));
            r.status = text(q.value(4));
            r.ending = text(q.value(5));
            r.score = q.value(6).toInt();
            r.total = q.value(7).toInt();
            r.order = q.value(8).toLongLong();
            data.races << r;
        }
    }
}

// The counts of the scope's records (t_det_race_jumlah, kept with every answer row) joined to
// the scope table "s".
const QString kCountsOfScope = QStringLiteral(
    " INNER JOIN t_det_race_jumlah AS j ON j.id_peserta = s.id_peserta AND j.id_race_det = "
    "s.id_race_det");

// The answers, right answers and skips of a tally from the query's columns at, at + 1, at + 2.
KindTally tallyOf(const QString& participantId, const QString& raceCode, int kind,
                  const QString& operation, const Rows& q, int at) {
    KindTally t;
    t.participantId = participantId;
    t.raceCode = raceCode;
    t.kind = kind;
    t.operation = operation;
    t.asked = q.value(at).toInt();
    t.right = q.value(at + 1).toInt();
    t.skipped = q.value(at + 2).toInt();
    return t;
}

// A pupil's race as the counts know it: one per pupil and race code, however many records the
// pupil has in it; its number is the first record's.
struct RaceOfPupil {
    qsizetype race = 0;  // index into ProgressData::races of that first record
    QDate latestDate;    // the latest date of its records
};

// The races of data.races, newest first (by their first record).
QList<RaceOfPupil> racesOfPupils(const QList<ProgressRace>& races) {
    QHash<QPair<QString, QString>, qsizetype> at;
    QList<RaceOfPupil> out;
    for (qsizetype i = 0; i < races.size(); ++i) {
        const auto key =
            qMakePair(races[i].participantId.toCaseFolded(), races[i].raceCode.toCaseFolded());
        const auto known = at.constFind(key);
        if (known == at.constEnd()) {
            at.insert(key, out.size());
            out << RaceOfPupil{i, races[i].date};
            continue;
        }
        RaceOfPupil& r = out[*known];
        if (races[i].order < races[r.race].order) {
            r.race = i;
        }
        if (races[i].date.isValid() && (!r.latestDate.isValid() || races[i].date > r.latestDate)) {
            r.latestDate = races[i].date;
        }
    }
    std::sort(out.begin(), out.end(), [&races](const RaceOfPupil& a, const RaceOfPupil& b) {
        return races[a.race].order > races[b.race].order;
    });
    return out;
}

// "(t.id_peserta, t.id_race_det) IN ((?, ?), ...)" over the given races, with their values
// appended to values.
QString racesCondition(const QString& table, const QList<ProgressRace>& races,
                       const QList<RaceOfPupil>& chosen, QVariantList& values) {
    QStringList pairs;
    for (const RaceOfPupil& r : chosen) {
        pairs << QStringLiteral("(?, ?)");
        values << races[r.race].participantId << races[r.race].raceCode;
    }
    return QStringLiteral("(%1.id_peserta, %1.id_race_det) IN (").arg(table) +
           pairs.join(QStringLiteral(", ")) + QStringLiteral(")");
}

// The wrong answers given most often for each of data.shapes, from the wrong answers of the
// scope's latest records: a long history costs no more than a short one.
void readExamples(const QSqlDatabase& db, ProgressData& data) {
    if (data.shapes.isEmpty()) {
        return;
    }
    const QList<RaceOfPupil> latest = racesOfPupils(data.races).mid(0, kExampleRecords);
    if (latest.isEmpty()) {
        return;
    }
    QVariantList values;
    const QString records = racesCondition(QStringLiteral("d"), data.races, latest, values);
    QStringList pairs;
    for (const WrongShape& w : data.shapes) {
        pairs << QStringLiteral("(?, ?)");
        values << w.kind << w.shape;
    }
    Rows q = query(
        db,
        QStringLiteral("SELECT jenis, bentuk, soal, jwbsiswa, kunci, n FROM (SELECT "
                       "COALESCE(d.jenis, 0) AS jenis, COALESCE(d.bentuk, '') AS bentuk, d.soal, "
                       "d.jwbsiswa, MIN(d.`key`) AS kunci, COUNT(*) AS n, ROW_NUMBER() OVER "
                       "(PARTITION BY COALESCE(d.jenis, 0), COALESCE(d.bentuk, '') ORDER BY "
                       "COUNT(*) DESC, MAX(d.id) DESC) AS k FROM ") +
            QStringLiteral("t_det_race AS d WHERE ") + records +
            QStringLiteral(" AND d.nilai = 0 AND d.bypass = 0 AND (COALESCE(d.jenis, 0), "
                           "COALESCE(d.bentuk, '')) IN (") +
            pairs.join(QStringLiteral(", ")) +
            QStringLiteral(") GROUP BY 1, 2, d.soal, d.jwbsiswa) AS x WHERE k <= 3 ORDER BY "
                           "jenis, bentuk, k"),
        values);
    QHash<QPair<int, QString>, qsizetype> at;
    for (qsizetype i = 0; i < data.shapes.size(); ++i) {
        at.insert({data.shapes[i].kind, data.shapes[i].shape.toCaseFolded()}, i);
    }
    while (q.next()) {
        const auto it = at.constFind({q.value(0).toInt(), text(q.value(1)).toCaseFolded()});
        if (it != at.constEnd()) {
            data.shapes[*it].examples << WrongShape::Example{text(q.value(2)), text(q.value(3)),
                                                             text(q.value(4)), q.value(5).toInt()};
        }
    }
}

// The shapes answered wrong most often, with the wrong answers given most often.
void readShapes(const QSqlDatabase& db, const ProgressScope& scope, int shapeLimit,
                ProgressData& data) {
    if (shapeLimit <= 0) {
        return;
    }
    QVariantList values;
    const QString from = scopeTable(scope, values);
    values << shapeLimit;
    Rows q = query(db,
                   QStringLiteral("SELECT j.jenis, j.bentuk, SUM(j.salah) AS wrong, "
                                  "SUM(j.soal) FROM ") +
                       from + kCountsOfScope +
                       QStringLiteral(" GROUP BY j.jenis, j.bentuk HAVING wrong > 0 ORDER BY "
                                      "wrong DESC, 1, 2 LIMIT ?"),
                   values);
    while (q.next()) {
        WrongShape w;
        w.kind = q.value(0).toInt();
        w.shape = text(q.value(1));
        w.wrong = q.value(2).toInt();
        w.asked = q.value(3).toInt();
        data.shapes << w;
    }
    readExamples(db, data);
}

}  // namespace

ProgressData progressData(const QSqlDatabase& db, const ProgressScope& scope, bool withTimes,
                          int shapeLimit) {
    ProgressData data;
    data.pupils = progressPupils(db, scope);
    readRaces(db, scope, data);
    {
        QVariantList values;
        const QString from = scopeTable(scope, values);
        // The time of an answer: from the answer before it in the same race (or the start);
        // a gap beyond ten minutes is an outage or a pause, not thinking time.
        const QString answers =
            withTimes
                ? QStringLiteral(
                      "(SELECT s.rid, d.jenis, d.operasi, d.nilai, d.bypass, d.given_wkt - "
                      "COALESCE(LAG(d.given_wkt) OVER (PARTITION BY s.rid ORDER BY d.id), 0) AS "
                      "secs FROM ") +
                      from +
                      QStringLiteral(
                          " INNER JOIN t_det_race AS d ON d.id_peserta = "
                          "s.id_peserta AND d.id_race_det = s.id_race_det) AS a")
                : QStringLiteral(
                      "(SELECT s.rid, d.jenis, d.operasi, d.nilai, d.bypass, NULL AS "
                      "secs FROM ") +
                      from +
                      QStringLiteral(
                          " INNER JOIN t_det_race AS d ON d.id_peserta = "
                          "s.id_peserta AND d.id_race_det = s.id_race_det) AS a");
        Rows q = query(
            db,
            QStringLiteral("SELECT a.rid, COALESCE(a.jenis, 0) AS j, COALESCE(a.operasi, '') AS o, "
                           "COUNT(*), SUM(a.nilai > 0 AND a.bypass = 0), SUM(a.bypass <> 0), "
                           "COALESCE(SUM(IF(a.secs BETWEEN 0 AND 600, a.secs, 0)), 0), "
                           "SUM(a.secs BETWEEN 0 AND 600) FROM ") +
                answers + QStringLiteral(" GROUP BY a.rid, j, o"),
            values);
        // Each race of the scope by its first record (the races above are all of them).
        QHash<qint64, qsizetype> raceOf;
        for (qsizetype i = data.races.size() - 1; i >= 0; --i) {
            raceOf.insert(data.races[i].order, i);
        }
        while (q.next()) {
            const auto race = raceOf.constFind(q.value(0).toLongLong());
            if (race == raceOf.constEnd()) {
                continue;
            }
            KindTally t = tallyOf(data.races[*race].participantId, data.races[*race].raceCode,
                                  q.value(1).toInt(), text(q.value(2)), q, 3);
            t.seconds = q.value(6).toDouble();
            t.timed = q.value(7).toInt();
            data.tallies << t;
        }
    }
    readShapes(db, scope, shapeLimit, data);
    return data;
}

ProgressData classData(const QSqlDatabase& db, const ProgressScope& scope, int recentRaces,
                       int shapeLimit) {
    ProgressData data;
    data.pupils = progressPupils(db, scope);
    readRaces(db, scope, data);
    QHash<qint64, qsizetype> pupilOf;
    for (qsizetype i = 0; i < data.pupils.size(); ++i) {
        pupilOf.insert(data.pupils[i].number, i);
    }
    {
        // One pass over the counts gives both the tallies per pupil and kind and the shapes.
        QVariantList values;
        const QString from = scopeTable(scope, values);
        Rows q = query(db,
                       QStringLiteral("SELECT s.pid, j.jenis, j.operasi, j.bentuk, SUM(j.soal), "
                                      "SUM(j.benar), SUM(j.lewat), SUM(j.salah) FROM ") +
                           from + kCountsOfScope +
                           QStringLiteral(" GROUP BY s.pid, j.jenis, j.operasi, j.bentuk"),
                       values);
        QHash<QPair<qsizetype, QPair<int, QString>>, qsizetype> tallyAt;
        QHash<QPair<int, QString>, qsizetype> shapeAt;  // by the folded shape, as the key groups
        QList<WrongShape> shapes;
        while (q.next()) {
            const auto pupil = pupilOf.constFind(q.value(0).toLongLong());
            if (pupil == pupilOf.constEnd()) {
                continue;
            }
            const KindTally t = tallyOf(data.pupils[*pupil].participantId, QString(),
                                        q.value(1).toInt(), text(q.value(2)), q, 4);
            const auto key = qMakePair(*pupil, qMakePair(t.kind, t.operation));
            const auto known = tallyAt.constFind(key);
            if (known == tallyAt.constEnd()) {
                tallyAt.insert(key, data.tallies.size());
                data.tallies << t;
            } else {
                KindTally& sum = data.tallies[*known];
                sum.asked += t.asked;
                sum.right += t.right;
                sum.skipped += t.skipped;
            }
            const QString shape = text(q.value(3));
            const auto shapeKey = qMakePair(t.kind, shape.toCaseFolded());
            auto s = shapeAt.constFind(shapeKey);
            if (s == shapeAt.constEnd()) {
                s = shapeAt.insert(shapeKey, shapes.size());
                shapes << WrongShape{t.kind, shape, 0, 0, {}};
            }
            shapes[*s].wrong += q.value(7).toInt();
            shapes[*s].asked += t.asked;
        }
        // Most wrong answers first, then by kind and shape.
        shapes.removeIf([](const WrongShape& w) { return w.wrong <= 0; });
        std::sort(shapes.begin(), shapes.end(), [](const WrongShape& a, const WrongShape& b) {
            if (a.wrong != b.wrong) {
                return a.wrong > b.wrong;
            }
            if (a.kind != b.kind) {
                return a.kind < b.kind;
            }
            const int folded = a.shape.compare(b.shape, Qt::CaseInsensitive);
            return folded != 0 ? folded < 0 : a.shape < b.shape;
        });
        data.shapes = shapes.mid(0, std::max(shapeLimit, 0));
    }
    if (recentRaces > 0) {
        // Each pupil's latest races: newest date first (an undated one counts as the oldest),
        // then the latest record.
        QHash<QString, QList<RaceOfPupil>> byPupil;
        for (const RaceOfPupil& r : racesOfPupils(data.races)) {
            byPupil[data.races[r.race].participantId.toCaseFolded()] << r;
        }
        QList<RaceOfPupil> chosen;
        for (QList<RaceOfPupil>& races : byPupil) {
            std::stable_sort(races.begin(), races.end(),
                             [](const RaceOfPupil& a, const RaceOfPupil& b) {
                                 return a.latestDate > b.latestDate;
                             });
            chosen << races.mid(0, recentRaces);
        }
        if (!chosen.isEmpty()) {
            QVariantList values;
            const QString records = racesCondition(QStringLiteral("j"), data.races, chosen, values);
            Rows q = query(db,
                           QStringLiteral("SELECT j.id_peserta, j.id_race_det, SUM(j.soal), "
                                          "SUM(j.benar), SUM(j.lewat) FROM t_det_race_jumlah "
                                          "AS j WHERE ") +
                               records + QStringLiteral(" GROUP BY j.id_peserta, j.id_race_det"),
                           values);
            QHash<QPair<QString, QString>, qsizetype> raceAt;
            for (const RaceOfPupil& r : chosen) {
                raceAt.insert({data.races[r.race].participantId.toCaseFolded(),
                               data.races[r.race].raceCode.toCaseFolded()},
                              r.race);
            }
            while (q.next()) {
                const auto race = raceAt.constFind(
                    {text(q.value(0)).toCaseFolded(), text(q.value(1)).toCaseFolded()});
                if (race != raceAt.constEnd()) {
                    data.raceTotals << tallyOf(data.races[*race].participantId,
                                               data.races[*race].raceCode, -1, QString(), q, 2);
                }
            }
        }
    }
    readExamples(db, data);
    return data;
}

}  // namespace zun::store
