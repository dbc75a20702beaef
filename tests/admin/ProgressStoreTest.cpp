// The reads of the views across races against the real server: the scope (class, group, dates),
// the per-kind tallies with the time spent, and the shapes answered wrong most often.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "admin/PackageFiles.h"
#include "admin/ProgressLogic.h"
#include "core/Clock.h"
#include "questions/AnswerKind.h"
#include "store/ProgressStore.h"
#include "store/Sql.h"
#include "support/AdminFixture.h"
#include "support/TestDatabase.h"

namespace zun::testing {
namespace {

// Fixture on the test database: three pupils in classes 5A and 5B, four race records (Ani in two
// races a week apart, Budi and Cici in G-0001 only) and nine answer rows shared by most tests
// below.
class ProgressStoreDb : public DbTest {
  protected:
    // Seeding happens only when the base setup ran; if DbTest skipped the test, there is no
    // connection to write to and the test body is not run.
    void SetUp() override {
        DbTest::SetUp();
        if (IsSkipped())
            return;
        pupil("ani", "Ani", "5A");
        pupil("budi", "Budi", "5A");
        pupil("cici", "Cici", "5B");
        record("ani", "G-0001", "2026-11-02");
        record("budi", "G-0001", "2026-11-02");
        record("cici", "G-0001", "2026-11-02");
        record("ani", "G-0002", "2026-11-09");
        // Ani, first race: two fraction sums wrong the same way, one right, a whole sum.
        answer("ani", "G-0001", "1 / 2+1 / 3", "2 / 5", 0, 0, 10);
        answer("ani", "G-0001", "1 / 4+1 / 4", "2 / 8", 0, 0, 25);
        answer("ani", "G-0001", "1 / 2+1 / 2", "1", 2, 0, 30);
        answer("ani", "G-0001", "12+7", "19", 2, 0, 34);
        answer("ani", "G-0002", "1 / 2+1 / 3", "2 / 5", 0, 0, 8);
        // In G-0002 the fraction takes 8 s from the start and this skip takes 12 - 8 = 4 s.
        answer("ani", "G-0002", "6x7", "-", 0, 1, 12);  // a skip is not a wrong answer
        answer("budi", "G-0001", "1 / 3+1 / 3", "2 / 6", 0, 0, 5);
        answer("budi", "G-0001", "12+7", "20", 0, 0, 9);
        answer("cici", "G-0001", "1 / 2+1 / 3", "2 / 5", 0, 0, 5);
    }

    // Writes only the pupil's id, name and class, which are the columns the progress reads filter
    // and sort on.
    void pupil(const char* id, const char* name, const char* school) {
        store::execute(db(), "INSERT INTO t_peserta (id_peserta, nama, kelas) VALUES (?, ?, ?)",
                       {id, name, school});
    }
    // The date is a QVariant so callers can pass a null date. The package, status, ending and
    // question count are the same for every record here.
    void record(const char* id, const char* race, const QVariant& date) {
        store::execute(db(),
                       "INSERT INTO t_race (id_race_det, id_peserta, tgl_race, kd_paket, ijin, "
                       "Status, keterangan, totalsoal) VALUES (?, ?, ?, 'T-P-S', 1, 'S', "
                       "'Finish', 4)",
                       {race, id, date});
    }
    // The answer key is quoted with backticks because key is a reserved word in SQL, and it is the
    // same dummy value on every row.
    void answer(const char* id, const char* race, const char* soal, const char* given, int nilai,
                int bypass, int wkt) {
        store::execute(db(),
                       "INSERT INTO t_det_race (id_race_det, id_peserta, soal, jwbsiswa, `key`, "
                       "nilai, bypass, given_wkt) VALUES (?, ?, ?, ?, 'k', ?, ?, ?)",
                       {race, id, soal, given, nilai, bypass, wkt});
    }

    // Keeps the order the read returned, so the comparisons below also check how the pupils are
    // sorted.
    static QStringList ids(const QList<store::ProgressPupil>& pupils) {
        QStringList out;
        for (const auto& p : pupils) {
            out << p.participantId;
        }
        return out;
    }
};

// The fields of a ProgressScope are class, group of ids, first date and last date. A date range
// narrows only the races, not the pupils: the 5 November case still lists Ani and Budi but keeps
// only Ani's race of 9 November. The last-date case keeps all three races of 2 November, so both
// bounds are inclusive.
TEST_F(ProgressStoreDb, theScopeIsAClassOrAGroupAndADateRange) {
    const struct {
        store::ProgressScope scope;
        QStringList pupils;
        int races;
    } cases[] = {
        {{}, {"ani", "budi", "cici"}, 4},
        {{"5A", {}, {}, {}}, {"ani", "budi"}, 3},
        {{"5A", {"cici"}, {}, {}}, {"cici"}, 1},  // a chosen group wins over the class
        {{"5A", {}, QDate(2026, 11, 5), {}}, {"ani", "budi"}, 1},
        {{"", {}, {}, QDate(2026, 11, 2)}, {"ani", "budi", "cici"}, 3},
    };
    for (const auto& c : cases) {
        const store::ProgressData d = store::progressData(db(), c.scope, false);
        EXPECT_EQ(ids(d.pupils), c.pupils);
        EXPECT_EQ(d.races.size(), c.races);
    }
    // The class list comes from the pupils and covers every class, whatever the scope.
    EXPECT_EQ(store::progressClasses(db()), (QStringList{"5A", "5B"}));
}

TEST_F(ProgressStoreDb, tallyCountsRightSkippedAndTheTimeFromTheAnswerBefore) {
    // Scope by group {"ani"}, with true as the third argument where the previous test passes
    // false. The four tallies are one per race, kind and operation for Ani. In the expected
    // strings the whole sums are kind 0 and the fraction sums kind 3.
    const store::ProgressData d = store::progressData(db(), {"", {"ani"}, {}, {}}, true);
    ASSERT_EQ(d.tallies.size(), 4);
    QStringList seen;
    for (const store::KindTally& t : d.tallies) {
        seen << QStringLiteral("%1 %2 %3 %4/%5 skip %6 %7s/%8")
                    .arg(t.raceCode)
                    .arg(t.kind)
                    .arg(t.operation)
                    .arg(t.right)
                    .arg(t.asked)
                    .arg(t.skipped)
                    .arg(t.seconds)
                    .arg(t.timed);
    }
    // The order of the tallies is not part of the contract, so both sides are compared sorted.
    seen.sort();
    // Fractions of G-0001 took 10 + 15 + 5 s, the whole sum 4 s.
    EXPECT_EQ(seen, (QStringList{"G-0001 0 + 1/1 skip 0 4s/1", "G-0001 3 + 1/3 skip 0 30s/3",
                                 "G-0002 0 x 0/1 skip 1 4s/1", "G-0002 3 + 0/1 skip 0 8s/1"}));
}

TEST_F(ProgressStoreDb, theClassReadSumsPerPupilAndKindAndTotalsOnlyTheLatestRaces) {
    // The third argument is the number of latest races per pupil that get a total. Here it is 1,
    // so only the newest race of each pupil is totalled. The tallies are summed over all races in
    // scope.
    const store::ProgressData d = store::classData(db(), {"5A", {}, {}, {}}, 1);
    QStringList tallies;
    for (const store::KindTally& t : d.tallies) {
        // A class tally is summed over every race, so it carries no race code.
        EXPECT_TRUE(t.raceCode.isEmpty());
        tallies << QStringLiteral("%1 %2%3 %4/%5")
                       .arg(t.participantId)
                       .arg(t.kind)
                       .arg(t.operation)
                       .arg(t.right)
                       .arg(t.asked);
    }
    tallies.sort();
    // Ani's fractions are 1 right of 4, from three answers in G-0001 (one right) and one in
    // G-0002. Her whole multiplication is 0 of 1 because the skip counts as asked. Cici is absent
    // because she is in class 5B.
    EXPECT_EQ(tallies, (QStringList{"ani 0+ 1/1", "ani 0x 0/1", "ani 3+ 1/4", "budi 0+ 0/1",
                                    "budi 3+ 0/1"}));
    QStringList totals;
    for (const store::KindTally& t : d.raceTotals) {
        totals << QStringLiteral("%1 %2 %3/%4")
                      .arg(t.participantId, t.raceCode)
                      .arg(t.right)
                      .arg(t.asked);
    }
    totals.sort();
    // Ani's latest race is G-0002 (9 November); Budi has only G-0001.
    EXPECT_EQ(totals, (QStringList{"ani G-0002 0/2", "budi G-0001 0/2"}));
    ASSERT_FALSE(d.shapes.isEmpty());
    // Digits become n in a shape, so every fraction sum here shares the shape of 1 / 2+1 / 3.
    EXPECT_EQ(d.shapes[0].shape, "n / n+n / n");
}

TEST_F(ProgressStoreDb, theShapesAnsweredWrongMostOftenComeWithTheWrongAnswersGiven) {
    // An empty scope reads the whole database.
    const store::ProgressData d = store::progressData(db(), {}, false);
    ASSERT_GE(d.shapes.size(), 2);
    const store::WrongShape& top = d.shapes[0];
    EXPECT_EQ(top.kind, questions::kKindFraction);
    EXPECT_EQ(top.shape, "n / n+n / n");
    // Six fraction sums in all, of which only Ani's 1 / 2+1 / 2 is right.
    EXPECT_EQ(top.wrong, 5);
    EXPECT_EQ(top.asked, 6);
    ASSERT_GE(top.examples.size(), 2);
    EXPECT_EQ(top.examples[0].question, "1 / 2+1 / 3");
    EXPECT_EQ(top.examples[0].answer, "2 / 5");
    // The example "1 / 2+1 / 3" answered "2 / 5" comes from Ani twice and Cici once, so it leads
    // the examples.
    EXPECT_EQ(top.examples[0].times, 3);
    EXPECT_LE(top.examples.size(), 3);
    // 12+7 is asked twice and only Budi's 20 is wrong.
    EXPECT_EQ(d.shapes[1].shape, "n+n");
    EXPECT_EQ(d.shapes[1].wrong, 1) << "the skip of 6x7 is no wrong answer";
}

// The class view sums the counts kept per record; a pupil's view counts the answer rows. Over
// a longer history of several classes, races on one day and a record written twice, both give
// the same figures: per pupil and kind, per shape (ties included), and each pupil's latest
// races.
TEST_F(ProgressStoreDb, theClassViewsCountsAgreeWithTheAnswerRowsOverALongerHistory) {
    // A linear congruential generator with a fixed seed, so the same history is built on every
    // run. The unsigned arithmetic wraps modulo 2^32. draw(n) drops the low 8 bits and returns a
    // value from 0 to n-1.
    std::uint32_t seed = 11;
    const auto draw = [&seed](int n) {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<int>((seed >> 8) % static_cast<std::uint32_t>(n));
    };
    // The texts cover many different shapes, so the shape lists hold several entries and several
    // ties.
    const char* texts[] = {"3+4",   "12-5",  "6x7",      "-3+8", "1 / 2+1 / 3", "0,5x0,2",
                           "?+4=9", "7 ? 9", "3 jam = ", "4/8",  "12 KM = "};
    // Races G-0003 to G-0012. The code is padded to four digits, so race 3 becomes G-0003.
    for (int race = 3; race <= 12; ++race) {
        const QString code = QStringLiteral("G-%1").arg(race, 4, 10, QLatin1Char('0'));
        // Two races a day, and one race without a date.
        const QString date =
            race == 7 ? QString() : QDate(2026, 11, 10).addDays(race / 2).toString(Qt::ISODate);
        for (const char* who : {"ani", "budi", "cici"}) {
            if (draw(5) == 0) {
                continue;  // absent from this race
            }
            // A null variant typed as a date, so the record gets no date rather than an empty
            // string.
            const QVariant day = date.isEmpty() ? QVariant(QMetaType::fromType<QDate>()) : date;
            record(who, qPrintable(code), day);
            // The second record of race 9 has the same pupil and race code, which tests that
            // duplicates are not counted twice.
            if (race == 9) {
                record(who, qPrintable(code), day);  // logged in twice
            }
            // draw(12) gives 0 to 11, so each present pupil answers 1 to 12 questions. Because i
            // counts down, given_wkt falls from 5 * i to 0.
            for (int i = draw(12); i >= 0; --i) {
                // About one answer in three is wrong (nilai 0). Only wrong answers can become
                // skips, one in four of them.
                const int right = draw(3) == 0 ? 0 : 2;
                answer(who, qPrintable(code), texts[draw(11)], right ? "r" : "w", right,
                       right == 0 && draw(4) == 0 ? 1 : 0, 5 * i);
            }
        }
    }
    // Class 5A, so only Ani and Budi. Cici's rows must stay out of both reads.
    const store::ProgressScope scope{"5A", {}, {}, {}};
    const store::ProgressData rows = store::progressData(db(), scope, false, 50);
    // The class read is asked for each pupil's 3 latest races. Both reads get the same last
    // argument so their shape lists can be compared entry by entry.
    const store::ProgressData counts = store::classData(db(), scope, 3, 50);

    // Adds the per-race tallies of the row read over every race, to match the per-pupil sums the
    // class read returns directly.
    QMap<QString, QList<int>> perKind;  // "pupil kind op": asked, right, skipped
    for (const store::KindTally& t : rows.tallies) {
        auto& sum =
            perKind[QStringLiteral("%1 %2 %3").arg(t.participantId).arg(t.kind).arg(t.operation)];
        // On first use resize zero-fills the three counters. On later visits the list already has
        // three and nothing changes.
        sum.resize(3);
        sum[0] += t.asked;
        sum[1] += t.right;
        sum[2] += t.skipped;
    }
    QMap<QString, QList<int>> summed;
    for (const store::KindTally& t : counts.tallies) {
        summed[QStringLiteral("%1 %2 %3").arg(t.participantId).arg(t.kind).arg(t.operation)] =
            QList<int>{t.asked, t.right, t.skipped};
    }
    EXPECT_EQ(summed, perKind);

    const auto shapes = [](const store::ProgressData& d) {
        QStringList out;
        for (const store::WrongShape& w : d.shapes) {
            out << QStringLiteral("%1 %2 %3/%4").arg(w.kind).arg(w.shape).arg(w.wrong).arg(w.asked);
        }
        return out;
    };
    // The shape lists must match in order, so both reads have to break ties the same way.
    EXPECT_EQ(shapes(counts), shapes(rows));
    // At least five shapes, so the ordering and tie check above has entries to compare.
    EXPECT_GE(counts.shapes.size(), 5);

    // Each pupil's 3 latest races by date (the undated one oldest), then the latest record.
    QMap<QString, QList<QPair<QDate, qint64>>> racesOf;
    QMap<QString, qint64> firstRecord;
    QMap<QString, QDate> latestDate;
    // Gathers one entry per pupil and race: the order of the first record seen and the latest
    // valid date. Race 9's second record then does not make a second entry.
    for (const store::ProgressRace& r : rows.races) {
        const QString key = r.participantId + ' ' + r.raceCode;
        if (!firstRecord.contains(key)) {
            firstRecord[key] = r.order;
        }
        if (r.date.isValid() && (!latestDate[key].isValid() || r.date > latestDate[key])) {
            latestDate[key] = r.date;
        }
    }
    QMap<QString, QList<int>> perRace;  // "pupil race": asked, right
    for (const store::KindTally& t : rows.tallies) {
        auto& sum = perRace[t.participantId + ' ' + t.raceCode];
        sum.resize(2);
        sum[0] += t.asked;
        sum[1] += t.right;
    }
    // The pupil id is the part of the key before the space.
    for (auto it = firstRecord.cbegin(); it != firstRecord.cend(); ++it) {
        racesOf[it.key().section(' ', 0, 0)] << qMakePair(latestDate.value(it.key()), it.value());
    }
    QStringList expected;
    for (auto it = racesOf.begin(); it != racesOf.end(); ++it) {
        // Newest date first. A null QDate compares below every valid date, so the undated race
        // sorts last, as the oldest. Races on the same day are ordered by record order, highest
        // first.
        std::sort(it->begin(), it->end(), [](const auto& a, const auto& b) {
            return a.first != b.first ? a.first > b.first : a.second > b.second;
        });
        // mid copes with pupils who have fewer than three races.
        for (const auto& [date, order] : it->mid(0, 3)) {
            for (const store::ProgressRace& r : rows.races) {
                const QString key = r.participantId + ' ' + r.raceCode;
                // Only the record whose order was chosen matches, so a race written twice is still
                // added once.
                if (r.order == order && perRace.contains(key)) {
                    expected << QStringLiteral("%1 %2/%3")
                                    .arg(key)
                                    .arg(perRace[key][0])
                                    .arg(perRace[key][1]);
                }
            }
        }
    }
    QStringList latest;
    for (const store::KindTally& t : counts.raceTotals) {
        // Printed as asked/right, the same order as the expected strings built above.
        latest << QStringLiteral("%1 %2 %3/%4")
                      .arg(t.participantId, t.raceCode)
                      .arg(t.asked)
                      .arg(t.right);
    }
    expected.sort();
    latest.sort();
    EXPECT_EQ(latest, expected);
}

// The screen's logic end to end over the same history: the class view, a pupil chosen, a
// CSV in the Indonesian dialect and a practice package the package screens can open.
TEST_F(ProgressStoreDb, theLogicShowsTheClassAndAPupilAndSavesTheirFiles) {
    // The fixed clock makes the practice file name carry 14 December 2026.
    ManualClock clock(QDateTime(QDate(2026, 12, 14), QTime(9, 0)));
    QTemporaryDir home;
    admin::ProgressLogic logic(
        admin::ProgressDeps{messages, clock, gatewayOver(*conn, clock), home.path(), home.path()});
    // Opening loads the class list and both views. The first pupil by name, Ani, is chosen.
    logic.open();
    const admin::ProgressState& s = logic.state();
    EXPECT_EQ(s.classes, (QStringList{"5A", "5B"}));
    EXPECT_EQ(s.pupilId, "ani") << "the first pupil by name";
    EXPECT_EQ(s.pupil.races.size(), 2);
    ASSERT_FALSE(s.classView.shapes.isEmpty());
    // The class view's top shape is the fraction sum, and its most frequent wrong answer is "2 /
    // 5".
    EXPECT_EQ(s.classView.shapes[0].examples[0].answer, "2 / 5");

    // Changing the class reloads the pupils, and the chosen pupil moves to one inside the new
    // class.
    logic.setSchool("5B");
    EXPECT_EQ(ids(s.pupils), QStringList{"cici"});
    EXPECT_EQ(s.pupilId, "cici") << "a pupil outside the class is no longer shown";
    logic.setSchool("5A");
    logic.choosePupil("ani");
    // Ani answered three kinds: whole +, whole x and fraction +.
    ASSERT_EQ(s.pupil.kinds.size(), 3);

    // Every pupil of the class for the parents' pages, with their times.
    QList<admin::PupilProgress> every;
    // The result comes back through a callback, with the pupils of the current class in name
    // order.
    logic.readEveryPupil([&every](const QList<admin::PupilProgress>& all) { every = all; });
    ASSERT_EQ(every.size(), 2);
    EXPECT_EQ(every[0].pupil.participantId, "ani");
    EXPECT_EQ(every[0].races.size(), 2);
    EXPECT_EQ(every[1].pupil.participantId, "budi");
    // Budi's fraction took 5 s and his 12+7 took 9 - 5 = 4 s, so 2 answers in 9 s give 60 * 2 / 9
    // a minute.
    EXPECT_DOUBLE_EQ(every[1].all.perMinute(), 60.0 * 2 / 9);
    // No dates are chosen, so there is no period to describe.
    EXPECT_TRUE(logic.periodText().isEmpty());

    const QString csv = home.filePath("ani.csv");
    // A decimal comma selects the dialect that separates fields with semicolons.
    ASSERT_TRUE(logic.savePupilCsv(csv, admin::csvDialectFor(u',')));
    QFile f(csv);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(f.readAll());
    // Fractions of G-0001: 1 of 3 right in 30 s, so 33,3 % and 6,0 a minute.
    EXPECT_TRUE(text.contains("ani;Ani;5A;G-0001;2026-11-02;Finish;Pecahan (+);3;1;33,3;6,0\r\n"))
        << text.toStdString();

    // The suggested file sits in the package folder under the home path and is named after the
    // pupil and the clock's date.
    const QString path = logic.suggestedPracticePath(admin::ProgressLogic::PracticeFor::Pupil);
    EXPECT_EQ(QFileInfo(path).fileName(), "Latihan Ani 2026-12-14.txt");
    EXPECT_EQ(QFileInfo(path).absolutePath(),
              QDir(admin::packageFolder(home.path())).absolutePath());
    ASSERT_TRUE(logic.savePractice(admin::ProgressLogic::PracticeFor::Pupil, path));
    const auto codes = admin::readModelList(path);
    ASSERT_TRUE(codes);
    EXPECT_EQ(codes->size(), 10);
    // Too few answers of each kind to weigh: all three kinds share the lines.
    for (const char* code : {"T-P-S#0#20#2", "T-B-S#0#20#2", "M-B-S#0#20#2"}) {
        EXPECT_GE(codes->count(code), 3) << code;
    }
}

}  // namespace
}  // namespace zun::testing

namespace zun::testing {
namespace {

// A practice package is a model list like any other: "..." beside "Paket Soal" opens it, the
// codes fill the list and the first one describes itself.
class PracticePackageOnTheScreen : public AdminTest {};

// Fraction sums are 8 of 40 right (20 %, weight 80) and whole multiplication 36 of 40 (90 %,
// weight 10). Each kind first gets one of the 10 lines. The other 8 split 80:10 into 7.11 and
// 0.89, so 7 + 0. The larger remainder then gives whole x its second line, leaving fractions 8 and
// whole x 2.
TEST_F(PracticePackageOnTheScreen, theSavedPackageOpensInTheModelListOfKontrolPaket) {
    QMap<admin::KindKey, admin::KindStat> kinds;
    kinds[{questions::kKindFraction, "+"}] = {40, 8};
    kinds[{questions::kKindWhole, "x"}] = {40, 36};
    const admin::PracticePackage package = admin::practicePackage(kinds);
    // chooseModelList then takes this file, as the modelListFile check below shows.
    chosenFile = QDir(admin::packageFolder(home)).filePath("Latihan Ani 2026-12-14.txt");
    ASSERT_TRUE(admin::writePracticePackage(chosenFile, package));
    logic->chooseModelList();
    EXPECT_EQ(logic->state().modelListFile, chosenFile);
    EXPECT_EQ(logic->state().modelCodes, package.modelCodes);
    EXPECT_EQ(logic->state().modelCountText, "10");
    EXPECT_EQ(package.modelCodes.count("T-P-S#0#20#2"), 8);
    // Selecting the first code fills the info lines that describe it.
    logic->pickModel(0);
    EXPECT_EQ(logic->state().info[0], "Penjumlahan (+)");
    EXPECT_EQ(logic->state().info[5], "2 menit");
}

}  // namespace
}  // namespace zun::testing
