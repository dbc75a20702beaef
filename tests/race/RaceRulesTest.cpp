// The race screen's rules that need no database, as tables of cases.
#include <gtest/gtest.h>

#include "race/RaceRules.h"
#include "race/RaceSnapshot.h"

namespace zun::race {
namespace {

TEST(RaceRules, thePositionIsTheOwnLinesRankOfAllLines) {
    const auto line = [](int rank, bool own) {
        return StandingsLine{rank, QStringLiteral("p%1").arg(rank), QStringLiteral("P"), 0, own};
    };
    struct Case {
        std::vector<StandingsLine> list;
        std::optional<QString> text;
    };
    const Case cases[] = {
        {{}, std::nullopt},
        {{line(1, false), line(2, false)}, std::nullopt},
        {{line(1, true)}, QStringLiteral("1 dari 1 peserta")},
        {{line(1, false), line(2, true), line(3, false)}, QStringLiteral("2 dari 3 peserta")},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(positionText(c.list), c.text) << c.list.size();
    }
}

TEST(RaceRules, theRaceLengthInSecondsHoldsLongRaces) {
    const std::pair<int, int64_t> cases[] = {
        {0, 0},
        {10, 600},
        {546, 32760},
        {547, 32820},
        {600, 36000},
        {1440, 86400},
        {2147483647, int64_t{2147483647} * 60},
    };
    for (const auto& [minutes, seconds] : cases) {
        EXPECT_EQ(raceLengthSeconds(minutes), seconds) << minutes;
    }
}

TEST(RaceRules, theSnapshotTellsTheControlCodeAndWhetherTheOwnRecordEnded) {
    struct Case {
        std::vector<QString> codes;  // one session row each
        std::optional<QString> status;
        QString code;
        bool ended;
    };
    const Case cases[] = {
        {{}, std::nullopt, QString(), false},
        {{"P", "S"}, QStringLiteral("Race"), QStringLiteral("P"), false},
        {{"R"}, QStringLiteral("S"), QStringLiteral("R"), true},
        {{""}, QStringLiteral("s"), QString(""), true},
        {{"S"}, QStringLiteral("M"), QStringLiteral("S"), false},
    };
    for (const Case& c : cases) {
        RaceSnapshot snap;
        for (const QString& code : c.codes) {
            store::SessionRow row;
            row.kendali = code;
            snap.sessions.push_back(row);
        }
        if (c.status) {
            store::RaceRecord record;
            record.status = *c.status;
            snap.record = record;
        }
        EXPECT_EQ(snap.controlCode(), c.code);
        EXPECT_EQ(snap.recordEnded(), c.ended) << c.status.value_or("none").toStdString();
    }
}

}  // namespace
}  // namespace zun::race
