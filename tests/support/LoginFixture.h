/*
 * Prepares a scratch database for login tests. SetUp registers participant budi with password
 * rahasia, then rewrites the session table to race G-0001 with no countdown. enrol adds a
 * participant to a race, and statusOf reads back that race's Status; both default to G-0001.
 */
#pragma once

#include <QString>
#include <memory>

#include "config/Connection.h"
#include "core/AppState.h"
#include "store/Participants.h"
#include "store/Sql.h"
#include "support/TestDatabase.h"

namespace zun::testing {

// A scratch database with one registered participant ("budi", password "rahasia"), the
// seed's session row turned into session G-0001 and helpers to enrol and to read back.
class LoginDb : public DbTest {
  protected:
    void SetUp() override {
        DbTest::SetUp();
        // When the base fixture skipped the test, no rows are written.
        if (IsSkipped())
            return;
        store::insertParticipant(db(),
                                 {QStringLiteral("budi"), QStringLiteral("Budi Santoso"),
                                  QStringLiteral("5A"), 2, QStringLiteral("SD")},
                                 QStringLiteral("rahasia"));
        setSession(QStringLiteral("no"), 300, QStringLiteral("09:00:00"), 10);
    }

    // The one session row: G-0001, active, 10 minutes.
    void setSession(const QString& countdown, int remaining, const QString& startTime, int wkt) {
        // The update has no WHERE clause, so it rewrites every row of t_penyisihan; lama is always
        // set to 10 here, whatever wkt says.
        store::execute(db(),
                       QStringLiteral("update t_penyisihan set id_race_det = 'G-0001', aktif = "
                                      "'1', lama = 10, hit_mundur = ?, sisawkt = ?, wkt_mulai = "
                                      "?, wkt = ?"),
                       {countdown, remaining, startTime, wkt});
    }

    // By default a participant is enrolled with status M and ijin 1 in G-0001. The date, packet,
    // circuit and length are fixed, so two enrolments differ only in the values passed in.
    void enrol(const QString& id, const QString& status = QStringLiteral("M"), int ijin = 1,
               const QString& raceCode = QStringLiteral("G-0001")) {
        store::execute(db(),
                       QStringLiteral("insert into t_race (id_race_det, id_peserta, tgl_race, "
                                      "kd_paket, kd_sirkuit, lama, ijin, Status) values (?, ?, "
                                      "'2026-01-05', 'T-B-S', 'S01', 10, ?, ?)"),
                       {raceCode, id, ijin, status});
    }

    QString statusOf(const QString& id, const QString& raceCode = QStringLiteral("G-0001")) {
        return store::text(
            store::scalar(db(),
                          QStringLiteral("select Status from t_race where id_peserta = ? and "
                                         "id_race_det = ?"),
                          {id, raceCode}));
    }
};

}  // namespace zun::testing
