// The ranking rule of the standings and the place of finishers on the circuit, without a
// database.
#include <gtest/gtest.h>

#include <random>

#include "race/StandingsBoard.h"

namespace zun::testing {
namespace {

store::StandingsRow row(int64_t id, const QString& nama, int skor, int sisa = 0,
                        const QString& finishAt = {}, const QString& status = {}) {
    store::StandingsRow r;
    r.recordId = id;
    r.participantId = nama.toLower();
    r.nama = nama;
    r.circuitCode = QStringLiteral("T4");
    r.allowed = true;
    r.skor = skor;
    r.sisaWkt = sisa;
    r.finishAt = finishAt;
    r.status = status;
    return r;
}

store::StandingsRow racing(int64_t id, const QString& nama, int skor, int sisa) {
    return row(id, nama, skor, sisa, {}, QStringLiteral("Race"));
}

store::Track fourPoints() {
    store::Track t;
    t.circuitExists = true;
    t.points = {{0, 100, 100}, {1, 2900, 100}, {2, 2900, 1900}, {3, 100, 1900}};
    return t;
}

TEST(StandingsRanking, finishersStayOnTheLastPointAboveThoseStillRacingInFinishOrder) {
    race::StandingsBoard board;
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
        EXPECT_EQ(race::ranksAbove(c.a, c.b), c.aAbove) << c.a.finishAt.toStdString();
        EXPECT_EQ(race::ranksAbove(c.b, c.a), !c.aAbove);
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
        race::StandingsBoard board;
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

// A racing record's stored remaining time may be up to a round of answers old (its screen's
// time-only writes are not re-read); among equal scores it ranks with the session's remaining
// time, as if it had just written it, while a stopped record keeps the time it stopped with.
TEST(StandingsRanking, aRacingRecordRanksWithTheSessionsRemainingTimeAmongEqualScores) {
    struct Case {
        std::optional<int> remaining;
        QStringList order;
        bool shownChange;  // against the order with 500 seconds left
    };
    const Case cases[] = {
        // Budi reached 3 and stopped with 450 left; Ani and Cici still race (stored 400 and 480,
        // old), Dodi never logged in ("M", enrolled with 0).
        {500, {"Ani", "Cici", "Budi", "Dodi"}, false},
        {450, {"Ani", "Budi", "Cici", "Dodi"}, true},  // equal: stored order
        {300, {"Budi", "Ani", "Cici", "Dodi"}, true},
        {std::nullopt, {"Cici", "Budi", "Ani", "Dodi"}, true},  // not read yet: stored times
        {0, {"Budi", "Ani", "Cici", "Dodi"}, true},             // equal with Dodi: stored order
    };
    for (const Case& c : cases) {
        race::StandingsBoard board;
        board.setTrack(fourPoints());
        board.setRemaining(500);
        board.replaceAll({racing(1, "Ani", 3, 400), row(2, "Budi", 3, 450, {}, "S"),
                          racing(3, "Cici", 3, 480), row(4, "Dodi", 3, 0, {}, "M")});
        board.ranked(QStringLiteral("T4"));
        const uint64_t before = board.version();
        board.setRemaining(c.remaining);
        QStringList names;
        for (const auto& line : board.ranked(QStringLiteral("T4"))) {
            names << line.row->nama;
        }
        const std::string label = c.remaining ? std::to_string(*c.remaining) : "none";
        EXPECT_EQ(names, c.order) << label;
        EXPECT_EQ(board.version() != before, c.shownChange) << label;
    }
}

// A read of what changed carries no names or colours: a known record keeps its own, and one
// the board has not met waits off the lines for the complete read that brings its name.
TEST(StandingsRanking, aChangedRecordKeepsItsNameAndAnUnknownOneWaitsForTheCompleteRead) {
    race::StandingsBoard board;
    board.setTrack(fourPoints());
    store::StandingsRow ani = row(1, "Ani", 1, 100);
    ani.warna = QStringLiteral("&H000000FF&");
    board.replaceAll({ani, row(2, "Budi", 2, 100)});
    ASSERT_FALSE(board.completeReadDue());

    store::StandingsRow aniChanged = row(1, QString(), 3, 100);
    aniChanged.participantId = QStringLiteral("ani");
    store::StandingsRow newcomer = row(3, QString(), 2, 100);
    newcomer.participantId = QStringLiteral("eka");
    newcomer.change = 9;
    EXPECT_TRUE(board.merge({aniChanged, newcomer}));
    QStringList names;
    for (const auto& line : board.ranked(QStringLiteral("T4"))) {
        names << line.row->nama;
    }
    EXPECT_EQ(names, QStringList({"Ani", "Budi"}));
    EXPECT_EQ(board.ranked(QStringLiteral("T4")).front().row->warna.toString(), "&H000000FF&");
    EXPECT_TRUE(board.completeReadDue());
    EXPECT_EQ(board.watermark(), 9);

    board.replaceAll({row(1, "Ani", 3, 100), row(2, "Budi", 2, 100), row(3, "Eka", 2, 100)});
    EXPECT_FALSE(board.completeReadDue());
    EXPECT_EQ(board.size(), 3u);
}

// Records merged a few at a time move to their places; the lines always equal a ranking of
// everything anew (scores up and down, finishes, records leaving and joining the circuit).
TEST(StandingsRanking, mergedRecordsTakeTheSamePlacesAsAFreshRanking) {
    std::mt19937 random(7);
    std::vector<store::StandingsRow> rows;
    for (int id = 1; id <= 30; ++id) {
        rows.push_back(racing(id, QStringLiteral("P%1").arg(id), 0, 600));
    }
    race::StandingsBoard board;
    board.setTrack(fourPoints());
    board.replaceAll(rows);
    board.ranked(QStringLiteral("T4"));
    for (int round = 0; round < 200; ++round) {
        std::vector<store::StandingsRow> changed;
        for (int k = 0; k < 3; ++k) {
            store::StandingsRow& r = rows[random() % rows.size()];
            r.skor = static_cast<int>(random() % 6) - 1;  // -1 and 5 have no point
            r.allowed = random() % 10 != 0;
            if (r.skor >= 4 && random() % 2 == 0) {
                r.finishAt = QStringLiteral("2026-01-05 09:03:%1.000000")
                                 .arg(round % 60, 2, 10, QLatin1Char('0'));
            }
            changed.push_back(r);
        }
        board.merge(changed);
        race::StandingsBoard fresh;
        fresh.setTrack(fourPoints());
        fresh.replaceAll(rows);
        std::vector<int64_t> merged;
        std::vector<int64_t> expected;
        for (const auto& line : board.ranked(QStringLiteral("T4"))) {
            merged.push_back(line.row->recordId);
        }
        for (const auto& line : fresh.ranked(QStringLiteral("T4"))) {
            expected.push_back(line.row->recordId);
        }
        ASSERT_EQ(merged, expected) << "round " << round;
    }
}

}  // namespace
}  // namespace zun::testing
