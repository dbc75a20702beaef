// The administrator's rules as plain functions: no database, no screen.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "admin/Enrolment.h"
#include "admin/Rotation.h"

namespace zun::testing {
namespace {

// Given in this order: race code, circuit, minutes "10", most wrong "5", most bypass "20". The
// assertions below read them back in that order.
const admin::RaceSetup kSetup{"G-0007", "C2", "10", "5", "20"};

TEST(EnrolmentRule, aGroupStartMakesOneRecordPerPickedPupilInOrderWithItsOwnDraw) {
    // Each expected order is the draw times ten, rounded down. 0.55 gives 5 and 0.9999 gives 9,
    // and 1.0 is held at 9 rather than becoming 10.
    const QList<double> draws{0.0, 0.55, 0.9999, 1.0};  // 1.0 cannot be drawn; still 0..9
    int next = 0;
    const auto records = admin::groupEnrolments(
        kSetup, "P1", QDate(2026, 1, 5), {"A", "B", "C", "D"}, [&] { return draws.at(next++); });
    ASSERT_EQ(records.size(), 4u);
    const int orders[] = {0, 5, 9, 9};
    const char* ids[] = {"A", "B", "C", "D"};
    for (size_t i = 0; i < records.size(); ++i) {
        const store::Enrolment& e = records[i];
        EXPECT_EQ(e.participantId, ids[i]);
        EXPECT_EQ(e.orderNumber, orders[i]);
        EXPECT_EQ(e.raceCode, "G-0007");
        EXPECT_EQ(e.circuitCode, "C2");
        EXPECT_EQ(e.packageCode, "P1");
        EXPECT_EQ(e.date, QDate(2026, 1, 5));
        EXPECT_EQ(e.minutes, "10");
        EXPECT_EQ(e.maxWrong, "5");
        EXPECT_EQ(e.maxBypass, "20");
    }
    // No pupils and no date give no records.
    EXPECT_TRUE(admin::groupEnrolments(kSetup, "P1", {}, {}, [] { return 0.5; }).empty());
    // The session copies the setup's three limits as the same texts.
    const store::SessionSetup session = admin::sessionOf(kSetup);
    EXPECT_EQ(session.raceCode, "G-0007");
    EXPECT_EQ(session.maxBypass, "20");
    EXPECT_EQ(session.maxWrong, "5");
    EXPECT_EQ(session.minutes, "10");
}

TEST(EnrolmentRule, aSingleStartMakesANewRecordUnlessAHandTypedCodeRepeatsOrIsUnknown) {
    struct Case {
        int records;
        bool autoCode;
        std::optional<qint64> earlier;
        admin::SingleRecord kind;
        bool asked;  // whether the earlier record was looked for
    };
    // An empty table takes a new record without any lookup, and so does an automatic code. Only a
    // hand-typed code on a table with records asks: it gives RepeatEarlier with the id found, or
    // UnknownCode when the lookup finds nothing.
    const Case cases[] = {
        {0, true, 7, admin::SingleRecord::New, false},
        {0, false, 7, admin::SingleRecord::New, false},  // the very first race of the table
        {3, true, 7, admin::SingleRecord::New, false},
        {3, false, 7, admin::SingleRecord::RepeatEarlier, true},
        {3, false, std::nullopt, admin::SingleRecord::UnknownCode, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.records << " auto " << c.autoCode);
        bool asked = false;
        const admin::SingleRecordChoice choice = admin::singleRecord(c.records, c.autoCode, [&] {
            asked = true;
            return c.earlier;
        });
        EXPECT_EQ(choice.kind, c.kind);
        EXPECT_EQ(asked, c.asked);
        // An earlier id is carried only with RepeatEarlier, and is nullopt for every other kind.
        EXPECT_EQ(choice.earlier,
                  c.kind == admin::SingleRecord::RepeatEarlier ? c.earlier : std::nullopt);
    }
}

TEST(EnrolmentRule, raceCodesCountOnInFourDigitsAndWrapAfterTheLast) {
    const struct {
        const char* prefix;
        const char* greatest;
        const char* next;
    } cases[] = {
        {"R", "", "R-0001"},       {"G", "", "G-0001"},       {"R", "R-0001", "R-0002"},
        {"G", "G-0099", "G-0100"}, {"R", "R-9998", "R-9999"}, {"R", "R-9999", "R-0000"},
    };
    // An empty greatest code starts the count at 0001. Numbers keep four digits, so 0099 becomes
    // 0100, and 9999 wraps to 0000 instead of growing to 10000.
    for (const auto& c : cases) {
        EXPECT_EQ(admin::nextRaceCode(c.prefix, c.greatest), c.next) << c.greatest;
    }
}

TEST(EnrolmentRule, theTypedWaitIsRoundedAndAnythingElseWaitsTwentySeconds) {
    const struct {
        std::optional<QString> typed;
        int32_t seconds;
    } cases[] = {
        {std::nullopt, 20}, {"", 20},     {"abc", 20}, {"1e10", 20}, {"nan", 20},
        {"30", 30},         {" 45 ", 45}, {"2,5", 2},  {"3.5", 4},   {"-5", -5},
    };
    // Missing, empty or non-numeric text, 1e10 and nan all fall back to 20. Surrounding spaces are
    // ignored, "2,5" reads only its leading 2, "3.5" rounds up to 4, and a negative number is kept
    // as it is.
    for (const auto& c : cases) {
        EXPECT_EQ(admin::waitingSeconds(c.typed), c.seconds)
            << c.typed.value_or("(cancelled)").toStdString();
    }
}

TEST(RotationRule, eachTickCountsAndThePassedMinutesMoveToTheNextEntry) {
    // The last '#'-separated field of each code is its minutes. "x" is no number.
    const QStringList codes{"A#0#10#1", "B#0#10#2", "C#0#10#x"};
    struct Case {
        const char* what;
        admin::Rotation before;
        double draw;
        int ticks;
        QString minutes;
        bool locked;
        std::optional<int> select;
    };
    // The Rotation values are, in order: ticks so far, current entry, codes, selected code, the
    // one-time-for-all flag, the at-random flag and the minutes box. With minutes "1" the 60th
    // tick stays and the 61st moves on, so a minute is 60 ticks here. With the one-time flag off,
    // the selected code's minutes fill the box and lock it. Minutes that are no number move on at
    // the first tick.
    const Case cases[] = {
        {"one time for all: counts on",
         {10, 0, codes, 0, true, false, "1"},
         0,
         11,
         "1",
         false,
         std::nullopt},
        {"one time for all: the 61st tick moves on",
         {60, 0, codes, 0, true, false, "1"},
         0,
         61,
         "1",
         false,
         1},
        {"in order it wraps", {60, 2, codes, 2, true, false, "1"}, 0, 61, "1", false, 0},
        {"at random the draw picks", {60, 0, codes, 0, true, true, "1"}, 0.7, 61, "1", false, 2},
        {"a draw of 1 still picks the last",
         {60, 0, codes, 0, true, true, "1"},
         1.0,
         61,
         "1",
         false,
         2},
        {"the selected code's minutes",
         {60, 0, codes, 1, false, false, "1"},
         0,
         61,
         "2",
         true,
         std::nullopt},
        {"the selected code's minutes run out",
         {120, 1, codes, 1, false, false, "9"},
         0,
         121,
         "2",
         true,
         2},
        {"a code without minutes keeps the box",
         {5, 0, {"A#0#10"}, 0, false, false, "3"},
         0,
         6,
         "3",
         true,
         std::nullopt},
        {"minutes that are no number move on at once",
         {0, 0, codes, 2, false, false, "1"},
         0,
         1,
         "x",
         true,
         1},
        {"an empty list never moves",
         {1000, 0, {}, -1, true, false, "0"},
         0,
         1001,
         "0",
         false,
         std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // For the random cases, a draw of 0.7 over three codes picks entry 2, the draw times three
        // rounded down. A draw of 1.0 is held at the last entry rather than index 3.
        const admin::RotationStep step = admin::rotationStep(c.before, [&] { return c.draw; });
        EXPECT_EQ(step.ticks, c.ticks);
        EXPECT_EQ(step.minutes, c.minutes);
        EXPECT_EQ(step.minutesLocked, c.locked);
        EXPECT_EQ(step.select, c.select);
        // Without a selection the current entry stays, which keeps -1 for the empty list.
        EXPECT_EQ(step.index, c.select.value_or(c.before.index));
    }
}

}  // namespace
}  // namespace zun::testing
