// The ranking rule of the standings and the place of finishers on the circuit, without a
// database.
#include <gtest/gtest.h>

#include "race/StandingsBoard.h"

namespace zun::testing {
namespace {

store::StandingsRow row(int64_t id, const QString& nama, int skor, int sisa = 0,
                        const QString& finishAt = {}) {
    store::StandingsRow r;
    r.recordId = id;
    r.participantId = nama.toLower();
    r.nama = nama;
    r.circuitCode = QStringLiteral("T4");
    r.allowed = true;
    r.skor = skor;
    r.sisaWkt = sisa;
    r.finishAt = finishAt;
    return r;
}

store::Track fourPoints() {
    store::Track t;
    t.circuitExists = true;
    t.points = {{0, 100, 100}, {1, 2900, 100}, {2, 2900, 1900}, {3, 100, 1900}};
    return t;
}

TEST(StandingsRanking, finishersStayOnTheLastPointAboveThoseStillRacingInFinishOrder) {
    StandingsBoard board;
    board.setTrack(fourPoints());
    board.replaceAll({
        row(1, "Ani", 4, 300, "2026-01-05 09:03:05.250000"),
        row(2, "Budi", 3, 500),
        row(3, "Cici", 4, 200, "2026-01-05 09:03:05.125000"),
        row(4, "Dodi", 0, 600),
        // Past the finish, its finish moment not stored yet: on the last point, by score.
        row(5, "Eka", 4, 100),
        // A score with no point that is not past the finish is not on the circuit.
        row(6, "Fani", -2, 600),
    });
    QStringList names;
    for (const auto& line : board.ranked(QStringLiteral("T4"))) {
        names << line.row->nama;
        if (line.row->skor >= 4) {
            EXPECT_EQ(line.at.x, 100) << line.row->nama.toStdString();
            EXPECT_EQ(line.at.y, 1900) << line.row->nama.toStdString();
        }
    }
    EXPECT_EQ(names, QStringList({"Cici", "Ani", "Eka", "Budi", "Dodi"}));
}

TEST(StandingsRanking, theRuleComparesFinishMomentsThenScoreThenRemainingTime) {
    struct Case {
        store::StandingsRow a;
        store::StandingsRow b;
        bool aAbove;
    };
    const Case cases[] = {
        {row(1, "A", 4, 0, "2026-01-05 09:00:01.000000"), row(2, "B", 9, 900), true},
        {row(1, "A", 4, 0, "2026-01-05 09:00:02.000000"),
         row(2, "B", 4, 0, "2026-01-05 09:00:01.999000"), false},
        {row(1, "A", 3, 10), row(2, "B", 2, 900), true},
        {row(1, "A", 3, 10), row(2, "B", 3, 20), false},
        {row(1, "A", 3, 10), row(2, "B", 3, 10), true},  // stored order last
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ranksAbove(c.a, c.b), c.aAbove) << c.a.finishAt.toStdString();
        EXPECT_EQ(ranksAbove(c.b, c.a), !c.aAbove);
    }
}

TEST(StandingsRanking, aNewRemainingTimeRanksAgainOnlyWhenItMovesALineAmongEqualScores) {
    struct Case {
        store::StandingsRow read;
        QStringList order;
        bool shownChange;  // the board's version moves, so the screen lays out again
    };
    const Case cases[] = {
        {row(2, "Budi", 3, 95), {"Ani", "Budi", "Cici"}, false},
        {row(2, "Budi", 3, 120), {"Budi", "Ani", "Cici"}, true},
        {row(2, "Budi", 3, 100), {"Ani", "Budi", "Cici"}, false},  // tie: stored order
        {row(1, "Ani", 3, 80), {"Budi", "Ani", "Cici"}, true},
        {row(3, "Cici", 2, 700), {"Ani", "Budi", "Cici"}, false},
        {row(3, "Cici", 3, 700), {"Cici", "Ani", "Budi"}, true},
    };
    for (const Case& c : cases) {
        StandingsBoard board;
        board.setTrack(fourPoints());
        board.replaceAll({row(1, "Ani", 3, 100), row(2, "Budi", 3, 90), row(3, "Cici", 2, 500)});
        board.ranked(QStringLiteral("T4"));
        const uint64_t before = board.version();
        board.merge({c.read});
        QStringList names;
        for (const auto& line : board.ranked(QStringLiteral("T4"))) {
            names << line.row->nama;
            if (line.row->recordId == c.read.recordId) {
                EXPECT_EQ(line.row->sisaWkt, c.read.sisaWkt);
            }
        }
        const std::string label = c.read.nama.toStdString() + " " + std::to_string(c.read.skor) +
                                  " " + std::to_string(c.read.sisaWkt);
        EXPECT_EQ(names, c.order) << label;
        EXPECT_EQ(board.version() != before, c.shownChange) << label;
    }
}

}  // namespace
}  // namespace zun::testing
