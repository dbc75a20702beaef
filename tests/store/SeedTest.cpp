/*
 * Checks the schema and seed files against the test database. It covers the track points of every
 * circuit, the single session and package rows, and the bypass default. It also checks that
 * applying the seed or the schema again to a database that already holds data keeps that data and
 * adds no rows twice. Each test works on rows the database already holds, then checks them with
 * scalar queries.
 */
#include <gtest/gtest.h>

#include <QSqlQuery>

#include "store/Schema.h"
#include "store/Sql.h"
#include "support/TestDatabase.h"

namespace zun::store {
namespace {

class SeedDb : public testing::DbTest {};

TEST_F(SeedDb, everyCircuitHasAPointForEveryScoreUpToItsFinishInsideThePicture) {
    Rows circuits = query(db(), "SELECT kd_sirkuit, totaltitik FROM t__sirkuit");
    int count = 0;
    while (circuits.next()) {
        ++count;
        const QString code = circuits.value(0).toString();
        // Points in id order must carry the scores 0, 1, 2 and on without a gap. Each x lies
        // within 0..3000 and each y within 0..2000.
        Rows pts = query(
            db(), "SELECT skor, pos_X, pos_Y FROM t_det_sirkuit WHERE kd_sirkuit = ? ORDER BY id",
            {code});
        int expected = 0;
        while (pts.next()) {
            EXPECT_EQ(pts.value(0).toInt(), expected++) << code.toStdString();
            EXPECT_GE(pts.value(1).toInt(), 0);
            EXPECT_LE(pts.value(1).toInt(), 3000);
            EXPECT_GE(pts.value(2).toInt(), 0);
            EXPECT_LE(pts.value(2).toInt(), 2000);
        }
        // The point count must equal the circuit's totaltitik and lie between 40 and 100. At least
        // three circuits must exist.
        EXPECT_EQ(expected, circuits.value(1).toInt()) << code.toStdString();
        EXPECT_GE(expected, 40);
        EXPECT_LE(expected, 100);
    }
    EXPECT_GE(count, 3);
}

TEST_F(SeedDb, theSessionAndPackageRowsAreThereAndTheSeedAddsNothingTwice) {
    EXPECT_EQ(scalar(db(), "SELECT aktif FROM t_penyisihan").toString(), "1");
    EXPECT_EQ(scalar(db(), "SELECT hit_mundur FROM t_penyisihan").toString(), "yes");
    EXPECT_EQ(scalar(db(), "SELECT kd_paket FROM t_paket WHERE indeks_paket = '1'").toString(),
              "T-B-S");
    const int points = scalar(db(), "SELECT COUNT(*) FROM t_det_sirkuit").toInt();
    // A marker value: if the reapplied seed overwrote the session row, lama would no longer read
    // 33.
    execute(db(), "UPDATE t_penyisihan SET lama = 33");

    applySqlFile(db(), seedFile());  // what "zunctl db init" does on an existing database

    EXPECT_EQ(scalar(db(), "SELECT COUNT(*) FROM t_penyisihan").toInt(), 1);
    EXPECT_EQ(scalar(db(), "SELECT lama FROM t_penyisihan").toInt(), 33);
    EXPECT_EQ(scalar(db(), "SELECT COUNT(*) FROM t_paket").toInt(), 1);
    EXPECT_EQ(scalar(db(), "SELECT COUNT(*) FROM t_det_sirkuit").toInt(), points);
    EXPECT_TRUE(missingTables(db()).isEmpty());
}

TEST_F(SeedDb, theSchemaUpgradesADatabaseOfAnEarlierReleaseInPlace) {
    execute(db(), "UPDATE t_penyisihan SET lama = 33");
    // Drops the columns the later schema adds, so the database looks like one from an earlier
    // release.
    execute(db(),
            "ALTER TABLE t_penyisihan DROP COLUMN clock_start, DROP COLUMN paused_at, "
            "DROP COLUMN paused_ms");
    execute(db(), "ALTER TABLE t_race DROP COLUMN finish_at");

    applySqlFile(db(), schemaFile());  // what "zunctl db init" does on an existing database
    applySqlFile(db(), schemaFile());  // and again: nothing changes a second time

    // The underscore is escaped in the LIKE pattern, so only tables whose names begin with "t_"
    // count. All three dropped datetime columns must be back.
    const int added = scalar(db(),
                             "SELECT COUNT(*) FROM information_schema.columns WHERE "
                             "table_schema = DATABASE() AND table_name LIKE 't\\_%' AND "
                             "column_name IN ('clock_start', "
                             "'paused_at', 'finish_at') AND data_type = 'datetime'")
                          .toInt();
    EXPECT_EQ(added, 3);
    // The re-added paused_ms reads 0 on the row that already existed.
    EXPECT_EQ(scalar(db(), "SELECT paused_ms FROM t_penyisihan").toInt(), 0);
    EXPECT_EQ(scalar(db(), "SELECT lama FROM t_penyisihan").toInt(), 33);  // data kept
}

TEST_F(SeedDb, answersCountABypassOfZeroWhenNotAssigned) {
    // The insert names no bypass, so the column default applies and the sum is 0.
    execute(db(),
            "INSERT INTO t_det_race (id_race_det, id_peserta, soal, nilai, ket) VALUES ('R-0001', "
            "'a', '1+1', 2, 'Benar')");
    EXPECT_EQ(scalar(db(), "SELECT SUM(bypass) FROM t_det_race").toInt(), 0);
}

}  // namespace
}  // namespace zun::store
