/*
 * Tests the race store against a test database. It covers answer sums and answers resent under the
 * same uid, and record diffs made by RaceRecordChanges::minus. It covers the change counter read
 * by standingsChangedAfter and the lock order between two connections. It also covers the literal
 * standings and their track points, session-row reads and writes, the statement counter, one
 * raceRound, and storeAnswerCounted with its bounds and screen ownership. The fixture's enrol adds
 * a participant together with a racing record. request and answer build one round and one answer
 * for Ani in G-0001.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "config/Connection.h"
#include "store/RaceRound.h"
#include "store/RaceStore.h"
#include "store/SessionStore.h"
#include "store/Sql.h"
#include "store/StandingsStore.h"
#include "support/TestDatabase.h"

namespace zun::store {
namespace {

class RaceStoreDb : public testing::DbTest {
  protected:
    // Inserts a participant and a t_race record with ijin 1, Status 'Race' and package T-B-S. By
    // default the record goes into session G-0001 on circuit S01.
    void enrol(const QString& id, const QString& nama, int skor = 0, int sisa = 0,
               const QString& race = "G-0001", const QString& circuit = "S01") {
        execute(db(), "INSERT INTO t_peserta (id_peserta, nama, warna) VALUES (?, ?, 2)",
                {id, nama});
        execute(db(),
                "INSERT INTO t_race (id_race_det, id_peserta, kd_paket, kd_sirkuit, ijin, Status, "
                "skor, sisa_wkt) VALUES (?, ?, 'T-B-S', ?, 1, 'Race', ?, ?)",
                {race, id, circuit, skor, sisa});
    }
    // Ani's round in G-0001.
    static RoundRequest request(std::optional<int64_t> after, bool rest, int64_t recordId = 0,
                                std::optional<int> sisa = {}, std::optional<double> speed = {}) {
        // With after empty the round reads every record. With rest true it also brings the
        // session, package and own record, after writing sisaWkt and kecepatan into record
        // recordId.
        RoundRequest r;
        r.raceCode = "G-0001";
        r.participantId = "ani";
        r.after = after;
        r.rest = rest;
        r.recordId = recordId;
        r.sisaWkt = sisa;
        r.kecepatan = speed;
        return r;
    }
    // A skipped answer has "-" as both answer and key, and ket "bypass". An answered row has ket
    // "Benar" for a nonzero nilai and "Salah" for zero. The uid identifies the answer, so a resend
    // can be recognised.
    AnswerRecord answer(const QString& id, int nilai, bool skipped, const QString& uid) {
        AnswerRecord a;
        a.raceCode = "G-0001";
        a.participantId = id;
        a.soal = "12+7";
        a.jwbsiswa = skipped ? "-" : "19";
        a.key = skipped ? "-" : "19 atau 19";
        a.nilai = nilai;
        a.skipped = skipped;
        a.ket = skipped ? "bypass" : (nilai ? "Benar" : "Salah");
        a.uid = uid;
        return a;
    }
};

TEST_F(RaceStoreDb, answerSumsCountRightWrongAndSkippedRowsOfTheCurrentPackageOnly) {
    enrol("ani", "Ani");
    int n = 0;
    for (int nilai : {2, 2, 2, 0})
        insertAnswer(db(), answer("ani", nilai, false, QString::number(++n)));
    insertAnswer(db(), answer("ani", 0, true, "skip"));
    // Another participant's answers do not count.
    insertAnswer(db(), answer("budi", 2, false, "other"));

    // Expect 5 rows (four answered plus one skip), nilai 2+2+2+0 = 6 and one bypass. Budi's row is
    // excluded.
    const AnswerSums s = answerSums(db(), "G-0001", "T-B-S", "ani");
    EXPECT_EQ(s.rows, 5);
    EXPECT_EQ(s.nilai, 6);
    EXPECT_EQ(s.bypass, 1);
    // Under another current package the record's answers are not selected.
    EXPECT_EQ(answerSums(db(), "G-0001", "K-B-S", "ani").rows, 0);
    // An answered row keeps the default bypass, which adds as 0.
    EXPECT_EQ(scalar(db(), "SELECT SUM(bypass) FROM t_det_race WHERE ket = 'Benar'").toInt(), 0);
}

TEST_F(RaceStoreDb, anAnswerSentTwiceWithTheSameUidIsStoredOnce) {
    enrol("ani", "Ani");
    EXPECT_TRUE(insertAnswer(db(), answer("ani", 2, false, "u-1")));
    // A resend under uid u-1, so only it and u-2 are stored: 2 rows.
    insertAnswer(db(), answer("ani", 2, false, "u-1"));
    insertAnswer(db(), answer("ani", 0, true, "u-2"));
    EXPECT_EQ(scalar(db(), "SELECT COUNT(*) FROM t_det_race").toInt(), 2);
}

TEST_F(RaceStoreDb, recordChangesWriteOnlyWhatDiffersAndBumpTheChangeTime) {
    enrol("ani", "Ani");
    auto r = raceRecord(db(), "G-0001", "ani");
    ASSERT_TRUE(r);
    RaceRecordChanges c;
    c.status = "race";  // the same text to the database
    c.skor = 0;
    // The stored "Race" and the wanted "race" compare as the same, and skor is unchanged, so minus
    // leaves nothing to write.
    EXPECT_TRUE(c.minus(*r).empty());
    c.skor = 4;
    c.sisaWkt = 300;
    // Only skor and sisaWkt differ from the record, so the diff holds just those two and no
    // status.
    const RaceRecordChanges d = c.minus(*r);
    EXPECT_FALSE(d.status);
    EXPECT_EQ(updateRaceRecord(db(), r->id, d), 1);
    r = raceRecord(db(), "G-0001", "ani");
    EXPECT_EQ(r->skor, 4);
    EXPECT_EQ(r->sisaWkt, 300);
    EXPECT_EQ(r->status, "Race");

    // The counter value after the update just made. Nothing has changed past it yet.
    const int64_t before = standingsChangedAfter(db(), "G-0001", std::nullopt).at(0).change;
    EXPECT_TRUE(standingsChangedAfter(db(), "G-0001", before).empty());
    RaceRecordChanges k;
    k.keterangan = "Finish";
    // Writes the record found by session and participant rather than by record id.
    EXPECT_EQ(updateRaceRecordOf(db(), "G-0001", "ani", k), 1);
    const auto changed = standingsChangedAfter(db(), "G-0001", before);
    ASSERT_EQ(changed.size(), 1u);
    EXPECT_GT(changed[0].change, before);
}

// The change counter: what the standings show moves a record past the counter value a screen
// last saw; a sign of life or another session's write does not.
TEST_F(RaceStoreDb, theStandingsReadReturnsOnlyRecordsChangedAfterTheCounterValueSeen) {
    enrol("ani", "Ani");
    enrol("budi", "Budi");
    enrol("eka", "Eka", 0, 0, "G-0002");
    const auto all = standingsChangedAfter(db(), "G-0001", std::nullopt);
    ASSERT_EQ(all.size(), 2u);
    // The highest counter of the two G-0001 records. Eka's G-0002 record is never part of this
    // read.
    const int64_t seen = std::max(all[0].change, all[1].change);
    EXPECT_TRUE(standingsChangedAfter(db(), "G-0001", seen).empty());

    struct Case {
        const char* write;
        bool shows;
    };
    const Case cases[] = {
        {"UPDATE t_race SET last_seen = NOW(3) WHERE id_peserta = 'budi'", false},
        {"UPDATE t_race SET screen_uid = 'x' WHERE id_peserta = 'budi'", false},
        {"UPDATE t_race SET skor = skor WHERE id_peserta = 'budi'", false},
        {"UPDATE t_race SET skor = 3 WHERE id_peserta = 'eka'", false},
        {"UPDATE t_race SET skor = 2 WHERE id_peserta = 'budi'", true},
        // The remaining time and speed a racing screen writes every 800 ms: the screens rank
        // a racing record with the session's own remaining time.
        {"UPDATE t_race SET sisa_wkt = 590 WHERE id_peserta = 'budi'", false},
        {"UPDATE t_race SET kecepatan = 1.5, sisa_wkt = 589 WHERE id_peserta = 'budi'", false},
        {"UPDATE t_race SET sisa_wkt = 588, skor = 3 WHERE id_peserta = 'budi'", true},
        {"UPDATE t_race SET Status = 'RACE' WHERE id_peserta = 'budi'", true},
        {"UPDATE t_race SET sisa_wkt = 587 WHERE id_peserta = 'budi'", true},  // not "Race"
        {"UPDATE t_race SET Status = 'S' WHERE id_peserta = 'budi'", true},
        {"UPDATE t_race SET kecepatan = 1.25 WHERE id_peserta = 'budi'", true},
        {"UPDATE t_race SET keterangan = 'Finish' WHERE id_peserta = 'budi'", true},
        {"UPDATE t_race SET finish_at = NOW(3) WHERE id_peserta = 'budi'", true},
        {"UPDATE t_race SET ijin = 0 WHERE id_peserta = 'budi'", true},
    };
    // Each case is checked against the last counter shown. last advances only when a write shows,
    // so every case sees its own write alone.
    int64_t last = seen;
    for (const Case& c : cases) {
        execute(db(), c.write);
        const auto rows = standingsChangedAfter(db(), "G-0001", last);
        ASSERT_EQ(rows.size(), c.shows ? 1u : 0u) << c.write;
        if (c.shows) {
            EXPECT_EQ(rows[0].participantId, "budi") << c.write;
            EXPECT_GT(rows[0].change, last) << c.write;
            last = rows[0].change;
        }
    }
    // A record added to the session is read as a change too.
    enrol("cici", "Cici");
    const auto added = standingsChangedAfter(db(), "G-0001", last);
    ASSERT_EQ(added.size(), 1u);
    EXPECT_EQ(added[0].participantId, "cici");
}

// A second writer of the same session waits for the first to commit, so changes commit in the
// order of their counter values and a reader never passes over one still being committed.
TEST_F(RaceStoreDb, writersOfOneSessionCommitInCounterOrder) {
    enrol("ani", "Ani");
    enrol("budi", "Budi");
    enrol("eka", "Eka", 0, 0, "G-0002");
    // A second connection to the same scratch database. Its lock wait timeout of 0 makes a blocked
    // update fail at once with DbError instead of waiting.
    testing::ScratchDatabase* s = scratch.get();
    config::Connection other(messages, s->home());
    other.bukakoneksi();
    ASSERT_TRUE(other.isConnected());
    const QSqlDatabase second = other.database();
    execute(second, "SET SESSION innodb_lock_wait_timeout = 0");

    query(db(), "START TRANSACTION");
    execute(db(), "UPDATE t_race SET skor = 1 WHERE id_peserta = 'ani'");
    // Ani and Budi are different rows, yet Budi's update is blocked while Ani's is uncommitted,
    // because both are in one session.
    EXPECT_THROW(execute(second, "UPDATE t_race SET skor = 1 WHERE id_peserta = 'budi'"), DbError);
    // Another session's records do not wait.
    EXPECT_EQ(execute(second, "UPDATE t_race SET skor = 1 WHERE id_peserta = 'eka'"), 1);
    query(db(), "COMMIT");
    // After the first commit the second writer goes through, so Budi's counter comes after Ani's.
    EXPECT_EQ(execute(second, "UPDATE t_race SET skor = 1 WHERE id_peserta = 'budi'"), 1);
    const auto rows = standingsChangedAfter(db(), "G-0001", std::nullopt);
    ASSERT_EQ(rows.size(), 2u);
    // The rows come in no assumed order, so each one is picked out by participant id.
    const auto& ani = rows[0].participantId == "ani" ? rows[0] : rows[1];
    const auto& budi = rows[0].participantId == "ani" ? rows[1] : rows[0];
    EXPECT_LT(ani.change, budi.change);
}

TEST_F(RaceStoreDb, theLiteralStandingsRankByScoreThenRemainingTimeAndDropScoresWithoutAPoint) {
    // Cici, with 12, ranks first. Ani and Budi tie on 10, and Budi ranks above because he has more
    // remaining time (200 against 100). Dodi's 500 has no track point, and Eka races on S02, so
    // both are left out.
    enrol("ani", "Ani", 10, 100);
    enrol("budi", "Budi", 10, 200);
    enrol("cici", "Cici", 12, 0);
    enrol("dodi", "Dodi", 500, 0);               // no point for this score
    enrol("eka", "Eka", 4, 0, "G-0001", "S02");  // another circuit
    const auto rows = standings(db(), "S01", "G-0001");
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].nama, "Cici");
    EXPECT_EQ(rows[1].nama, "Budi");
    EXPECT_EQ(rows[2].nama, "Ani");
    const Track t = circuitTrack(db(), "S01");
    EXPECT_TRUE(t.circuitExists);
    // Circuit S01 has 60 points, one for each score. Cici's x is that of point 12, her score.
    EXPECT_EQ(t.points.size(), 60u);
    EXPECT_EQ(rows[0].x, t.points[12].x);
    EXPECT_FALSE(circuitTrack(db(), "NONE").circuitExists);
}

TEST_F(RaceStoreDb, sessionLookupsReadTheFirstRowAndNeverPastAnEmptySet) {
    // The database set up by the fixture holds one active session, R-0000.
    const auto a = lookupActiveSession(db());
    ASSERT_TRUE(a);
    EXPECT_EQ(a->raceCode, "R-0000");
    EXPECT_TRUE(activeSessionRow(db(), "R-0000"));
    EXPECT_FALSE(activeSessionRow(db(), "G-9999"));

    // writeKendali returns the number of rows written: 1 for the known session, 0 for an unknown
    // one.
    EXPECT_EQ(writeKendali(db(), "R-0000", "P"), 1);
    EXPECT_EQ(sessionRowsOf(db(), "R-0000").at(0).kendali, "P");
    EXPECT_EQ(writeKendali(db(), "G-9999", "P"), 0);
    // A countdown figure (-5) and its remaining time (605 = 600 + 5) are stored as given, together
    // with the time of day.
    EXPECT_EQ(writeSessionClock(db(), "R-0000", -5, 605, std::nullopt, QString("09:00:00")), 1);
    const SessionRow r = sessionRowsOf(db(), "R-0000").at(0);
    EXPECT_EQ(r.wkt, -5);
    EXPECT_EQ(r.sisawkt, 605);
    EXPECT_EQ(r.currentTime, "09:00:00");

    execute(db(), "UPDATE t_penyisihan SET aktif = '0'");
    EXPECT_FALSE(lookupActiveSession(db()));
    // The row still exists but is inactive, so firstActive finds nothing. After the delete, the
    // row list itself is empty.
    EXPECT_FALSE(firstActive(sessionRowsOf(db(), "R-0000")));
    execute(db(), "DELETE FROM t_penyisihan");
    EXPECT_FALSE(lookupActiveSession(db()));
    EXPECT_TRUE(sessionRowsOf(db(), "R-0000").empty());
}

TEST_F(RaceStoreDb, statementsAreCounted) {
    const uint64_t before = statementCount();
    currentPackage(db());
    participantIdentity(db(), "nobody");
    // Each of the two reads counts as exactly one statement.
    EXPECT_EQ(statementCount() - before, 2u);
    EXPECT_EQ(currentPackage(db())->code, "T-B-S");
}

TEST_F(RaceStoreDb, aRoundReadsTheChangesTheSessionThePackageAndTheOwnRecordAfterStoringTheTime) {
    // Makes G-0001 the active session and pauses it ("P"), so the round has a session row to
    // return.
    execute(db(), "UPDATE t_penyisihan SET id_race_det = 'G-0001', aktif = '1', kendali = 'P'");
    enrol("ani", "Ani", 4, 100);
    enrol("budi", "Budi", 2, 100);
    const auto own = raceRecord(db(), "G-0001", "ani");
    ASSERT_TRUE(own);

    // A complete read, which also stores 95 s and speed 0.5 into Ani's own record.
    const RaceRound first = raceRound(db(), request(std::nullopt, true, own->id, 95, 0.5));
    ASSERT_EQ(first.standings.size(), 2u);
    ASSERT_TRUE(first.hasRest);
    ASSERT_EQ(first.sessions.size(), 1u);
    EXPECT_EQ(first.sessions.front().kendali, "P");
    ASSERT_TRUE(first.package);
    EXPECT_EQ(first.package->code, currentPackage(db())->code);
    // The record is read after the time was stored.
    ASSERT_TRUE(first.record);
    EXPECT_EQ(first.record->sisaWkt, 95);
    EXPECT_DOUBLE_EQ(first.record->kecepatan, 0.5);
    // Only the own record got the time; Budi keeps his 100.
    EXPECT_EQ(raceRecord(db(), "G-0001", "budi")->sisaWkt, 100);

    // The highest counter seen in the complete read. The next round passes it as after.
    int64_t highest = 0;
    for (const auto& row : first.standings) {
        highest = std::max(highest, row.change);
    }
    // Only what changed since; without the rest nothing else comes.
    execute(db(), "UPDATE t_race SET skor = 6 WHERE id_peserta = 'budi'");
    const RaceRound next = raceRound(db(), request(highest, false));
    ASSERT_EQ(next.standings.size(), 1u);
    EXPECT_EQ(next.standings.front().participantId, "budi");
    EXPECT_TRUE(next.standings.front().nama.isEmpty());  // names come with the complete read
    EXPECT_EQ(next.standings.front().skor, 6);
    EXPECT_FALSE(next.hasRest);
    // Passing Budi's new counter returns no rows, since nothing has changed since.
    EXPECT_TRUE(raceRound(db(), request(next.standings.front().change, false)).standings.empty());
}

TEST_F(RaceStoreDb,
       anAnswerIsStoredWithTheCountsThatStopAtTheBoundsAndOnlyIntoItsOwnScreensRecord) {
    enrol("ani", "Ani");
    // Ani's record belongs to this screen uid. Only an answer sent from that screen writes the
    // counts.
    const QString screen = "11111111-1111-1111-1111-111111111111";
    execute(db(), "UPDATE t_race SET screen_uid = ? WHERE id_peserta = 'ani'", {screen});
    const RaceBounds bounds{4, 2, 0};  // the finish at score 4, out at 2 wrong answers
    int n = 0;
    CountedAnswer c;
    // Of the five answers, the first three (2, 0, 2) reach skor 4, the finish. The rest are still
    // stored (added is true) but are not counted: benar 2, salah 1, totalsoal 3.
    for (int nilai : {2, 0, 2, 2, 0}) {
        c = storeAnswerCounted(db(), answer("ani", nilai, false, QString::number(++n)), "T-B-S",
                               bounds, screen);
        EXPECT_TRUE(c.added);
    }
    // 2, 0, 2 reach the finish: what comes after does not count.
    EXPECT_EQ(c.sums.rows, 3);
    EXPECT_EQ(c.sums.nilai, 4);
    EXPECT_EQ(c.sums.bypass, 0);
    const auto rec = raceRecord(db(), "G-0001", "ani");
    EXPECT_EQ(c.recordId, rec->id);
    EXPECT_EQ(rec->skor, 4);
    EXPECT_EQ(rec->benar, 2);
    EXPECT_EQ(rec->salah, 1);
    EXPECT_EQ(rec->totalsoal, 3);
    // answerSums given the same bounds stops at the same answer and gives the same rows and nilai.
    const AnswerSums same = answerSums(db(), "G-0001", "T-B-S", "ani", bounds);
    EXPECT_EQ(same.rows, c.sums.rows);
    EXPECT_EQ(same.nilai, c.sums.nilai);

    // Sent again: stored once, counted the same.
    EXPECT_FALSE(
        storeAnswerCounted(db(), answer("ani", 2, false, "1"), "T-B-S", bounds, screen).added);
    // Still 5 rows: the resent uid "1" was not added again.
    EXPECT_EQ(scalar(db(), "SELECT COUNT(*) FROM t_det_race").toInt(), 5);

    // Another screen holds the record now: the answer is kept, the counts are not written.
    const CountedAnswer elsewhere = storeAnswerCounted(
        db(), answer("ani", 0, true, "skip"), "T-B-S", {}, "22222222-2222-2222-2222-222222222222");
    EXPECT_TRUE(elsewhere.added);
    EXPECT_EQ(elsewhere.recordId, 0);
    EXPECT_EQ(elsewhere.sums.rows, 6);
    EXPECT_EQ(raceRecord(db(), "G-0001", "ani")->totalsoal, 3);
}

}  // namespace
}  // namespace zun::store
