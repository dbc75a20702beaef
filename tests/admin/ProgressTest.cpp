// The views across races over a fixed history: shares and speeds per kind, the trend rule,
// the help list, the hardest kinds and the practice package's weighting.
#include <gtest/gtest.h>

#include "admin/PracticePackage.h"
#include "admin/Progress.h"
#include "admin/ProgressCsv.h"
#include "questions/AnswerKind.h"

namespace zun::admin {
namespace {

using questions::kKindDecimal;
using questions::kKindFraction;
using questions::kKindNegative;
using questions::kKindWhole;

// Builds a race record with status S. By default the ending is Finish and there are 20 questions.
store::ProgressRace race(const char* who, const char* code, QDate date, int64_t order,
                         const char* ending = "Finish", int total = 20) {
    store::ProgressRace r;
    r.participantId = QString::fromLatin1(who);
    r.raceCode = QString::fromLatin1(code);
    r.date = date;
    r.order = order;
    r.status = QStringLiteral("S");
    r.ending = QString::fromLatin1(ending);
    r.total = total;
    return r;
}

// timed equals asked only when seconds are given, so a tally without a time adds answers to the
// share but not to the speed.
store::KindTally tally(const char* who, const char* code, int kind, const char* op, int asked,
                       int right, double seconds = 0) {
    store::KindTally t;
    t.participantId = QString::fromLatin1(who);
    t.raceCode = QString::fromLatin1(code);
    t.kind = kind;
    t.operation = QString::fromLatin1(op);
    t.asked = asked;
    t.right = right;
    t.seconds = seconds;
    t.timed = seconds > 0 ? asked : 0;
    return t;
}

// 2 November 2026; every dated race below falls a whole number of weeks after it.
const QDate kMonday(2026, 11, 2);

// Ani: steady and good at whole numbers, weak at fraction sums. Budi: falling over his last
// races. Cici: few answers, so nothing can be said. Dedi: good everywhere.
store::ProgressData history() {
    store::ProgressData d;
    d.pupils = {{"ani", "Ani", "5A"},
                {"budi", "Budi", "5A"},
                {"cici", "Cici", "5A"},
                {"dedi", "Dedi", "5A"}};
    // Ani's races, written out of date order; the practice run has no date.
    d.races << race("ani", "G-0002", kMonday.addDays(7), 5)
            << race("ani", "G-0001", kMonday, 1, "Out") << race("ani", "R-0001", QDate(), 9, "", 0);
    // Ani's whole sums total 38 of 40 in 100 s. Her fractions total 11 of 30 in 300 s.
    d.tallies << tally("ani", "G-0001", kKindWhole, "+", 20, 18, 60)
              << tally("ani", "G-0001", kKindFraction, "+", 10, 3, 100)
              << tally("ani", "G-0002", kKindWhole, "+", 20, 20, 40)
              << tally("ani", "G-0002", kKindFraction, "+", 20, 8, 200);
    // Share percentages per race. Over 20 questions they become 18, 17, 14, 12 and 10 right, 71 of
    // 100 in all. His tallies carry no time.
    const int budiShares[] = {90, 85, 70, 60, 50};
    for (int i = 0; i < 5; ++i) {
        const QByteArray code = "G-000" + QByteArray::number(i + 1);
        d.races << race("budi", code.constData(), kMonday.addDays(7 * i), 10 + i);
        d.tallies << tally("budi", code.constData(), kKindWhole, "x", 20, budiShares[i] / 5);
    }
    d.races << race("cici", "G-0001", kMonday, 2);
    // Only four answers, none right, too few for the default help rule.
    d.tallies << tally("cici", "G-0001", kKindDecimal, "+", 4, 0);
    d.races << race("dedi", "G-0001", kMonday, 3);
    // Dedi does well: 29 of 30 and 27 of 30 in a single race.
    d.tallies << tally("dedi", "G-0001", kKindWhole, "+", 30, 29)
              << tally("dedi", "G-0001", kKindFraction, "+", 30, 27);
    return d;
}

TEST(PupilProgress, racesRunOldestFirstWithTheirEndingsAndPerKindSharesAndSpeeds) {
    // The id is given in capitals and still finds Ani.
    const PupilProgress p = pupilProgress(history(), "ANI");
    EXPECT_EQ(p.pupil.name, "Ani");
    ASSERT_EQ(p.races.size(), 3);
    EXPECT_EQ(p.races[0].raceCode, "R-0001") << "an undated practice run counts as the oldest";
    EXPECT_EQ(p.races[1].raceCode, "G-0001");
    EXPECT_EQ(p.races[2].raceCode, "G-0002");
    // The empty ending of the practice run is shown as "Belum Mulai".
    EXPECT_EQ(p.races[0].ending, "Belum Mulai");
    EXPECT_EQ(p.groupRaces, 2);
    EXPECT_EQ(p.practiceRuns, 1);
    EXPECT_EQ(p.endings.value("Out"), 1);
    EXPECT_EQ(p.endings.value("Finish"), 1);

    ASSERT_EQ(p.kinds.size(), 2);
    const KindSeries& whole = p.kinds[0];
    EXPECT_EQ(kindLabel(whole.key), "Bilangan Bulat (+)");
    EXPECT_EQ(whole.total.asked, 40);
    EXPECT_DOUBLE_EQ(whole.total.sharePercent(), 95);
    EXPECT_DOUBLE_EQ(whole.total.perMinute(), 60.0 * 40 / 100);
    const KindSeries& fractions = p.kinds[1];
    EXPECT_EQ(kindLabel(fractions.key), "Pecahan (+)");
    ASSERT_EQ(fractions.points.size(), 2);
    // A point's race is its index in the sorted race list, so 1 is G-0001. There Ani had 3 of 10,
    // then 8 of 20 in G-0002.
    EXPECT_EQ(fractions.points[0].race, 1);
    EXPECT_DOUBLE_EQ(fractions.points[0].stat.sharePercent(), 30);
    EXPECT_DOUBLE_EQ(fractions.points[1].stat.sharePercent(), 40);
    // 20 answers in 200 s make 6 a minute.
    EXPECT_DOUBLE_EQ(fractions.points[1].stat.perMinute(), 6);
    // (18 + 3 + 20 + 8) of (20 + 10 + 20 + 20) answers, that is 49 of 70.
    EXPECT_DOUBLE_EQ(p.all.sharePercent(), 100.0 * 49 / 70);
}

TEST(PupilProgress, aPupilWithoutRacesHasAnEmptyHistory) {
    const PupilProgress p = pupilProgress(history(), "eko");
    EXPECT_TRUE(p.races.isEmpty());
    EXPECT_TRUE(p.kinds.isEmpty());
    // -1 marks a share or speed with no answers behind it.
    EXPECT_EQ(p.all.sharePercent(), -1);
    EXPECT_EQ(p.all.perMinute(), -1);
}

// x is the race index from 0. For 90, 85, 70, 60, 50 the means are 2 and 71. The cross sum is -38
// - 14 + 0 - 11 - 42 = -105 and the squares sum to 10, so the slope is -10.5. No points or a
// single point give 0.
TEST(HelpRule, theSlopeOfSharesIsTheLeastSquaresLineInPointsPerRace) {
    const struct {
        QList<double> shares;
        double slope;
    } cases[] = {
        {{}, 0},           {{50}, 0},
        {{50, 60}, 10},    {{90, 85, 70, 60, 50}, -10.5},
        {{70, 70, 70}, 0}, {{40, 80, 40, 80}, 8},
    };
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(shareSlope(c.shares), c.slope) << c.shares.size();
    }
}

TEST(HelpRule, lowShareInAKindWithEnoughAnswersOrAFallingTrendPutsAPupilOnTheList) {
    // With the default rule: Ani has fractions at 11 of 30, and Budi falls 10.5 points a race.
    const QList<HelpEntry> help = needsHelp(history());
    ASSERT_EQ(help.size(), 2) << "Cici has too few answers, Dedi does well";
    EXPECT_EQ(help[0].pupil.participantId, "ani");
    EXPECT_TRUE(help[0].lowShare);
    EXPECT_FALSE(help[0].falling);
    EXPECT_EQ(kindLabel(help[0].weakest), "Pecahan (+)");
    EXPECT_NEAR(help[0].weakestShare, 100.0 * 11 / 30, 1e-9);
    // The share in the reason is rounded to a whole percent, 36.7 to 37.
    EXPECT_EQ(help[0].reason(), "Pecahan (+) 37% benar dari 30 soal");

    EXPECT_EQ(help[1].pupil.participantId, "budi");
    EXPECT_FALSE(help[1].lowShare) << "71% over all his answers";
    EXPECT_TRUE(help[1].falling);
    EXPECT_DOUBLE_EQ(help[1].slope, -10.5);
    // The slope is printed with a decimal comma.
    EXPECT_EQ(help[1].reason(), "menurun 10,5 poin per lomba");
}

// Raising the low share to 96 lists Budi by share and Dedi by his 90 % fractions. A fall threshold
// of 11 no longer catches Budi's 10.5.
TEST(HelpRule, theRulesThresholdsDecide) {
    HelpRule strict;
    strict.lowSharePercent = 96;  // Budi's 71% and Dedi's fractions (90%) are now low too
    strict.fallPerRace = 11;      // Budi's fall alone would no longer be steep enough
    QStringList listed;
    for (const HelpEntry& e : needsHelp(history(), strict)) {
        listed << e.pupil.participantId;
    }
    EXPECT_EQ(listed, (QStringList{"ani", "budi", "dedi"}));
    HelpRule lenient;
    lenient.minAnswers = 3;  // Cici's four decimals now count
    listed.clear();
    for (const HelpEntry& e : needsHelp(history(), lenient)) {
        listed << e.pupil.participantId;
    }
    // Cici's 0 of 4 decimals now counts as a low share, and she is listed first.
    EXPECT_EQ(listed, (QStringList{"cici", "ani", "budi"}));
}

// The class view reads sums per pupil and kind and per race, not per race and kind: the
// help list and the hardest kinds come out the same.
TEST(ClassProgress, sumsPerPupilAndPerRaceGiveTheSameHelpListAndHardestKinds) {
    const store::ProgressData perRace = history();
    store::ProgressData summed;
    summed.pupils = perRace.pupils;
    summed.races = perRace.races;
    QMap<std::pair<QString, KindKey>, store::KindTally> perPupil;
    QMap<std::pair<QString, QString>, store::KindTally> perRaceTotal;
    for (const store::KindTally& t : perRace.tallies) {
        // Sums every race into one tally per pupil and kind, with no race code, the way the class
        // read returns them.
        store::KindTally& k = perPupil[{t.participantId, KindKey{t.kind, t.operation}}];
        k.participantId = t.participantId;
        k.kind = t.kind;
        k.operation = t.operation;
        k.asked += t.asked;
        k.right += t.right;
        // One total per pupil and race, kind -1, like the class read's race totals.
        store::KindTally& r = perRaceTotal[{t.participantId, t.raceCode}];
        r.participantId = t.participantId;
        r.raceCode = t.raceCode;
        r.kind = -1;
        r.asked += t.asked;
        r.right += t.right;
    }
    summed.tallies = perPupil.values();
    summed.raceTotals = perRaceTotal.values();
    const auto describe = [](const ClassProgress& c) {
        QStringList out;
        for (const HelpEntry& e : c.help) {
            out << e.pupil.participantId + QLatin1Char(' ') + e.reason();
        }
        for (const HardKind& h : c.hardest) {
            out << kindLabel(h.key) + QLatin1Char(' ') + QString::number(h.stat.right) +
                       QLatin1Char('/') + QString::number(h.stat.asked);
        }
        return out;
    };
    EXPECT_EQ(describe(classProgress(summed)), describe(classProgress(perRace)));
    // Two help entries and three hardest kinds.
    EXPECT_EQ(describe(classProgress(summed)).size(), 5);
}

TEST(ClassProgress, theHardestKindsComeLowestShareFirstOnlyWithEnoughAnswers) {
    // Fractions 38 of 60 is 63.3 %, from Ani and Dedi.
    const ClassProgress c = classProgress(history());
    QStringList order;
    for (const HardKind& h : c.hardest) {
        order << kindLabel(h.key) + QLatin1Char(' ') + QString::number(h.pupils);
    }
    // Fractions 38/60, whole (x) 71/100, whole (+) 67/70; decimals have only 4 answers.
    EXPECT_EQ(order,
              (QStringList{"Pecahan (+) 2", "Bilangan Bulat (x) 1", "Bilangan Bulat (+) 2"}));
    EXPECT_EQ(c.pupils, 4);
    // 70 from Ani, 100 from Budi, 4 from Cici and 60 from Dedi.
    EXPECT_EQ(c.all.asked, 234);
}

TEST(PracticePackage, modelCodesAskTheKindTheyAreFor) {
    const struct {
        KindKey key;
        const char* code;
    } cases[] = {
        {{kKindWhole, "+"}, "T-B-S#0#20#2"},
        {{kKindNegative, "-"}, "K-B-S#1#20#2"},
        {{kKindFraction, "x"}, "M-P-S#0#20#2"},
        {{kKindDecimal, "+"}, "T-Q-S#0#20#2"},
        {{questions::kKindMissingOperand, "-"}, "K-B-M#0#20#2"},
        {{questions::kKindComparison, ""}, "T-B-C#0#20#2"},
        {{questions::kKindConversion, ""}, "T-B-K#0#20#2"},
        {{questions::kKindSimplification, ""}, "T-3-Q#0#20#2"},
    };
    for (const auto& c : cases) {
        // Each code also ends in #20#2. Only the negative kind differs in the number after the
        // first hash, 1 instead of 0.
        EXPECT_EQ(practiceModelCode(c.key), c.code);
    }
}

TEST(PracticePackage, theWeakestKindsGetMostLinesAndEveryOtherKindKeepsOne) {
    QMap<KindKey, KindStat> kinds;
    kinds[{kKindWhole, "+"}] = {40, 38};     // 95%: weight 10 (the floor)
    kinds[{kKindFraction, "+"}] = {40, 10};  // 25%: weight 75
    kinds[{kKindDecimal, "x"}] = {40, 26};   // 65%: weight 35
    kinds[{kKindNegative, "-"}] = {2, 0};    // too few answers: counted as half right
    // The second argument asks for 10 lines in the package.
    const PracticePackage p = practicePackage(kinds, 10);
    ASSERT_EQ(p.modelCodes.size(), 10);
    QStringList lines;
    for (const PracticeLine& l : p.kinds) {
        lines << kindLabel(l.key) + QLatin1Char('=') + QString::number(l.lines);
    }
    // 4 lines one each, 6 left by 75:50:35:10 -> 2.65, 1.76, 1.24, 0.35 -> 2+1+1+0, then
    // remainders .76 and .65 take the last two.
    EXPECT_EQ(lines, (QStringList{"Pecahan (+)=4", "Bilangan Negatif (-)=3", "Desimal (x)=2",
                                  "Bilangan Bulat (+)=1"}));
    EXPECT_EQ(p.modelCodes.mid(0, 4),
              (QStringList{"T-P-S#0#20#2", "K-B-S#1#20#2", "M-Q-S#0#20#2", "T-B-S#0#20#2"}))
        << "one of each kind in turn, weakest first";
    EXPECT_EQ(p.modelCodes.count("T-P-S#0#20#2"), 4);
}

TEST(PracticePackage, moreKindsThanLinesKeepsTheWeakestAndNothingAnsweredGivesNothing) {
    QMap<KindKey, KindStat> kinds;
    for (int k = 0; k < 8; ++k) {
        // Shares are k of 10, so kind 0 has 0 % and the highest weight.
        kinds[{k, ""}] = {10, k};  // kind 0 is the weakest
    }
    // With only three lines each kept kind needs one, so only the three weakest kinds remain.
    const PracticePackage p = practicePackage(kinds, 3);
    ASSERT_EQ(p.kinds.size(), 3);
    EXPECT_EQ(p.kinds[0].key.kind, 0);
    EXPECT_EQ(p.kinds[2].key.kind, 2);
    EXPECT_EQ(p.modelCodes.size(), 3);
    // No answered kinds give an empty package.
    EXPECT_TRUE(practicePackage({}, 10).modelCodes.isEmpty());
}

TEST(PracticePackage, kindSumsCoverTheChosenPupilsOnly) {
    const auto all = kindSums(history());
    EXPECT_EQ(all.value({kKindFraction, "+"}).asked, 60);
    // Given "Ani", only her 30 fraction answers count. Whole multiplication comes only from Budi,
    // so it is missing.
    const auto ani = kindSums(history(), {"Ani"});
    EXPECT_EQ(ani.value({kKindFraction, "+"}).asked, 30);
    EXPECT_FALSE(ani.contains({kKindWhole, "x"}));
}

// The spreadsheet files in the Indonesian dialect: ";" between fields, a decimal comma, and no
// answer a pupil typed runs as a formula.
TEST(ProgressCsv, theClassAndPupilFilesUseSemicolonsDecimalCommasAndDisarmFormulas) {
    store::ProgressData d = history();
    // Fields in order: kind, shape, wrong, asked, then the examples.
    store::WrongShape negatives{kKindNegative, "-n+n", 2, 4, {}};
    // The shape and all three example fields start with "-" or "=", so each is written with a
    // leading apostrophe so that a spreadsheet reads it as text.
    negatives.examples << store::WrongShape::Example{"-7+3", "=1+1", "-4", 2};
    d.shapes << negatives;
    const CsvDialect indonesian = csvDialectFor(u',');
    const QByteArray bytes = classProgressCsv(classProgress(d), indonesian);
    EXPECT_TRUE(bytes.startsWith("\xEF\xBB\xBFJENIS SOAL TERSULIT;SOAL;"));
    const QStringList lines = QString::fromUtf8(bytes).split("\r\n");
    // Hardest kind line: asked 60, right 38, share 63.3 with a decimal comma, and 2 pupils.
    EXPECT_EQ(lines[1], "Pecahan (+);60;38;63,3;2");
    EXPECT_TRUE(lines.contains("ani;Ani;5A;Pecahan (+);36,7;Pecahan (+) 37% benar dari 30 soal"))
        << lines.join("\n").toStdString();
    EXPECT_TRUE(lines.contains("'-n+n;Bilangan Negatif;2;4;'-7+3;'=1+1;'-4;2"))
        << lines.join("\n").toStdString();

    const QString pupil = QString::fromUtf8(pupilProgressCsv(pupilProgress(d, "ani"), indonesian));
    EXPECT_TRUE(pupil.contains("ani;Ani;5A;G-0002;2026-11-09;Finish;Pecahan (+);20;8;40,0;6,0\r\n"))
        << pupil.toStdString();
    // "Semua Lomba" rows sum every race, with the date and ending left empty. 40 answers in 100 s
    // give 24 a minute.
    EXPECT_TRUE(pupil.contains("ani;Ani;5A;Semua Lomba;;;Bilangan Bulat (+);40;38;95,0;24,0\r\n"));
    const QString english =
        QString::fromUtf8(pupilProgressCsv(pupilProgress(d, "ani"), csvDialectFor(u'.')));
    // A decimal point selects commas between fields and a point in the numbers.
    EXPECT_TRUE(
        english.contains("ani,Ani,5A,Semua Lomba,,,Bilangan Bulat (+),40,38,95.0,24.0\r\n"));
}

}  // namespace
}  // namespace zun::admin
