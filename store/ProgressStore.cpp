#include "store/ProgressStore.h"

#include <QHash>

#include "store/Sql.h"

namespace zun::store {
namespace {

// How many of the latest wrong answers of the top shapes the examples are drawn from.
constexpr int kExampleWindow = 5000;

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

// The shapes answered wrong most often, with the wrong answers given most often.
void readShapes(const QSqlDatabase& db, const ProgressScope& scope, int shapeLimit,
                ProgressData& data) {
    if (shapeLimit <= 0) {
        return;
    }
    {
        QVariantList values;
        const QString from = scopeTable(scope, values);
        values << shapeLimit;
        Rows q = query(
            db,
            QStringLiteral("SELECT COALESCE(d.jenis, 0), COALESCE(d.bentuk, ''), "
                           "SUM(d.nilai = 0 AND d.bypass = 0) AS wrong, COUNT(*) FROM ") +
                from +
                QStringLiteral(" INNER JOIN t_det_race AS d ON d.id_peserta = s.id_peserta "
                               "AND d.id_race_det = s.id_race_det GROUP BY COALESCE(d.jenis, 0), "
                               "COALESCE(d.bentuk, '') HAVING wrong > 0 ORDER BY wrong DESC, 1, "
                               "2 LIMIT ?"),
            values);
        while (q.next()) {
            WrongShape w;
            w.kind = q.value(0).toInt();
            w.shape = text(q.value(1));
            w.wrong = q.value(2).toInt();
            w.asked = q.value(3).toInt();
            data.shapes << w;
        }
    }
    if (data.shapes.isEmpty()) {
        return;
    }
    QVariantList values;
    const QString from = scopeTable(scope, values);
    QStringList pairs;
    for (const WrongShape& w : data.shapes) {
        pairs << QStringLiteral("(?, ?)");
        values << w.kind << w.shape;
    }
    // The examples come from the latest wrong answers of those shapes (found in the index),
    // so that a long history costs no more than a short one.
    values << kExampleWindow;
    Rows q = query(
        db,
        QStringLiteral("SELECT jenis, bentuk, soal, jwbsiswa, kunci, n FROM (SELECT w.jenis, "
                       "w.bentuk, d.soal, d.jwbsiswa, MIN(d.`key`) AS kunci, COUNT(*) AS n, "
                       "ROW_NUMBER() OVER (PARTITION BY w.jenis, w.bentuk ORDER BY COUNT(*) DESC, "
                       "MAX(d.id) DESC) AS k FROM (SELECT d.id, COALESCE(d.jenis, 0) AS jenis, "
                       "COALESCE(d.bentuk, '') AS bentuk FROM ") +
            from +
            QStringLiteral(" INNER JOIN t_det_race AS d ON d.id_peserta = s.id_peserta AND "
                           "d.id_race_det = s.id_race_det WHERE d.nilai = 0 AND d.bypass = 0 AND "
                           "(COALESCE(d.jenis, 0), COALESCE(d.bentuk, '')) IN (") +
            pairs.join(QStringLiteral(", ")) +
            QStringLiteral(") ORDER BY d.id DESC LIMIT ?) AS w INNER JOIN t_det_race AS d ON "
                           "d.id = w.id GROUP BY w.jenis, w.bentuk, d.soal, d.jwbsiswa) AS x "
                           "WHERE k <= 3 ORDER BY jenis, bentuk, k"),
        values);
    QHash<QPair<int, QString>, qsizetype> at;
    for (qsizetype i = 0; i < data.shapes.size(); ++i) {
        at.insert({data.shapes[i].kind, data.shapes[i].shape}, i);
    }
    while (q.next()) {
        const auto it = at.constFind({q.value(0).toInt(), text(q.value(1))});
        if (it != at.constEnd()) {
            data.shapes[*it].examples << WrongShape::Example{text(q.value(2)), text(q.value(3)),
                                                             text(q.value(4)), q.value(5).toInt()};
        }
    }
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
            KindTally t;
            t.participantId = data.races[*race].participantId;
            t.raceCode = data.races[*race].raceCode;
            t.kind = q.value(1).toInt();
            t.operation = text(q.value(2));
            t.asked = q.value(3).toInt();
            t.right = q.value(4).toInt();
            t.skipped = q.value(5).toInt();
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
    QHash<qint64, qsizetype> raceOf;
    for (qsizetype i = 0; i < data.races.size(); ++i) {
        raceOf.insert(data.races[i].order, i);
    }
    {
        QVariantList values;
        const QString from = scopeTable(scope, values);
        Rows q = query(
            db,
            QStringLiteral("SELECT s.pid, COALESCE(d.jenis, 0) AS j, COALESCE(d.operasi, '') AS "
                           "o, COUNT(*), SUM(d.nilai > 0 AND d.bypass = 0), SUM(d.bypass <> 0) "
                           "FROM ") +
                from +
                QStringLiteral(" INNER JOIN t_det_race AS d ON d.id_peserta = s.id_peserta AND "
                               "d.id_race_det = s.id_race_det GROUP BY s.pid, j, o"),
            values);
        while (q.next()) {
            const auto pupil = pupilOf.constFind(q.value(0).toLongLong());
            if (pupil == pupilOf.constEnd()) {
                continue;
            }
            KindTally t;
            t.participantId = data.pupils[*pupil].participantId;
            t.kind = q.value(1).toInt();
            t.operation = text(q.value(2));
            t.asked = q.value(3).toInt();
            t.right = q.value(4).toInt();
            t.skipped = q.value(5).toInt();
            data.tallies << t;
        }
    }
    if (recentRaces > 0) {
        // Each pupil's latest races: newest date first (an undated one counts as the oldest),
        // then the latest record.
        QVariantList values;
        const QString where = scopeCondition(scope, values, true);
        values << recentRaces;
        Rows q = query(
            db,
            QStringLiteral("SELECT s.rid, COUNT(*), SUM(d.nilai > 0 AND d.bypass = 0), "
                           "SUM(d.bypass <> 0) FROM (SELECT rid, id_race_det, id_peserta FROM "
                           "(SELECT MIN(r.id) AS rid, r.id_race_det, r.id_peserta, ROW_NUMBER() "
                           "OVER (PARTITION BY r.id_peserta ORDER BY MAX(r.tgl_race) DESC, "
                           "MIN(r.id) DESC) AS k FROM t_race AS r INNER JOIN t_peserta AS p ON "
                           "p.id_peserta = r.id_peserta WHERE ") +
                where +
                QStringLiteral(" GROUP BY r.id_race_det, r.id_peserta) AS x WHERE k <= ?) AS s "
                               "INNER JOIN t_det_race AS d ON d.id_peserta = s.id_peserta AND "
                               "d.id_race_det = s.id_race_det GROUP BY s.rid"),
            values);
        while (q.next()) {
            const auto race = raceOf.constFind(q.value(0).toLongLong());
            if (race == raceOf.constEnd()) {
                continue;
            }
            KindTally t;
            t.participantId = data.races[*race].participantId;
            t.raceCode = data.races[*race].raceCode;
            t.kind = -1;
            t.asked = q.value(1).toInt();
            t.right = q.value(2).toInt();
            t.skipped = q.value(3).toInt();
            data.raceTotals << t;
        }
    }
    readShapes(db, scope, shapeLimit, data);
    return data;
}

}  // namespace zun::store
