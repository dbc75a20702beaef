// Answers to missing-operand and conversion questions, typed and automatic, stored through the
// race screen's logic. The program draws its questions at random; a scripted draw fixes the
// question here, so the issue's own examples can be put to the screen.
#include <deque>

#include "support/RaceFixture.h"

namespace zun::testing {
namespace {

// Hands out the scripted draws in order, over and over.
class RepeatingDraws : public questions::Random {
  public:
    // The list is copied into the vector, so the object does not depend on the lifetime of the
    // braced list it was built from.
    explicit RepeatingDraws(std::initializer_list<double> draws) : draws_(draws) {}
    double next() override {
        // The index wraps modulo the list size. With the six conversion draws, the seventh call
        // returns draws_[0] again. Each new question therefore repeats the same sequence of draws,
        // which is why every loop below sees the same question.
        const double v = draws_[at_++ % draws_.size()];
        return v;
    }

  private:
    std::vector<double> draws_;
    size_t at_ = 0;
};

// "? + 0,83 = 0,92": decimals (T-Q-M, no negatives): four whole draws, the two operands, two
// whole draws and the third operand, then the side (first asked).
const std::initializer_list<double> kMissingOperand = {0.5,   0.5, 0.5, 0.5,   0.5,
                                                       0.835, 0.5, 0.5, 0.925, 0.04};
// "14 jam = ? hari": whole numbers below 20 (T-B-K): three operand draws, then the number 14,
// the time table and its row "jam2hari".
const std::initializer_list<double> kConversion = {0.5, 0.5, 0.5, 0.725, 0.9, 0.15625};

// One row of t_det_race, in the column order the SELECT in stored() reads. nilai is 0 until a row
// fills it.
struct Stored {
    QString soal, jwbsiswa, key, ket;
    int nilai = 0;
};

class ExactAnswer : public RaceDb {
  protected:
    // Sets up one participant with their own AppState, answer journal and draw source. The package
    // code is written to both app.race and app before the logic is built, so load() reads the
    // scripted package. The range limit caps the drawn numbers. The returned reference points into
    // logics, which owns each screen through a unique_ptr.
    race::RaceLogic& screen(const QString& id, const QString& package, int limit,
                            RepeatingDraws& draws) {
        enrol(id, id);
        apps.emplace_back();
        AppState& app = apps.back();
        joinRace(app, id, id);
        app.race.packageCode = package;
        app.currentPackageCode = package;
        app.race.rangeLimit = limit;
        // One journal file per participant id, so two screens in one test keep separate waiting
        // answers.
        journals.emplace_back(journalDir.filePath(id + ".journal"));
        // The ',' given here matches the comma in the expected question and key texts, such as
        // "0,83" and "0,09".
        logics.push_back(std::make_unique<race::RaceLogic>(race::RaceDeps{
            gatewayOver(*conn, clock), app, messages, clock, draws, ',', journals.back()}));
        logics.back()->load();
        return *logics.back();
    }

    // A question tick comes first so each typed text answers a freshly drawn question, and Enter
    // submits it as the participant would.
    void type(race::RaceLogic& r, const QString& text) {
        r.tickQuestion();
        r.setAnswerText(text);
        r.answerKeyDown(race::kKeyEnter);
    }

    // Rows are ordered by id, which is the order in which they were stored, so rows[i] belongs to
    // the i-th typed answer.
    std::vector<Stored> stored(const QString& id) {
        store::Rows q = store::query(db(),
                                     "SELECT soal, jwbsiswa, `key`, ket, nilai FROM t_det_race "
                                     "WHERE id_peserta = ? ORDER BY id",
                                     {id});
        std::vector<Stored> out;
        while (q.next()) {
            out.push_back({q.value(0).toString(), q.value(1).toString(), q.value(2).toString(),
                           q.value(3).toString(), q.value(4).toInt()});
        }
        return out;
    }
};

// 0,92 - 0,83 = 0,09. The comma, fraction and dot forms of that value count as right and earn 2
// points. 0,0900000000000001 is only 1e-16 away from the key but is stored as wrong with 0 points,
// so the answer must match exactly rather than within a rounding tolerance.
TEST_F(ExactAnswer, aMissingDecimalOperandTakesItsExactValueAsDecimalAndAsFraction) {
    RepeatingDraws draws(kMissingOperand);
    race::RaceLogic& r = screen("ani", "T-Q-M", 100, draws);
    for (const char* typed : {"0,09", "9/100", "0.09", "0,0900000000000001"}) {
        type(r, typed);
        EXPECT_EQ(r.state().firstOperand, "?");
        EXPECT_EQ(r.state().operatorText, "+");
        EXPECT_EQ(r.state().secondOperand, "0,83");
        EXPECT_EQ(r.state().equalsSign, "= 0,92");
    }
    const std::vector<Stored> rows = stored("ani");
    ASSERT_EQ(rows.size(), 4u);
    for (size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i].soal, "?+0,83=0,92");
        EXPECT_EQ(rows[i].key, "0,09");
        // On failure the stored answer is printed, showing which typed form was marked wrongly.
        EXPECT_EQ(rows[i].ket, i < 3 ? "Benar" : "Salah") << rows[i].jwbsiswa.toStdString();
        EXPECT_EQ(rows[i].nilai, i < 3 ? 2 : 0);
    }
}

// 14 / 24 = 7/12 = 0,58333…, which has no finite decimal. The key shown to 15 places and the
// fraction 7/12 are both right, while the shorter 0,5833 is wrong. The stored key carries the unit
// "hari" after the number.
TEST_F(ExactAnswer, aConversionWithoutFiniteDecimalTakesTheShownKeyAndTheFraction) {
    RepeatingDraws draws(kConversion);
    race::RaceLogic& r = screen("budi", "T-B-K", 20, draws);
    for (const char* typed : {"0,583333333333333", "7/12", "0,5833"}) {
        type(r, typed);
        EXPECT_EQ(r.state().firstOperand, "14");
        EXPECT_EQ(r.state().operatorText, "jam");
        EXPECT_EQ(r.state().afterAnswer, "hari");
    }
    const std::vector<Stored> rows = stored("budi");
    ASSERT_EQ(rows.size(), 3u);
    for (size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i].soal, "14 jam = ");
        EXPECT_EQ(rows[i].key, "0,583333333333333 hari");
        EXPECT_EQ(rows[i].ket, i < 2 ? "Benar" : "Salah") << rows[i].jwbsiswa.toStdString();
    }
}

// With mode_jawab = 'O', the automatic-answer tick answers in place of the participant. Each
// screen gets one question tick and one automatic answer, giving one row each. The stored answer
// is the exact key, and each row earns full marks of 2.
TEST_F(ExactAnswer, theAutomaticAnswerOfTheseQuestionsGetsFullMarks) {
    setSession("mode_jawab = 'O'");
    RepeatingDraws decimals(kMissingOperand);
    RepeatingDraws hours(kConversion);
    race::RaceLogic& a = screen("ani", "T-Q-M", 100, decimals);
    race::RaceLogic& b = screen("budi", "T-B-K", 20, hours);
    for (race::RaceLogic* r : {&a, &b}) {
        r->tickQuestion();
        r->tickAutomaticAnswer();
    }
    const std::vector<Stored> ani = stored("ani");
    const std::vector<Stored> budi = stored("budi");
    ASSERT_EQ(ani.size(), 1u);
    ASSERT_EQ(budi.size(), 1u);
    EXPECT_EQ(ani[0].jwbsiswa, "0,09");
    EXPECT_EQ(ani[0].nilai, 2);
    EXPECT_EQ(ani[0].ket, "Benar");
    EXPECT_EQ(budi[0].jwbsiswa, "0,583333333333333");
    EXPECT_EQ(budi[0].key, "0,583333333333333 hari");
    EXPECT_EQ(budi[0].nilai, 2);
}

}  // namespace
}  // namespace zun::testing
