/*
 * Reads everything the class results of one race are built from, in three separate queries on the
 * race code. They fetch the race records joined to participant names, the per-question answer
 * values, and whether the session row holds a stop code. Records and answers keep the order they
 * were written (ORDER BY id). raceCodesOf lists the codes that can be chosen.
 */
#include "store/ClassResultsStore.h"

#include <QDate>

#include "store/Sql.h"

namespace zun::store {

ClassRaceData classRaceData(const QSqlDatabase& db, const QString& raceCode) {
    ClassRaceData data;
    data.raceCode = raceCode;
    // A participant deleted since still has a result: the outer join keeps the record.
    Rows q = query(
        db,
        QStringLiteral("SELECT t_race.id_peserta, t_peserta.nama, t_peserta.kelas, "
                       "t_race.tgl_race, t_race.skor, t_race.benar, t_race.salah, "
                       "t_race.tot_bypass, t_race.totalsoal, t_race.kecepatan, t_race.sisa_wkt, "
                       "t_race.Status, t_race.keterangan, "
                       "DATE_FORMAT(t_race.finish_at, '%Y-%m-%d %H:%i:%s.%f') FROM t_race "
                       "LEFT JOIN t_peserta ON "
                       "t_peserta.id_peserta = t_race.id_peserta WHERE t_race.id_race_det = ? "
                       "ORDER BY t_race.id"),
        {raceCode});
    while (q.next()) {
        ClassRaceRecord r;
        r.participantId = text(q.value(0));
        r.name = text(q.value(1));
        r.school = text(q.value(2));
        // A NULL tgl_race stays an empty string; any other value is formatted as "yyyy-MM-dd".
        r.date = q.value(3).isNull() ? QString()
                                     : q.value(3).toDate().toString(QStringLiteral("yyyy-MM-dd"));
        r.score = q.value(4).toInt();
        r.right = q.value(5).toDouble();
        r.wrong = q.value(6).toDouble();
        r.skipped = q.value(7).toInt();
        r.totalQuestions = q.value(8).toInt();
        r.speed = q.value(9).toDouble();
        r.remainingSeconds = q.value(10).toInt();
        r.status = text(q.value(11));
        r.ending = text(q.value(12));
        // The DATE_FORMAT with %f gives six fractional digits of seconds, and yields NULL when
        // finish_at is NULL.
        r.finishAt = text(q.value(13));
        data.records << r;
    }
    Rows a = query(db,
                   QStringLiteral("SELECT id_peserta, soal, nilai FROM t_det_race WHERE "
                                  "id_race_det = ? ORDER BY id"),
                   {raceCode});
    while (a.next()) {
        data.answers << ClassAnswer{text(a.value(0)), text(a.value(1)), a.value(2).toInt()};
    }
    // Any session row of this code whose kendali is 'S' or 'W' counts; COUNT is never NULL, so
    // toInt always sees a number.
    const QVariant stop = scalar(
        db,
        QStringLiteral("SELECT COUNT(*) FROM t_penyisihan WHERE id_race_det = ? AND kendali IN "
                       "('S', 'W')"),
        {raceCode});
    data.stoppedByAdmin = stop.toInt() > 0;
    return data;
}

QStringList raceCodesOf(const QSqlDatabase& db, const QString& prefix) {
    // Ordering the groups by their largest id puts the code with the latest-written record first:
    // R0001 with ids 1 and 5 comes before R0002 with id 3.
    Rows q = query(db,
                   QStringLiteral("SELECT id_race_det FROM t_race WHERE "
                                  "LEFT(id_race_det, 1) = ? GROUP BY id_race_det "
                                  "ORDER BY MAX(id) DESC"),
                   {prefix});
    QStringList codes;
    while (q.next()) {
        codes << text(q.value(0));
    }
    return codes;
}

}  // namespace zun::store
