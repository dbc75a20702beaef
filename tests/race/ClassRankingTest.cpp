// The class view's rules without a database: the final ranking, the session's state, the
// labels of the cars and where their tags go.
#include <gtest/gtest.h>

#include "race/ClassRanking.h"
#include "race/LabelPlacement.h"
#include "race/Podium.h"

namespace zun::race {
namespace {

// Every moment falls on the same date and hour, so only the seconds order them.
QDateTime at(int second) {
    return QDateTime(QDate(2026, 1, 5), QTime(9, 0, second));
}

// finalRanking returns indices into the entries, which are mapped to record ids here so the
// expectations read by id.
std::vector<int64_t> idsInOrder(const std::vector<RankingEntry>& entries) {
    std::vector<int64_t> ids;
    for (size_t i : finalRanking(entries)) {
        ids.push_back(entries[i].recordId);
    }
    return ids;
}

// The fields are record id, skor, time kept, finished and finish moment. The finishers order by
// moment (12, 25, 40) before the racer 2, even though racer 2 has the most time kept.
TEST(FinalRanking, finishersComeFirstInTheOrderTheyFinished) {
    // A finisher enrolled later but finishing earlier ranks higher; the pupil still racing
    // with the highest score comes after every finisher.
    const std::vector<RankingEntry> entries = {
        {1, 60, 100, true, at(40)},
        {2, 58, 300, false, std::nullopt},
        {3, 60, 90, true, at(12)},
        {4, 60, 80, true, at(25)},
    };
    EXPECT_EQ(idsInOrder(entries), (std::vector<int64_t>{3, 4, 1, 2}));
}

// Finisher 3 has a moment and goes first despite keeping only 10. Finishers 2 and 4 tie on 150 and
// keep their stored order, then 1 with 100 follows.
TEST(FinalRanking, withoutFinishMomentsTheTimeKeptOrdersTheFinishers) {
    // Today's records carry no moment: the earlier finisher stopped its clock with more time.
    // A finisher with a moment goes before those without one.
    const std::vector<RankingEntry> entries = {
        {1, 60, 100, true, std::nullopt},
        {2, 60, 150, true, std::nullopt},
        {3, 60, 10, true, at(50)},
        {4, 60, 150, true, std::nullopt},
    };
    EXPECT_EQ(idsInOrder(entries), (std::vector<int64_t>{3, 2, 4, 1}));
}

// Entry 3 (20, 300) goes before 2 (20, 100). Entries 1 and 4 tie on both skor and time kept, so
// they keep their stored order.
TEST(FinalRanking, theRestRankBySkorThenTimeKeptThenStoredOrder) {
    const std::vector<RankingEntry> entries = {
        {1, 10, 200, false, std::nullopt}, {2, 20, 100, false, std::nullopt},
        {3, 20, 300, false, std::nullopt}, {4, 10, 200, false, std::nullopt},
        {5, 0, 0, false, std::nullopt},
    };
    EXPECT_EQ(idsInOrder(entries), (std::vector<int64_t>{3, 2, 1, 4, 5}));
    EXPECT_TRUE(finalRanking({}).empty());
}

// Letter case and trailing blanks do not matter. Text other than the expected word, including
// empty text, reads as false.
TEST(FinalRanking, keteranganIsReadAsTheDatabaseComparesText) {
    EXPECT_TRUE(saysFinished("Finish"));
    EXPECT_TRUE(saysFinished("FINISH  "));
    EXPECT_FALSE(saysFinished("Race"));
    EXPECT_FALSE(saysFinished(""));
    EXPECT_TRUE(saysOut("out"));
    EXPECT_FALSE(saysOut("Game Over"));
}

// The cases show the precedence. No row means no session. A negative first count or an empty start
// text counts down. "P" pauses, and "S" or "w" in either case stops. A second count of 0 ends with
// TimeUp even when paused, but a stop outranks it. All enrolled done ends the session, but zero
// enrolled does not.
TEST(ClassPhaseRule, eachSessionRowGivesItsState) {
    struct Case {
        const char* what;
        PhaseInput in;
        ClassPhase phase;
        EndReason reason;
    };
    const Case cases[] = {
        {"no row", {false, 10, 590, "09:00:00", "", 3, 0}, ClassPhase::NoSession, EndReason::None},
        {"waiting", {true, -15, 615, "", "", 3, 0}, ClassPhase::Countdown, EndReason::None},
        {"written, clock not started",
         {true, 0, 600, "", "", 3, 0},
         ClassPhase::Countdown,
         EndReason::None},
        {"start tick", {true, 0, 600, "09:00:00", "", 3, 0}, ClassPhase::Racing, EndReason::None},
        {"racing", {true, 10, 590, "09:00:00", "R", 3, 1}, ClassPhase::Racing, EndReason::None},
        {"paused", {true, 10, 590, "09:00:00", "P", 3, 0}, ClassPhase::Paused, EndReason::None},
        {"stopped",
         {true, 10, 590, "09:00:00", "S", 3, 0},
         ClassPhase::Stopped,
         EndReason::Stopped},
        {"stopped by W",
         {true, 10, 590, "09:00:00", "w", 3, 0},
         ClassPhase::Stopped,
         EndReason::Stopped},
        {"time up", {true, 600, 0, "09:00:00", "", 3, 0}, ClassPhase::Ended, EndReason::TimeUp},
        {"time up while paused",
         {true, 600, 0, "09:00:00", "P", 3, 0},
         ClassPhase::Ended,
         EndReason::TimeUp},
        {"stop outranks time up",
         {true, 600, 0, "09:00:00", "S", 3, 3},
         ClassPhase::Stopped,
         EndReason::Stopped},
        {"everybody done",
         {true, 10, 590, "09:00:00", "", 3, 3},
         ClassPhase::Ended,
         EndReason::EveryoneDone},
        {"nobody enrolled",
         {true, 10, 590, "09:00:00", "", 0, 0},
         ClassPhase::Racing,
         EndReason::None},
    };
    for (const Case& c : cases) {
        const PhaseJudgement j = judgePhase(c.in);
        EXPECT_EQ(j.phase, c.phase) << c.what;
        EXPECT_EQ(j.reason, c.reason) << c.what;
        // over() is true just for the Stopped and Ended phases.
        EXPECT_EQ(j.over(), c.phase == ClassPhase::Stopped || c.phase == ClassPhase::Ended)
            << c.what;
    }
}

// The label is the number followed by the uppercased first letters of the first two words. A
// single word gives its first two letters, and extra blanks are skipped. An empty name gives the
// number alone.
TEST(CarLabel, numberAndInitials) {
    EXPECT_EQ(carLabel(7, "Ani Rahma"), "7 AR");
    EXPECT_EQ(carLabel(12, "budi"), "12 BU");
    EXPECT_EQ(carLabel(3, "  Citra   Dewi Sari "), "3 CD");
    EXPECT_EQ(carLabel(4, ""), "4");
}

// Thirty tags share one anchor over a 24 by 24 car disc, with a gap of 4. None may be crowded,
// leave the bounds, touch the disc or overlap another.
TEST(LabelPlacement, thirtyTagsOnOnePointNeitherOverlapNorLeaveThePicture) {
    const QRectF bounds(0, 0, 1100, 760);
    std::vector<LabelRequest> tags(30, {QPointF(560, 600), QSizeF(70, 26)});
    tags[3].size = QSizeF(110, 26);  // wider ones too
    const QRectF disc(548, 588, 24, 24);
    const auto placed = placeLabels(tags, {disc}, bounds, 4);
    ASSERT_EQ(placed.size(), tags.size());
    std::vector<QRectF> rects;
    for (const auto& p : placed) {
        EXPECT_FALSE(p.crowded);
        EXPECT_TRUE(bounds.contains(p.rect));
        EXPECT_FALSE(p.rect.intersects(disc));
        rects.push_back(p.rect);
    }
    EXPECT_FALSE(anyOverlap(rects));
    // The first tag stands right above its car.
    EXPECT_LT(placed[0].rect.bottom(), disc.top());
    EXPECT_NEAR(placed[0].rect.center().x(), 560, 0.01);
    EXPECT_FALSE(placed[0].detached);
}

// A tag anchored near the corner is moved inside. A lone tag in open space is centred 24 units
// above its anchor and stays attached.
TEST(LabelPlacement, aTagAtTheEdgeStaysInsideAndFarCarsKeepTheirTagsClose) {
    const QRectF bounds(0, 0, 800, 600);
    const std::vector<LabelRequest> tags = {{QPointF(5, 5), QSizeF(60, 20)},
                                            {QPointF(400, 300), QSizeF(60, 20)}};
    const auto placed = placeLabels(tags, {}, bounds, 4);
    EXPECT_TRUE(bounds.contains(placed[0].rect));
    EXPECT_EQ(placed[1].rect.center(), QPointF(400, 300 - 24));
    EXPECT_FALSE(placed[1].detached);
}

// Ten 40 by 20 tags cannot all fit apart in a 100 by 50 picture, so at least one must be flagged
// crowded.
TEST(LabelPlacement, moreTagsThanRoomAreFlaggedCrowded) {
    const QRectF bounds(0, 0, 100, 50);
    const std::vector<LabelRequest> tags(10, {QPointF(50, 25), QSizeF(40, 20)});
    const auto placed = placeLabels(tags, {}, bounds, 2);
    EXPECT_TRUE(std::any_of(placed.begin(), placed.end(), [](const auto& p) { return p.crowded; }));
}

// Car numbers follow the enrolment, places the ranking: the number on the car above each
// pedestal is the pedestal's place, whatever the car's own number.
TEST(Podium, eachPedestalCarriesItsOwnPlaceLeftToRightSecondFirstThird) {
    // Columns run second, first, third from left to right, and each points at line place - 1. The
    // car text comes from that line's car number, so the middle column shows car 2 even though it
    // holds place 1.
    std::vector<ClassLine> ranked(5);
    const int carNumbers[] = {2, 1, 5, 3, 4};  // the winner was enrolled second, and so on
    for (size_t i = 0; i < ranked.size(); ++i) {
        ranked[i].rank = static_cast<int>(i) + 1;
        ranked[i].carNumber = carNumbers[i];
    }
    const auto columns = podiumColumns(ranked);
    ASSERT_EQ(columns.size(), 3u);
    const int places[] = {2, 1, 3};
    for (size_t k = 0; k < 3; ++k) {
        EXPECT_EQ(columns[k].place, places[k]);
        EXPECT_EQ(columns[k].line, static_cast<size_t>(places[k] - 1));
        EXPECT_EQ(columns[k].badge, QString::number(places[k]));
        EXPECT_EQ(ranked[columns[k].line].rank, places[k]);
    }
    EXPECT_EQ(columns[0].carText, "Mobil 1");
    EXPECT_EQ(columns[1].carText, "Mobil 2");
    EXPECT_EQ(columns[2].carText, "Mobil 5");

    // Fewer pupils: only their pedestals.
    ranked.resize(2);
    const auto two = podiumColumns(ranked);
    ASSERT_EQ(two.size(), 2u);
    EXPECT_EQ(two[0].place, 2);
    EXPECT_EQ(two[1].place, 1);
    EXPECT_TRUE(podiumColumns({}).empty());
}

}  // namespace
}  // namespace zun::race
