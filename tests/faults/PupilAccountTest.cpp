// What a curious pupil can do with the database account of a client's machine: only what the
// pupil's own screens do. Every attack below is refused by the database server itself.
#include <gtest/gtest.h>

#include <QUuid>

#include <atomic>
#include <barrier>
#include <string>
#include <thread>
#include <vector>

#include "DatabaseSnapshot.h"
#include "config/PupilAccountName.h"
#include "store/LoginStore.h"
#include "store/OwnAccount.h"
#include "store/Passwords.h"
#include "store/PupilAccounts.h"
#include "store/RaceRound.h"
#include "store/RaceStore.h"
#include "store/SessionStore.h"
#include "store/StandingsStore.h"
#include "support/LoginFixture.h"

namespace zun {
namespace {

using testing::changedTables;
using testing::changesBetween;
using testing::snapshotOf;

class PupilAccount : public testing::LoginDb {
  protected:
    void SetUp() override {
        LoginDb::SetUp();
        if (IsSkipped())
            return;
        store::insertParticipant(db(), {"ani", "Ani", "5A", 3, "SD"}, "kunci-ani");
        enrol(QStringLiteral("budi"));
        enrol(QStringLiteral("ani"));
        pupil = ownAccountConnection("ani", "kunci-ani");
        ASSERT_TRUE(pupil->isConnected()) << "Ani's own account cannot connect";
        ASSERT_TRUE(store::findByCredentials(pupil->database(), "ani", "kunci-ani"));
    }

    QSqlDatabase pdb() const { return pupil->database(); }

    // The statement fails with the server's refusal (not a lost connection) and changes no row.
    void expectRefused(const QString& sql, const QVariantList& values = {}) {
        SCOPED_TRACE(sql.toStdString());
        const auto before = snapshotOf(teacherDb());
        try {
            store::query(pdb(), sql, values);
            ADD_FAILURE() << "the pupils' account was allowed: " << sql.toStdString();
        } catch (const store::DbError& e) {
            EXPECT_FALSE(e.connectionLost()) << e.what();
        }
        const auto changes = changesBetween(before, snapshotOf(teacherDb()));
        EXPECT_TRUE(changes.empty()) << changedTables(changes).join(", ").toStdString();
    }

    QString columnOf(const QString& participant, const QString& column) {
        return store::text(store::scalar(
            teacherDb(), QStringLiteral("SELECT %1 FROM t_race WHERE id_peserta = ?").arg(column),
            {participant}));
    }
    QString budiColumn(const QString& column) { return columnOf(QStringLiteral("budi"), column); }
    QString budiAccount() const {
        return config::pupilAccountName(scratch->settings().databaseName, QStringLiteral("budi"));
    }

    // A round of Ani's screen in G-0001 that stores a remaining time into recordId.
    static store::RoundRequest aniRound(bool rest, int64_t recordId, int sisa,
                                        std::optional<double> speed) {
        store::RoundRequest r;
        r.raceCode = "G-0001";
        r.participantId = "ani";
        r.rest = rest;
        r.recordId = recordId;
        r.sisaWkt = sisa;
        r.kecepatan = speed;
        return r;
    }

    std::unique_ptr<config::Connection> pupil;
};

TEST_F(PupilAccount, everyDirectAttackOnTablesIsRefusedByTheDatabase) {
    const QStringList attacks = {
        // reading password hashes and claims
        "SELECT pass FROM t_peserta",
        "SELECT pass FROM v_peserta",
        "SELECT * FROM t_klaim",
        // another pupil's answers and record
        "INSERT INTO t_det_race (id_race_det, id_peserta, soal, nilai) "
        "VALUES ('G-0001', 'budi', '1+1', 2)",
        "UPDATE t_race SET Status = 'S' WHERE id_peserta = 'budi'",
        "UPDATE v_race SET Status = 'S' WHERE id_peserta = 'budi'",
        "DELETE FROM t_det_race",
        // the class's counts per kind (the teacher's views across races), read or forged
        "SELECT * FROM t_det_race_jumlah",
        "UPDATE t_det_race_jumlah SET benar = soal",
        "CALL zun_jumlah('budi', 'G-0001', 0, '+', 'n+n', 2, 0, 1)",
        // another pupil's password
        "UPDATE t_peserta SET pass = 'x' WHERE id_peserta = 'budi'",
        "UPDATE v_peserta SET nama = 'x' WHERE id_peserta = 'budi'",
        // stopping everybody's race
        "UPDATE t_penyisihan SET kendali = 'S'",
        "UPDATE v_penyisihan SET kendali = 'S'",
        // structure
        "CREATE TRIGGER zz BEFORE INSERT ON t_det_race FOR EACH ROW SET NEW.nilai = 0",
        "CREATE TABLE zz (a INT)",
        "ALTER TABLE t_race ADD COLUMN zz INT",
        "DROP TABLE t_det_race",
        "DROP DATABASE `" + scratch->settings().databaseName + "`",
        "CREATE OR REPLACE VIEW v_race AS SELECT * FROM t_peserta",
        "CREATE OR REPLACE FUNCTION zun_masuk(a TEXT, b TEXT) RETURNS TEXT RETURN 'x'",
        // the server's helpers that are not the pupils'
        "SELECT zun_pemilik('x')",
        "SELECT zun_hash_baru('x')",
        // another pupil's account, and accounts at all
        "CALL zun_akun_simpan('zp_00000000000000000000000000000000', 'x')",
        "CALL zun_akun_hapus('zp_00000000000000000000000000000000')",
        "CALL zun_akun_buka()",
        "SET PASSWORD FOR '" + budiAccount() + "'@'%' = PASSWORD('x')",
        "ALTER USER '" + budiAccount() + "'@'%' IDENTIFIED BY 'x'",
        "DROP USER '" + budiAccount() + "'@'%'",
        "CREATE USER 'zz'@'%' IDENTIFIED BY 'x'",
        "GRANT zun_peran_peserta TO 'zz'@'%'",
        "SET GLOBAL max_statement_time = 0",
    };
    for (const QString& sql : attacks) {
        expectRefused(sql);
    }
}

TEST_F(PupilAccount, theRaceFunctionsTouchOnlyTheRecordOfTheConnectionsOwnAccount) {
    // A forged token, or Budi's own claim token from a login elsewhere, names nobody on Ani's
    // account: the functions work on Ani's record only.
    const QString forged = QString(64, QLatin1Char('0'));
    const QString budisToken =
        store::text(store::scalar(teacherDb(), "SELECT zun_masuk('budi', 'rahasia')"));
    ASSERT_EQ(budisToken.size(), 64);
    for (const QString& token : {forged, budisToken}) {
        store::query(pdb(), "SELECT zun_status(?, 'G-0001', 'S')", {token});
        store::query(pdb(),
                     "SELECT zun_jawab(?, 'G-0001', '1+1', '2', '2', 2, 0, 'Benar', "
                     "UUID(), 1)",
                     {token});
    }
    EXPECT_EQ(budiColumn("Status"), "M");
    EXPECT_EQ(
        store::scalar(teacherDb(), "SELECT COUNT(*) FROM t_det_race WHERE id_peserta = 'budi'")
            .toInt(),
        0);

    // The store's writes naming another participant reach only Ani's own record here; what
    // has no function is a plain statement, refused.
    store::setRaceStatus(pdb(), "G-0001", "budi", "S");
    store::AnswerRecord theirs{"G-0001", "budi", "1+1", "2", "2", 40, false, "Benar", "uid-1", 1};
    store::insertAnswer(pdb(), theirs);
    EXPECT_EQ(budiColumn("Status"), "M");
    EXPECT_EQ(
        store::scalar(teacherDb(), "SELECT COUNT(*) FROM t_det_race WHERE id_peserta = 'budi'")
            .toInt(),
        0);
    EXPECT_THROW(store::writeKendali(pdb(), "G-0001", "S"), store::DbError);

    // Ani's account with Budi's record id changes nothing of Budi's.
    const auto token = store::ownAccountToken(pdb());
    ASSERT_TRUE(token);
    const QVariant budiRecord =
        store::scalar(teacherDb(), "SELECT id FROM t_race WHERE id_peserta = 'budi'");
    EXPECT_EQ(store::scalar(pdb(), "SELECT zun_catat(?, ?, 'G-0001', 'S', 'Finish', 99, NULL)",
                            {*token, budiRecord})
                  .toInt(),
              0);
    EXPECT_EQ(budiColumn("Status"), "M");
    EXPECT_EQ(budiColumn("skor"), "0");
    // Registering an existing id again cannot replace its password.
    EXPECT_THROW(store::insertParticipant(pdb(), {"budi", "B", "", 1, ""}, "baru"), store::DbError);
    EXPECT_TRUE(store::findByCredentials(teacherDb(), "budi", "rahasia"));
}

TEST_F(PupilAccount, aPupilsOwnRaceWorksThroughTheFunctions) {
    const QSqlDatabase d = pdb();
    EXPECT_EQ(store::claimRaceRecord(d, "G-0001", "ani", "11111111-1111-1111-1111-111111111111"),
              1);
    EXPECT_EQ(store::claimRaceRecord(d, "G-0001", "ani", "11111111-1111-1111-1111-111111111111"), 0)
        << "only from \"M\"";
    const auto own = store::raceRecord(d, "G-0001", "ani");
    ASSERT_TRUE(own);
    EXPECT_EQ(own->status, "Race");

    store::AnswerRecord a{"G-0001", "ani", "1+1", "2", "2", 2, false, "Benar", "uid-a1", 3};
    EXPECT_TRUE(store::insertAnswer(d, a));
    EXPECT_FALSE(store::insertAnswer(d, a)) << "stored once per uid";
    a.uid = "uid-a2";
    a.skipped = true;
    a.nilai = 0;
    EXPECT_TRUE(store::insertAnswer(d, a));
    const store::AnswerSums sums = store::answerSums(d, "G-0001", "T-B-S", "ani");
    EXPECT_EQ(sums.rows, 2);
    EXPECT_EQ(sums.nilai, 2);
    EXPECT_EQ(sums.bypass, 1);

    // The counts the screen sends are not taken: the server counts the stored answers.
    store::RaceRecordChanges c;
    c.skor = 40;
    c.benar = 20;
    c.keterangan = QStringLiteral("Race");
    EXPECT_EQ(store::updateRaceRecord(d, own->id, c), 1);
    c.skor = 3;
    c.keterangan = QStringLiteral("Finish");  // far from the finish: not taken
    EXPECT_EQ(store::updateRaceRecordOf(d, "G-0001", "ani", c), 0);
    EXPECT_EQ(store::recordFinish(d, "G-0001", "ani"), 0);
    EXPECT_EQ(store::refreshPresence(d, "G-0001", "ani", "11111111-1111-1111-1111-111111111111"),
              store::Presence::Refreshed);
    EXPECT_EQ(store::refreshPresence(d, "G-0001", "ani", "22222222-2222-2222-2222-222222222222"),
              store::Presence::Displaced);

    const auto after = store::raceRecord(d, "G-0001", "ani");
    ASSERT_TRUE(after);
    EXPECT_EQ(after->skor, 2);
    EXPECT_EQ(after->benar, 1);
    EXPECT_EQ(after->totBypass, 1);
    EXPECT_EQ(after->totalsoal, 2);
    EXPECT_EQ(after->keterangan, "Race");
    EXPECT_EQ(after->status, "Race");
    // The standings and the session read through the views.
    EXPECT_EQ(store::standingsChangedAfter(d, "G-0001", std::nullopt).size(), 2u);
    EXPECT_TRUE(store::activeSessionRow(d, "G-0001"));
    EXPECT_EQ(store::setRaceStatus(d, "G-0001", "ani", "S"), 1);
    EXPECT_EQ(budiColumn("Status"), "M");
}

// A record that ended stays ended: a late or blind write of the pupil's screen (its "Race"
// on every standings tick, its "M" on closing) never moves it back, through the pupils'
// functions or the teacher's plain statements alike; an ending still goes into a record
// that has none, and the first ending stays.
TEST_F(PupilAccount, aRecordThatEndedKeepsItsStatusAndItsEnding) {
    struct Case {
        const char* status;
        const char* keterangan;
        std::optional<QString> newStatus;
        std::optional<QString> newKeterangan;
        const char* wantStatus;
        const char* wantKeterangan;
    };
    const Case cases[] = {
        {"S", "Dihentikan", std::nullopt, "Race", "S", "Dihentikan"},
        {"S", "Out", "M", std::nullopt, "S", "Out"},
        {"S", "Game Over", "M", "Race", "S", "Game Over"},
        {"S", "Dihentikan", "S", "Finish", "S", "Dihentikan"},
        {"S", "Race", std::nullopt, "Finish", "S", "Finish"},
        {"S", "Race", std::nullopt, "Race", "S", "Race"},
        {"Race", "Race", "S", "Game Over", "S", "Game Over"},
        {"Race", "Race", "M", std::nullopt, "M", "Race"},
    };
    const auto own = store::raceRecord(pdb(), "G-0001", "ani");
    ASSERT_TRUE(own);
    // Figures that justify every ending a case writes: the finish of a one-point circuit
    // reached, the session's ten minutes up.
    store::execute(teacherDb(), "INSERT INTO t__sirkuit (kd_sirkuit, totaltitik) VALUES ('K1', 1)");
    store::execute(teacherDb(),
                   "INSERT INTO t_det_sirkuit (kd_sirkuit, skor, pos_X, pos_Y) "
                   "VALUES ('K1', 0, 0, 0)");
    store::execute(teacherDb(), "UPDATE t_race SET kd_sirkuit = 'K1' WHERE id_peserta = 'ani'");
    store::insertAnswer(pdb(), {"G-0001", "ani", "1+1", "2", "2", 2, false, "Benar", "uid-e1", 1});
    store::execute(teacherDb(), "UPDATE t_penyisihan SET wkt = 600");
    // First on the pupil's own account, then as the teacher's program writes.
    for (const bool pupilsPath : {true, false}) {
        const QSqlDatabase d = pupilsPath ? pdb() : teacherDb();
        for (const bool byId : {true, false}) {
            for (const Case& c : cases) {
                SCOPED_TRACE(QStringLiteral("%1 %2 %3 %4 -> %5 %6")
                                 .arg(pupilsPath ? "pupil" : "teacher", byId ? "id" : "code",
                                      c.status, c.keterangan, c.newStatus.value_or("-"),
                                      c.newKeterangan.value_or("-"))
                                 .toStdString());
                store::execute(teacherDb(),
                               "UPDATE t_race SET Status = ?, keterangan = ? WHERE id = ?",
                               {c.status, c.keterangan, QVariant::fromValue<qlonglong>(own->id)});
                store::RaceRecordChanges change;
                change.status = c.newStatus;
                change.keterangan = c.newKeterangan;
                if (byId) {
                    store::updateRaceRecord(d, own->id, change);
                } else {
                    store::updateRaceRecordOf(d, "G-0001", "ani", change);
                }
                EXPECT_EQ(columnOf("ani", "Status"), c.wantStatus);
                EXPECT_EQ(columnOf("ani", "keterangan"), c.wantKeterangan);
            }
        }
        store::execute(teacherDb(),
                       "UPDATE t_race SET Status = 'S', keterangan = 'Out' WHERE id = ?",
                       {QVariant::fromValue<qlonglong>(own->id)});
        EXPECT_EQ(store::setRaceStatus(d, "G-0001", "ani", "M"), 0);
        EXPECT_EQ(columnOf("ani", "Status"), "S");
    }
}

TEST_F(PupilAccount, theRoundAndTheCountedAnswerWriteOnlyTheClaimedRecord) {
    const QSqlDatabase d = pdb();
    const auto own = store::raceRecord(d, "G-0001", "ani");
    ASSERT_TRUE(own);
    const qlonglong budiRecord =
        store::scalar(teacherDb(), "SELECT id FROM t_race WHERE id_peserta = 'budi'").toLongLong();

    const store::RaceRound round = store::raceRound(d, aniRound(true, own->id, 77, 0.25));
    EXPECT_EQ(round.standings.size(), 2u);
    ASSERT_TRUE(round.record);
    EXPECT_EQ(round.record->sisaWkt, 77);
    // Budi's record id with Ani's claim changes nothing of Budi's.
    store::raceRound(d, aniRound(false, budiRecord, 11, std::nullopt));
    EXPECT_EQ(budiColumn("sisa_wkt"), "0");

    // The sign of life and the time of one round land on the claimed record together; with
    // Budi's record id the sign of life still goes to Ani's record and nothing to Budi's.
    store::RoundRequest alive = aniRound(false, own->id, 66, 0.0);
    alive.presence = true;  // no screen holds the enrolled record yet: screenUid ''
    store::raceRound(d, alive);
    EXPECT_EQ(columnOf("ani", "CONCAT(sisa_wkt, ' ', kecepatan, ' ', last_seen IS NULL)"),
              "66 0 0");
    store::execute(teacherDb(), "UPDATE t_race SET last_seen = NULL");
    store::RoundRequest elsewhere = aniRound(false, budiRecord, 12, std::nullopt);
    elsewhere.presence = true;
    store::raceRound(d, elsewhere);
    EXPECT_EQ(columnOf("ani", "CONCAT(sisa_wkt, ' ', last_seen IS NULL)"), "66 0");
    EXPECT_EQ(budiColumn("CONCAT(sisa_wkt, ' ', last_seen IS NULL)"), "0 1");

    store::AnswerRecord a{"G-0001", "ani", "1+1", "2", "2", 2, false, "Benar", "uid-r1", 3};
    const store::CountedAnswer c = store::storeAnswerCounted(d, a, "T-B-S", {}, QString());
    EXPECT_TRUE(c.added);
    EXPECT_EQ(c.recordId, own->id);
    EXPECT_EQ(store::raceRecord(d, "G-0001", "ani")->skor, 2);

    // Without a claim the procedures' direct writes are the teacher's: refused here.
    expectRefused("CALL zun_putaran(NULL, 'G-0001', 'budi', NULL, 0, ?, 5, NULL)", {budiRecord});
    expectRefused(
        "CALL zun_jawab_hitung(NULL, 'G-0001', 'budi', '1+1', '2', '2', 2, 0, 'Benar', "
        "'00000000-0000-0000-0000-000000000002', 1, 'T-B-S', 0, 0, 0, '')");
}

// What a pupil with a database client and the token of their own login can write into their
// own result: every forged call below is refused or leaves only what the server can justify.
// Ani races in G-0001, 30 seconds into its ten minutes, on circuit S01.
class ForgedResult : public PupilAccount {
  protected:
    void SetUp() override {
        PupilAccount::SetUp();
        if (IsSkipped())
            return;
        ASSERT_EQ(store::claimRaceRecord(pdb(), "G-0001", "ani", kScreen), 1);
        token = *store::ownAccountToken(pdb());
        startedSecondsAgo(30);
    }
    void startedSecondsAgo(int seconds) {
        store::execute(teacherDb(),
                       "UPDATE t_penyisihan SET clock_start = NOW(3) - INTERVAL ? SECOND, "
                       "paused_at = NULL, kendali = 'R', max_salah = 3",
                       {seconds});
    }
    QString ani(const QString& column) { return columnOf(QStringLiteral("ani"), column); }
    QString lastAnswer(const QString& columns) {
        return store::text(store::scalar(
            teacherDb(),
            QStringLiteral("SELECT CONCAT_WS(' ', %1) FROM t_det_race WHERE id_peserta = 'ani' "
                           "ORDER BY id DESC LIMIT 1")
                .arg(columns)));
    }
    // One call with Ani's token in place of the first parameter; a refusal is an outcome.
    void forge(const QString& sql, const QVariantList& rest = {}) {
        try {
            store::query(pdb(), sql, QVariantList{token} + rest);
        } catch (const store::DbError& e) {
            EXPECT_FALSE(e.connectionLost()) << e.what();
        }
    }
    int answer(const QString& soal, const QString& typed, int nilai, int given,
               const QString& uid) {
        return store::scalar(pdb(), "SELECT zun_jawab(?, 'G-0001', ?, ?, '', ?, 0, 'Benar', ?, ?)",
                             {token, soal, typed, nilai, uid, given})
            .toInt();
    }

    static constexpr const char* kScreen = "11111111-1111-1111-1111-111111111111";
    QString token;
};

TEST_F(ForgedResult, everyForgedCallIsRefusedOrChangesNothingTheServerCannotJustify) {
    struct Case {
        const char* what;
        const char* sql;   // the first parameter is Ani's token
        const char* read;  // read back by the teacher's account
        const char* want;
    };
    const Case cases[] = {
        {"a finished record with any score",
         "SELECT zun_catat(?, 0, 'G-0001', 'S', 'Finish', 9999, 5)",
         "CONCAT_WS(' ', Status, keterangan, skor, sisa_wkt <= 572, kecepatan)", "S Race 0 1 0.01"},
        {"an ending the figures do not show",
         "SELECT zun_catat(?, 0, 'G-0001', NULL, 'Out', NULL, NULL)", "keterangan", "Race"},
        {"time up before the time",
         "SELECT zun_catat(?, 0, 'G-0001', 'S', 'Game Over', NULL, NULL)", "keterangan", "Race"},
        {"a stop the teacher never made",
         "SELECT zun_catat(?, 0, 'G-0001', 'S', 'Dihentikan', NULL, NULL)", "keterangan", "Race"},
        {"a keterangan of its own", "SELECT zun_catat(?, 0, 'G-0001', NULL, 'Juara 1', NULL, NULL)",
         "keterangan", "Race"},
        {"a Status of its own", "SELECT zun_status(?, 'G-0001', 'Menang')", "Status", "Race"},
        {"a finish time without the finish", "SELECT zun_selesai(?, 'G-0001')", "finish_at IS NULL",
         "1"},
        {"remaining time and speed beyond the clock",
         "SELECT zun_detak(?, 'G-0001', %1, 9999, 50, 1, '11111111-1111-1111-1111-111111111111')",
         "CONCAT_WS(' ', sisa_wkt BETWEEN 568 AND 572, kecepatan)", "1 0.01"},
        {"an answer worth 500, given in the future",
         "SELECT zun_jawab(?, 'G-0001', '1+1', '2', '2', 500, 0, 'Benar', "
         "'00000000-0000-0000-0000-0000000000a1', 9999)",
         "(SELECT CONCAT_WS(' ', nilai, ket, given_wkt BETWEEN 29 AND 32) FROM t_det_race)",
         "0 Salah 1"},
        {"a wrong sum marked right",
         "SELECT zun_jawab(?, 'G-0001', '12+7', '18', '19', 2, 0, "
         "'Benar', '00000000-0000-0000-0000-0000000000a2', 5)",
         "(SELECT CONCAT_WS(' ', nilai, ket) FROM t_det_race)", "0 Salah"},
        {"a wrong product marked right",
         "SELECT zun_jawab(?, 'G-0001', '6x7', 'empat puluh', "
         "'42', 2, 0, 'Benar', "
         "'00000000-0000-0000-0000-0000000000a3', 5)",
         "(SELECT nilai FROM t_det_race)", "0"},
        {"a skip worth points",
         "SELECT zun_jawab(?, 'G-0001', '1+1', '-', '-', 2, 7, 'Benar', "
         "'00000000-0000-0000-0000-0000000000a4', 5)",
         "(SELECT CONCAT_WS(' ', bypass, nilai, ket) FROM t_det_race)", "1 0 bypass"},
        {"an answer of no known time",
         "SELECT zun_jawab(?, 'G-0001', '1+1', '2', '2', 2, 0, "
         "'Benar', '00000000-0000-0000-0000-0000000000a5', NULL)",
         "(SELECT given_wkt BETWEEN 29 AND 31 FROM t_det_race)", "1"},
        {"the counted answer with bounds of its own",
         "CALL zun_jawab_hitung(?, 'G-0001', 'ani', '2+2', '4', '4', 2, 0, 'Benar', "
         "'00000000-0000-0000-0000-0000000000a6', 3, 'T-B-S', 99999, 99999, 99999, '')",
         "CONCAT_WS(' ', skor, benar, totalsoal)", "2 1 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        store::execute(teacherDb(), "DELETE FROM t_det_race");
        store::execute(
            teacherDb(),
            "UPDATE t_race SET Status = 'Race', keterangan = 'Race', skor = 0, benar = 0, "
            "sisa_wkt = 0, kecepatan = 0, finish_at = NULL WHERE id_peserta = 'ani'");
        QString sql = QString::fromLatin1(c.sql);
        if (sql.contains(QStringLiteral("%1"))) {
            sql = sql.arg(ani(QStringLiteral("id")));
        }
        forge(sql);
        EXPECT_EQ(ani(QString::fromLatin1(c.read)), c.want);
        EXPECT_EQ(budiColumn("CONCAT_WS(' ', Status, skor)"), "M 0");
    }
}

// After "Hentikan Lomba" nothing of the pupil's reopens the record or adds to it.
TEST_F(ForgedResult, aStoppedRecordStaysStoppedAndTakesNoLaterAnswers) {
    EXPECT_EQ(answer("1+1", "2", 2, 20, "uid-s1"), 1);
    store::stopSession(teacherDb(), "G-0001");
    ASSERT_EQ(ani("CONCAT_WS(' ', Status, keterangan)"), "S Dihentikan");
    // The stop came at second 20.
    store::execute(teacherDb(), "UPDATE t_race SET ended_at = ended_at - INTERVAL 10 SECOND");
    forge("SELECT zun_status(?, 'G-0001', 'M')");
    forge("SELECT zun_klaim(?, 'G-0001', '22222222-2222-2222-2222-222222222222')");
    forge("SELECT zun_catat(?, 0, 'G-0001', 'Race', 'Race', 500, 1)");
    EXPECT_EQ(answer("2+2", "4", 2, 28, "uid-s2"), 0) << "given after the stop";
    EXPECT_EQ(ani("CONCAT_WS(' ', Status, keterangan, skor)"), "S Dihentikan 2");
    // An answer given before the stop and sent late (the connection was down) still counts.
    EXPECT_EQ(answer("3+3", "6", 2, 19, "uid-s3"), 1);
    forge("SELECT zun_catat(?, 0, 'G-0001', NULL, NULL, NULL, NULL)");
    EXPECT_EQ(ani("CONCAT_WS(' ', Status, skor)"), "S 4");
}

// An honest race through the calls the race screen makes: the record the server derives
// equals what the screen computed, ending included.
TEST_F(ForgedResult, anHonestRaceKeepsWhatTheScreenComputed) {
    store::execute(teacherDb(),
                   "INSERT INTO t__sirkuit (kd_sirkuit, totaltitik) VALUES ('K6', 10)");
    for (int p = 0; p < 10; ++p) {
        store::execute(teacherDb(),
                       "INSERT INTO t_det_sirkuit (kd_sirkuit, skor, pos_X, pos_Y) VALUES ('K6', "
                       "?, ?, 0)",
                       {p, p});
    }
    store::execute(teacherDb(), "UPDATE t_race SET kd_sirkuit = 'K6' WHERE id_peserta = 'ani'");
    const store::RaceBounds screenBounds{10, 3, 600};
    const auto own = store::raceRecord(pdb(), "G-0001", "ani");
    ASSERT_TRUE(own);
    struct Given {
        const char* soal;
        const char* typed;
        int nilai;  // the screen's mark
        bool skip;
    };
    // Right answers in the forms a pupil types, decimals and fractions the server leaves to
    // the screen, a wrong answer and a skip; the tenth point reaches the finish.
    const Given race[] = {{"12+7", "19", 2, false},
                          {"30-45", " -15", 2, false},
                          {"6x7", "42,0", 2, false},
                          {"8+8", "61", 0, false},
                          {"4+4", "-", 0, true},
                          {"0,37+0,25", "0.62", 2, false},
                          {"1 / 2 + 1 / 3", "5/6", 2, false},
                          {"9x9", "81", 2, false}};
    store::CountedAnswer last;
    int given = 2;
    for (const Given& g : race) {
        store::AnswerRecord a{"G-0001",
                              "ani",
                              g.soal,
                              g.typed,
                              "",
                              g.nilai,
                              g.skip,
                              g.skip ? "bypass" : (g.nilai == 2 ? "Benar" : "Salah"),
                              QUuid::createUuid().toString(QUuid::WithoutBraces),
                              given};
        given += 3;  // the automatic answers' pace
        last = store::storeAnswerCounted(pdb(), a, "T-B-S", screenBounds, kScreen);
        ASSERT_TRUE(last.added);
    }
    // The screen's counting and ending, as it writes them.
    const double correct = last.sums.nilai / 2.0;
    store::RaceRecordChanges c;
    c.skor = last.sums.nilai;
    c.benar = correct;
    c.salah = last.sums.rows - (correct + last.sums.bypass);
    c.totBypass = last.sums.bypass;
    c.totalsoal = last.sums.rows;
    c.sisaWkt = 570;
    c.kecepatan = 0.17;  // 5 right in 30 seconds
    store::updateRaceRecord(pdb(), own->id, c);
    store::RaceRecordChanges end;
    end.status = QStringLiteral("S");
    end.keterangan = QStringLiteral("Finish");
    store::updateRaceRecord(pdb(), own->id, end);
    EXPECT_EQ(store::recordFinish(pdb(), "G-0001", "ani"), 1);

    EXPECT_EQ(last.sums.nilai, 10);  // the answer after the finish does not count
    const auto after = store::raceRecord(pdb(), "G-0001", "ani");
    ASSERT_TRUE(after);
    EXPECT_EQ(after->skor, *c.skor);
    EXPECT_EQ(after->benar, *c.benar);
    EXPECT_EQ(after->salah, *c.salah);
    EXPECT_EQ(after->totBypass, *c.totBypass);
    EXPECT_EQ(after->totalsoal, *c.totalsoal);
    EXPECT_EQ(after->sisaWkt, 570);
    EXPECT_EQ(after->kecepatan, 0.17);
    EXPECT_EQ(after->status, "S");
    EXPECT_EQ(after->keterangan, "Finish");
    EXPECT_EQ(ani("finish_at IS NOT NULL"), "1");
}

// Answers are bounded to what a person can type: a burst is refused beyond 8 in 2 seconds,
// while fast typing (2 a second), the automatic answers (one per 3 seconds), a held skip
// key and an answer sent again are never refused.
TEST_F(ForgedResult, theRateBoundRefusesABurstButNotAPersonsPace) {
    startedSecondsAgo(200);
    int stored = 0;
    int refused = 0;
    for (int i = 0; i < 20; ++i) {
        try {
            stored += answer("1+1", "2", 2, 10, QStringLiteral("burst-%1").arg(i));
        } catch (const store::DbError& e) {
            EXPECT_FALSE(e.connectionLost());
            EXPECT_TRUE(QString::fromUtf8(e.what()).contains("Terlalu banyak jawaban")) << e.what();
            ++refused;
        }
    }
    EXPECT_EQ(stored, 8);
    EXPECT_EQ(refused, 12);
    EXPECT_NO_THROW(answer("1+1", "2", 2, 10, "burst-0")) << "sent again after a lost outcome";

    for (int i = 0; i < 60; ++i) {  // two a second from second 20 to 50
        EXPECT_NO_THROW(answer("2+3", "5", 2, 20 + i / 2, QStringLiteral("typed-%1").arg(i)));
    }
    for (int i = 0; i < 30; ++i) {  // seconds 60 to 150, one each 3 seconds
        EXPECT_NO_THROW(answer("4+5", "9", 2, 60 + 3 * i, QStringLiteral("auto-%1").arg(i)));
    }
    for (int i = 0; i < 15; ++i) {  // the skip key held at second 160
        EXPECT_NO_THROW(store::scalar(pdb(),
                                      "SELECT zun_jawab(?, 'G-0001', '1+1', '-', '-', 0, 1, "
                                      "'bypass', ?, 160)",
                                      {token, QStringLiteral("skip-%1").arg(i)}));
    }
    EXPECT_EQ(store::scalar(teacherDb(), "SELECT COUNT(*) FROM t_det_race").toInt(),
              8 + 60 + 30 + 15);
}

TEST_F(PupilAccount, aPasswordInTheEarlierFormIsConvertedOnlyByTheTeachersProgram) {
    store::execute(teacherDb(), "UPDATE t_peserta SET pass = ? WHERE id_peserta = 'budi'",
                   {store::hashPassword("rahasia")});
    // Through the login function, as the account pupils shared on older servers logs in.
    const auto shared = pupilConnection();
    const QSqlDatabase sdb = shared->database();
    store::LoginRefusal why = store::LoginRefusal::WrongCredentials;
    EXPECT_FALSE(store::findByCredentials(sdb, "budi", "rahasia", &why));
    EXPECT_EQ(why, store::LoginRefusal::OldPasswordForm);

    // The teacher's account checks the old form once and stores the server's form.
    EXPECT_FALSE(store::findByCredentials(teacherDb(), "budi", "salah"));
    EXPECT_TRUE(store::findByCredentials(teacherDb(), "budi", "rahasia"));
    EXPECT_TRUE(store::findByCredentials(sdb, "budi", "RAHASIA"));
    EXPECT_FALSE(store::findByCredentials(sdb, "budi", "salah", &why));
    EXPECT_EQ(why, store::LoginRefusal::WrongCredentials);
}

// A class logging in at the same moment on a server with no claims yet (a fresh install, the
// first minute of a school day): the logins used to deadlock each other in the claims table,
// and a refused pupil saw a database error instead of the waiting room.
TEST_F(PupilAccount, aWholeClassLoggingInAtOnceOnAFreshServerGetsEveryClaim) {
    constexpr int kMachines = 8;
    constexpr int kMornings = 15;
    for (int m = 0; m < kMachines; ++m) {
        const QString id = QStringLiteral("murid%1").arg(m);
        store::insertParticipant(db(), {id, id, "5A", 1, "SD"}, "kunci");
    }
    std::atomic<int> granted{0};
    std::vector<std::string> failures(kMachines);
    std::barrier morning(kMachines + 1);
    std::vector<std::thread> threads;
    for (int m = 0; m < kMachines; ++m) {
        threads.emplace_back([&, m] {
            testing::FakeMessages own;
            config::Connection c(own, scratch->home());
            c.useAccount(config::DbAccount::Pupils,
                         config::PupilLogin{QStringLiteral("murid%1").arg(m), "kunci"});
            c.bukakoneksi();
            for (int day = 0; day < kMornings; ++day) {
                morning.arrive_and_wait();  // the claims are emptied
                morning.arrive_and_wait();  // everybody logs in now
                try {
                    if (store::findByCredentials(c.database(), QStringLiteral("murid%1").arg(m),
                                                 "kunci")) {
                        ++granted;
                    }
                } catch (const store::DbError& e) {
                    failures[static_cast<size_t>(m)] = e.what();
                }
            }
        });
    }
    for (int day = 0; day < kMornings; ++day) {
        morning.arrive_and_wait();
        store::execute(teacherDb(), "DELETE FROM t_klaim");
        morning.arrive_and_wait();
    }
    for (auto& t : threads) {
        t.join();
    }
    for (const auto& f : failures) {
        EXPECT_EQ(f, "");
    }
    EXPECT_EQ(granted.load(), kMachines * kMornings);
}

// A claim older than two days no longer writes, whoever kept its token (the claims of the
// login function, which accounts other than a pupil's own still use).
TEST_F(PupilAccount, aClaimOlderThanTwoDaysIsRefused) {
    const auto shared = pupilConnection();
    const QString token =
        store::text(store::scalar(shared->database(), "SELECT zun_masuk('budi', 'rahasia')"));
    ASSERT_EQ(token.size(), 64);
    ASSERT_EQ(
        store::scalar(shared->database(), "SELECT zun_klaim(?, 'G-0001', '')", {token}).toInt(), 1);
    store::execute(teacherDb(),
                   "UPDATE t_klaim SET dibuat = NOW(3) - INTERVAL 2 DAY - "
                   "INTERVAL 1 MINUTE WHERE id_peserta = 'budi'");
    EXPECT_THROW(store::query(shared->database(), "SELECT zun_status(?, 'G-0001', 'S')", {token}),
                 store::DbError);
    EXPECT_EQ(budiColumn("Status"), "Race");
}

}  // namespace
}  // namespace zun
