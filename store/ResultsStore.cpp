/*
 * Reads and deletes race results. The results list joins each race record to its participant's
 * name, and the answer report joins answer rows to name and class. Both deletes remove answer rows
 * before race records under one inTransaction call. Race kinds are told apart by the first
 * character of the race code: listResults compares it exactly, and deleteHistory matches it as an
 * escaped LIKE prefix.
 */
#include "store/ResultsStore.h"

#include "store/AdminStore.h"
#include "store/Sql.h"

namespace zun::store {
namespace {

// The LIKE pattern of codes beginning with prefix; wildcards in the prefix match literally.
QString beginsWith(const QString& prefix) {
    // The backslash is doubled first; done later, it would also double the backslashes added
    // before % and _. For example, "R_1" becomes "R\_1%", which matches codes starting with "R_1"
    // but not "R21".
    QString p = prefix;
    p.replace(QLatin1Char('\\'), QStringLiteral("\\\\"))
        .replace(QLatin1Char('%'), QStringLiteral("\\%"))
        .replace(QLatin1Char('_'), QStringLiteral("\\_"));
    return p + QLatin1Char('%');
}

}  // namespace

QList<ResultRow> listResults(const QSqlDatabase& db, const QString& prefix) {
    // The statement text is built once and kept in a static; only the ORDER BY differs per call.
    // The WHERE compares just the first character of the code, so a prefix longer than one
    // character matches no row. TIMESTAMPDIFF yields NULL when last_seen is NULL.
    static const QString select = QStringLiteral(
        "SELECT t_race.id_race_det, t_peserta.nama, t_race.tgl_race, t_race.totalsoal, "
        "t_race.benar, t_race.salah, t_race.tot_bypass, t_race.skor, t_race.kecepatan, "
        "t_race.id_peserta, t_race.Status, TIMESTAMPDIFF(SECOND, t_race.last_seen, NOW(3)) "
        "FROM t_race INNER JOIN t_peserta ON t_peserta.id_peserta = "
        "t_race.id_peserta WHERE LEFT(t_race.id_race_det, 1) = ? ");
    // The surrogate id breaks ties in the order the rows were written.
    const QString order = prefix == QStringLiteral("R")
                              ? QStringLiteral("ORDER BY t_race.skor DESC, t_race.id")
                              : QStringLiteral(
                                    "ORDER BY t_race.id_race_det ASC, t_race.skor "
                                    "DESC, t_race.id");
    Rows q = query(db, select + order, {prefix});
    QList<ResultRow> out;
    while (q.next()) {
        ResultRow r;
        r.raceCode = text(q.value(0));
        r.name = text(q.value(1));
        // A NULL date stays an empty string instead of the text of an invalid date.
        r.date = q.value(2).isNull() ? QString()
                                     : q.value(2).toDate().toString(QStringLiteral("yyyy-MM-dd"));
        r.totalQuestions = text(q.value(3));
        r.right = text(q.value(4));
        r.wrong = text(q.value(5));
        r.skipped = text(q.value(6));
        r.score = text(q.value(7));
        r.speed = text(q.value(8));
        r.participantId = text(q.value(9));
        r.status = text(q.value(10));
        // Column 11 is NULL when last_seen is NULL, and secondsSinceSeen then stays unset.
        if (!q.value(11).isNull()) {
            r.secondsSinceSeen = q.value(11).toInt();
        }
        out << r;
    }
    return out;
}

QList<AnswerRow> reportAnswers(const QSqlDatabase& db, const QString& name,
                               const QString& raceCode) {
    // Rows are matched by the participant's name, not the id. Two participants who share a name
    // and a race code therefore both appear. Ordering by the surrogate id gives the order the rows
    // were written.
    Rows q = query(
        db,
        QStringLiteral("SELECT t_det_race.id_race_det, t_det_race.id_peserta, t_peserta.nama, "
                       "t_peserta.kelas, t_det_race.soal, t_det_race.jwbsiswa, t_det_race.`key`, "
                       "t_det_race.bypass, t_det_race.nilai, t_det_race.ket FROM t_det_race "
                       "INNER JOIN t_peserta ON t_det_race.id_peserta = t_peserta.id_peserta "
                       "WHERE t_peserta.nama = ? AND t_det_race.id_race_det = ? "
                       "ORDER BY t_det_race.id"),
        {name, raceCode});
    QList<AnswerRow> out;
    while (q.next()) {
        AnswerRow a;
        a.raceCode = text(q.value(0));
        a.participantId = text(q.value(1));
        a.name = text(q.value(2));
        a.school = text(q.value(3));
        a.question = text(q.value(4));
        a.answer = text(q.value(5));
        a.key = text(q.value(6));
        // A NULL bypass or nilai reads as 0, since toInt on a null QVariant gives 0.
        a.bypass = q.value(7).toInt();
        a.value = q.value(8).toInt();
        a.remark = text(q.value(9));
        out << a;
    }
    return out;
}

void deleteRace(const QSqlDatabase& db, const QString& raceCode, const QString& participantId) {
    // Answer rows are deleted before the race record, and both deletes sit inside one
    // inTransaction call.
    inTransaction(db, [&] {
        execute(db,
                QStringLiteral("DELETE FROM t_det_race WHERE id_race_det = ? AND id_peserta = ?"),
                {raceCode, participantId});
        execute(db, QStringLiteral("DELETE FROM t_race WHERE id_peserta = ? AND id_race_det = ?"),
                {participantId, raceCode});
    });
}

void deleteHistory(const QSqlDatabase& db, const QString& prefix) {
    // The same escaped pattern serves both tables, so answer rows and race records go for exactly
    // the same codes.
    const QString pattern = beginsWith(prefix);
    inTransaction(db, [&] {
        execute(db, QStringLiteral("DELETE FROM t_det_race WHERE id_race_det LIKE ?"), {pattern});
        execute(db, QStringLiteral("DELETE FROM t_race WHERE id_race_det LIKE ?"), {pattern});
    });
}

}  // namespace zun::store
