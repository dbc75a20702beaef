// The kind of question is recorded with every answer row, whoever writes it, by the same rule
// the program reads question texts with.
#include <gtest/gtest.h>

#include <set>

#include "questions/AnswerKind.h"
#include "questions/Generator.h"
#include "questions/Random.h"
#include "store/LoginStore.h"
#include "store/Participants.h"
#include "store/RaceRound.h"
#include "store/RaceStore.h"
#include "store/ResultsStore.h"
#include "store/Schema.h"
#include "support/LoginFixture.h"

namespace zun {
namespace {

// Runs on a live database. The fixture adds ani with her own key and enrols budi as racing and
// ani. It gives package 1 the code T-B-S with bil_negatif 1 and batas_atas 20, the values behind
// the model code checked on every row.
class AnswerKindColumn : public testing::LoginDb {
  protected:
    void SetUp() override {
        LoginDb::SetUp();
        if (IsSkipped())
            return;
        store::insertParticipant(db(), {"ani", "Ani", "5A", 3, "SD"}, "kunci-ani");
        enrol(QStringLiteral("budi"), QStringLiteral("Race"));
        enrol(QStringLiteral("ani"));
        store::execute(db(),
                       "UPDATE t_paket SET kd_paket = 'T-B-S', bil_negatif = 1, "
                       "batas_atas = 20 WHERE indeks_paket = '1'");
    }

    // Builds an answer for session G-0001; the uid is what lets a resent answer be recognised as
    // the same row.
    static store::AnswerRecord answer(const QString& who, const QString& soal, const QString& uid) {
        return {"G-0001", who, soal, "0", "1", 0, false, "Salah", uid, 1};
    }

    // One answer row through each writer: the teacher's program directly (single machine and
    // its replayed journal) and counted, and a pupil's machine (desktop or the browser service)
    // logged in as the pupil's own account, through the pupils' functions. again sends each a
    // second time with its uid, as after a lost connection.
    void writeOnEveryPath(bool again = false) {
        // The second round resends all four uids: insertAnswer returns true only on round 0, so a
        // known uid is not stored twice.
        for (int round = 0; round < (again ? 2 : 1); ++round) {
            EXPECT_EQ(store::insertAnswer(db(), answer("budi", "1 / 2+1 / 3", "u-direct")),
                      round == 0);
            store::storeAnswerCounted(db(), answer("budi", "-4x6", "u-counted"), "T-B-S", {},
                                      QString());
            // A fresh connection on ani's own account each round, as a pupil machine reconnecting.
            auto pupil = ownAccountConnection("ani", "kunci-ani");
            ASSERT_TRUE(pupil->isConnected());
            const QSqlDatabase pdb = pupil->database();
            // The race record is claimed once, for screen kScreen, before the pupil's first write;
            // the resend round does not claim again.
            if (round == 0) {
                ASSERT_EQ(store::claimRaceRecord(pdb, "G-0001", "ani", kScreen), 1);
            }
            EXPECT_EQ(store::insertAnswer(pdb, answer("ani", "?+7=12", "u-pupil")), round == 0);
            store::storeAnswerCounted(pdb, answer("ani", "0,25 ? 0,5", "u-pupil-counted"), "T-B-S",
                                      {}, kScreen);
        }
    }
    // The screen id used by the pupil's claim and counted writes; the teacher's counted write
    // passes an empty one.
    static constexpr const char* kScreen = "11111111-1111-1111-1111-111111111111";

    // Each record's counts per kind, operation and shape: as kept, and as counted from the rows.
    QStringList keptCounts() {
        return lines(
            "SELECT id_peserta, id_race_det, jenis, operasi, bentuk, soal, benar, lewat, "
            "salah FROM t_det_race_jumlah");
    }
    QStringList countedCounts() {
        // Recounts the same nine columns from the answer rows. A NULL kind, operation or shape
        // groups as 0 or empty text. A row counts as right with nilai above 0 and no bypass, as
        // skipped with any bypass, and as wrong with nilai 0 and no bypass.
        return lines(
            "SELECT id_peserta, id_race_det, COALESCE(jenis, 0), COALESCE(operasi, ''), "
            "COALESCE(bentuk, ''), COUNT(*), SUM(nilai > 0 AND bypass = 0), "
            "SUM(bypass <> 0), SUM(nilai = 0 AND bypass = 0) FROM t_det_race GROUP BY "
            "1, 2, 3, 4, 5");
    }
    QStringList lines(const char* sql) {
        store::Rows q = store::query(db(), sql);
        QStringList out;
        while (q.next()) {
            QStringList fields;
            // Exactly nine columns, matching both queries; rows are sorted so the comparison
            // ignores the order the server returns them in.
            for (int i = 0; i < 9; ++i) {
                fields << q.value(i).toString();
            }
            out << fields.join(QLatin1Char(' '));
        }
        out.sort();
        return out;
    }

    struct Stored {
        QVariant jenis, operasi, bentuk, model;
    };
    Stored storedOf(const QString& uid) {
        store::Rows q = store::query(
            db(), "SELECT jenis, operasi, bentuk, kd_model FROM t_det_race WHERE answer_uid = ?",
            {uid});
        // EXPECT rather than ASSERT: a missing uid is reported and the fields come back as invalid
        // variants.
        EXPECT_TRUE(q.next()) << uid.toStdString();
        return {q.value(0), q.value(1), q.value(2), q.value(3)};
    }
};

TEST_F(AnswerKindColumn, everyWriterOfAnAnswerRowStoresItsKindShapeAndModelCode) {
    writeOnEveryPath();

    struct Expect {
        const char* uid;
        int jenis;
        QVariant operasi;
        const char* bentuk;
    };
    const Expect expected[] = {
        {"u-direct", questions::kKindFraction, "+", "n / n+n / n"},
        {"u-counted", questions::kKindNegative, "x", "-nxn"},
        {"u-pupil", questions::kKindMissingOperand, "+", "?+n=n"},
        {"u-pupil-counted", questions::kKindComparison, QVariant(), "n,n ? n,n"},
    };
    for (const Expect& e : expected) {
        SCOPED_TRACE(e.uid);
        const Stored s = storedOf(e.uid);
        EXPECT_EQ(s.jenis.toInt(), e.jenis);
        EXPECT_EQ(s.jenis.isNull(), false);
        // The comparison text has no operation, so its operasi must be NULL rather than an empty
        // string.
        EXPECT_EQ(s.operasi.isNull(), e.operasi.isNull());
        if (!e.operasi.isNull()) {
            EXPECT_EQ(s.operasi.toString(), e.operasi.toString());
        }
        EXPECT_EQ(s.bentuk.toString(), e.bentuk);
        // Matches the fixture's package values T-B-S, bil_negatif 1 and batas_atas 20, joined by
        // '#'.
        EXPECT_EQ(s.model.toString(), "T-B-S#1#20");
    }
}

TEST_F(AnswerKindColumn, rowsWrittenBeforeTheColumnExistedAreClassifiedFromTheirTextByTheUpgrade) {
    // Written with only the text, as an old row; the next statement clears the kind columns of all
    // rows.
    store::execute(db(),
                   "INSERT INTO t_det_race (id_race_det, id_peserta, soal, answer_uid) "
                   "VALUES ('G-0001', 'budi', '3 / 4-1 / 4', 'u-old')");
    // As an earlier release left it: no kind.
    store::execute(db(), "UPDATE t_det_race SET jenis = NULL, operasi = NULL, bentuk = NULL");
    // The upgrade statement fills only rows with no kind. Its shape writes each number as n, so 3
    // / 4-1 / 4 becomes n / n-n / n.
    store::execute(db(),
                   "UPDATE t_det_race SET jenis = zun_jenis(soal), operasi = "
                   "zun_operasi(soal), bentuk = zun_bentuk(soal) WHERE jenis IS NULL");
    const Stored s = storedOf("u-old");
    EXPECT_EQ(s.jenis.toInt(), questions::kKindFraction);
    EXPECT_EQ(s.operasi.toString(), "-");
    EXPECT_EQ(s.bentuk.toString(), "n / n-n / n");
}

TEST_F(AnswerKindColumn, eachRecordsCountsFollowEveryWriteRepeatChangeAndDeletionOfItsRows) {
    writeOnEveryPath(/*again=*/true);
    store::execute(db(),
                   "INSERT INTO t_det_race (id_race_det, id_peserta, soal, jwbsiswa, nilai, "
                   "bypass) VALUES ('G-0001', 'ani', '?+2=5', '3', 2, 0), "
                   "('G-0001', 'ani', '?+4=9', '', 0, 1), ('G-0002', 'ani', '7x8', '54', 0, 0)");
    const QStringList afterWrites = keptCounts();
    EXPECT_EQ(afterWrites, countedCounts());
    // Sent twice, counted once: six rows of Ani's first race in three kinds and shapes.
    EXPECT_TRUE(afterWrites.contains("ani G-0001 2 + ?+n=n 3 1 1 1"))
        << afterWrites.join('\n').toStdString();
    // Seven counted rows: budi's direct and counted answers, ani's two in G-0001 plus the two
    // inserted by hand, and the one in G-0002; the resends add none.
    EXPECT_EQ(store::scalar(db(), "SELECT SUM(soal) FROM t_det_race_jumlah").toInt(), 7);

    // A mark changed afterwards, a question's text changed, and a race deleted from the history.
    store::execute(db(), "UPDATE t_det_race SET nilai = 2 WHERE soal = '7x8'");
    // Changing the text together with its kind moves the row's count from the + fraction group to
    // the - one, and the kept counts must follow.
    store::execute(db(),
                   "UPDATE t_det_race SET soal = '1 / 2-1 / 3', jenis = 3, operasi = '-', "
                   "bentuk = 'n / n-n / n' WHERE answer_uid = 'u-direct'");
    EXPECT_EQ(keptCounts(), countedCounts());
    store::deleteRace(db(), "G-0001", "budi");
    EXPECT_EQ(keptCounts(), countedCounts());
    // Deleting budi's race removes his count rows entirely rather than leaving them at zero.
    EXPECT_EQ(store::scalar(db(),
                            "SELECT COUNT(*) FROM t_det_race_jumlah WHERE id_peserta = "
                            "'budi'")
                  .toInt(),
              0);
}

TEST_F(AnswerKindColumn, theUpgradeCountsTheRowsOfAnEarlierReleaseAndMendsCountsThatDisagree) {
    writeOnEveryPath();
    const QStringList expected = countedCounts();
    ASSERT_EQ(keptCounts(), expected);
    // As an earlier release left it: rows, but nothing that counts them.
    for (const char* drop :
         {"DROP TRIGGER t_det_race_jumlah_insert", "DROP TRIGGER t_det_race_jumlah_update",
          "DROP TRIGGER t_det_race_jumlah_delete", "DROP TABLE t_det_race_jumlah"}) {
        store::execute(db(), drop);
    }
    store::applySqlFile(db(), store::schemaFile());  // what "zunctl db init" does
    // Reapplying the schema recreates the count table and its triggers and fills them from the
    // rows already there.
    EXPECT_EQ(keptCounts(), expected);
    // Counts that went wrong (by hand, or a record's rows restored around the triggers).
    store::execute(db(), "UPDATE t_det_race_jumlah SET soal = soal + 5 WHERE id_peserta = 'ani'");
    // One record's counts are inflated and another's are gone; reapplying the schema corrects the
    // first and restores the second.
    store::execute(db(), "DELETE FROM t_det_race_jumlah WHERE id_peserta = 'budi'");
    store::applySqlFile(db(), store::schemaFile());
    EXPECT_EQ(keptCounts(), expected);
    store::applySqlFile(db(), store::schemaFile());  // and again: nothing changes
    EXPECT_EQ(keptCounts(), expected);
}

// The server's rule and the program's give the same kind, operation and shape for every text
// the question engine writes and for hand-written oddities.
TEST_F(AnswerKindColumn, theServersRuleAgreesWithTheProgramsOnEveryGeneratedQuestion) {
    // Hand-written oddities beside the generated texts; the set keeps each text once, so each gets
    // exactly one row.
    std::set<std::string> texts = {"",       " ",      "12",       "3/6",   "0,25",  "7 jam = ",
                                   "-3 ? 4", "?-5=-2", "1 / 2x-3", "6 X 7", "- 4+2", "12 ?"};
    // A fixed seed, so the same texts are generated on every run.
    questions::SeededRandom rnd(9);
    for (const char* op : {"T", "K", "M", "F"}) {
        for (const char* type : {"B", "P", "Q"}) {
            for (const char* form : {"S", "M", "K", "C", "Q", "H"}) {
                for (const char* flag : {"0", "1"}) {
                    for (const char sep : {',', '.'}) {
                        questions::QuestionState state;
                        // Four ticks per combination, each fed the previous state; a tick that
                        // reports an error adds no text.
                        for (int i = 0; i < 4; ++i) {
                            const auto r = questions::questionTick(
                                {std::string(op) + "-" + type + "-" + form, flag, "25", 0}, state,
                                sep, rnd);
                            state = r.state;
                            if (!r.error) {
                                texts.insert(state.soal);
                            }
                        }
                    }
                }
            }
        }
    }
    // More than 200 distinct texts are required, so a generator yielding only a few would fail
    // here rather than pass on little.
    ASSERT_GT(texts.size(), 200u);
    int n = 0;
    for (const std::string& t : texts) {
        // Only text and uid are inserted; kind, operation and shape are filled by the server and
        // read back below.
        store::execute(db(),
                       "INSERT INTO t_det_race (id_race_det, id_peserta, soal, answer_uid) "
                       "VALUES ('G-0001', 'budi', ?, ?)",
                       {QString::fromStdString(t), QStringLiteral("u-%1").arg(++n)});
    }
    store::Rows q = store::query(
        db(), "SELECT soal, jenis, operasi, bentuk FROM t_det_race WHERE id_peserta = 'budi'");
    int read = 0;
    while (q.next()) {
        ++read;
        const std::string t = q.value(0).toString().toStdString();
        SCOPED_TRACE("\"" + t + "\"");
        EXPECT_EQ(q.value(1).toInt(), questions::answerKindOfText(t));
        const char op = questions::operationOfText(t);
        // operationOfText returns 0 when there is no operation, which the server must store as
        // NULL.
        EXPECT_EQ(q.value(2).isNull(), op == 0);
        if (op != 0) {
            EXPECT_EQ(q.value(2).toString(), QString(QChar(op)));
        }
        EXPECT_EQ(q.value(3).toString().toStdString(), questions::shapeOfText(t));
    }
    // Every inserted row was read back and compared.
    EXPECT_EQ(read, n);
}

}  // namespace
}  // namespace zun
