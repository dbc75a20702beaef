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
#include "support/LoginFixture.h"

namespace zun {
namespace {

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

    static store::AnswerRecord answer(const QString& who, const QString& soal, const QString& uid) {
        return {"G-0001", who, soal, "0", "1", 0, false, "Salah", uid, 1};
    }

    struct Stored {
        QVariant jenis, operasi, bentuk, model;
    };
    Stored storedOf(const QString& uid) {
        store::Rows q = store::query(
            db(), "SELECT jenis, operasi, bentuk, kd_model FROM t_det_race WHERE answer_uid = ?",
            {uid});
        EXPECT_TRUE(q.next()) << uid.toStdString();
        return {q.value(0), q.value(1), q.value(2), q.value(3)};
    }
};

TEST_F(AnswerKindColumn, everyWriterOfAnAnswerRowStoresItsKindShapeAndModelCode) {
    // The teacher's program writing directly (single machine and its replayed journal).
    ASSERT_TRUE(store::insertAnswer(db(), answer("budi", "1 / 2+1 / 3", "u-direct")));
    store::storeAnswerCounted(db(), answer("budi", "-4x6", "u-counted"), "T-B-S", {}, QString());
    // A pupil's machine, logged in as the pupil's own account, through the pupils' functions.
    auto pupil = ownAccountConnection("ani", "kunci-ani");
    ASSERT_TRUE(pupil->isConnected());
    const QSqlDatabase pdb = pupil->database();
    ASSERT_EQ(store::claimRaceRecord(pdb, "G-0001", "ani", "11111111-1111-1111-1111-111111111111"),
              1);
    ASSERT_TRUE(store::insertAnswer(pdb, answer("ani", "?+7=12", "u-pupil")));
    store::storeAnswerCounted(pdb, answer("ani", "0,25 ? 0,5", "u-pupil-counted"), "T-B-S", {},
                              QStringLiteral("11111111-1111-1111-1111-111111111111"));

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
        EXPECT_EQ(s.operasi.isNull(), e.operasi.isNull());
        if (!e.operasi.isNull()) {
            EXPECT_EQ(s.operasi.toString(), e.operasi.toString());
        }
        EXPECT_EQ(s.bentuk.toString(), e.bentuk);
        EXPECT_EQ(s.model.toString(), "T-B-S#1#20");
    }
}

TEST_F(AnswerKindColumn, rowsWrittenBeforeTheColumnExistedAreClassifiedFromTheirTextByTheUpgrade) {
    store::execute(db(),
                   "INSERT INTO t_det_race (id_race_det, id_peserta, soal, answer_uid) "
                   "VALUES ('G-0001', 'budi', '3 / 4-1 / 4', 'u-old')");
    // As an earlier release left it: no kind.
    store::execute(db(), "UPDATE t_det_race SET jenis = NULL, operasi = NULL, bentuk = NULL");
    store::execute(db(),
                   "UPDATE t_det_race SET jenis = zun_jenis(soal), operasi = "
                   "zun_operasi(soal), bentuk = zun_bentuk(soal) WHERE jenis IS NULL");
    const Stored s = storedOf("u-old");
    EXPECT_EQ(s.jenis.toInt(), questions::kKindFraction);
    EXPECT_EQ(s.operasi.toString(), "-");
    EXPECT_EQ(s.bentuk.toString(), "n / n-n / n");
}

// The server's rule and the program's give the same kind, operation and shape for every text
// the question engine writes and for hand-written oddities.
TEST_F(AnswerKindColumn, theServersRuleAgreesWithTheProgramsOnEveryGeneratedQuestion) {
    std::set<std::string> texts = {"",       " ",      "12",       "3/6",   "0,25",  "7 jam = ",
                                   "-3 ? 4", "?-5=-2", "1 / 2x-3", "6 X 7", "- 4+2", "12 ?"};
    questions::SeededRandom rnd(9);
    for (const char* op : {"T", "K", "M", "F"}) {
        for (const char* type : {"B", "P", "Q"}) {
            for (const char* form : {"S", "M", "K", "C", "Q", "H"}) {
                for (const char* flag : {"0", "1"}) {
                    for (const char sep : {',', '.'}) {
                        questions::QuestionState state;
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
    ASSERT_GT(texts.size(), 200u);
    int n = 0;
    for (const std::string& t : texts) {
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
        EXPECT_EQ(q.value(2).isNull(), op == 0);
        if (op != 0) {
            EXPECT_EQ(q.value(2).toString(), QString(QChar(op)));
        }
        EXPECT_EQ(q.value(3).toString().toStdString(), questions::shapeOfText(t));
    }
    EXPECT_EQ(read, n);
}

}  // namespace
}  // namespace zun
