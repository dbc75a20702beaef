// The race screen's rules that need no database, as tables of cases.
#include <gtest/gtest.h>

#include "race/RaceRules.h"
#include "race/RaceSnapshot.h"

namespace zun::race {
namespace {

// The position text uses the own line's rank and the number of lines, e.g. rank 2 among 3 lines
// gives "2 dari 3 peserta". A list that is empty or has no own line gives no text at all, not an
// empty string.
TEST(RaceRules, thePositionIsTheOwnLinesRankOfAllLines) {
    // Each built line has id "p<rank>", the name "P" and score 0, so only the rank and the own
    // flag differ between lines.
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

// Minutes turn into seconds in 64 bits. 546 minutes give 32760 s, which still fits a signed 16-bit
// integer. 547 minutes give 32820 s, which does not. The largest 32-bit minute count still comes
// out exact.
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

// The control code is taken from the first session row ("P" wins over a later "S"); no rows give a
// null code. The own record counts as ended only for status "S" in either case; "Race", "M" or no
// record do not end it.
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
        // Each case builds its snapshot from scratch: one session row per listed code, and a
        // record only when a status is given.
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

// A snapshot of a session in which the own record stands as `status`, its control code
// `code`, with `remaining` seconds left and the package `package` (none when empty).
RaceSnapshot snapshotOf(const QString& code, int remaining, const QString& status,
                        const QString& package) {
    // The session is 10 minutes long with a wrong-answer limit of 3 and a skip limit of 2. The
    // elapsed figure is derived from `remaining`, so 300 s left stores wkt 300 and -2 s left
    // stores wkt 602.
    RaceSnapshot snap;
    store::SessionRow row;
    row.raceCode = QStringLiteral("R-1");
    row.aktif = QStringLiteral("1");
    row.lama = 10;
    row.maxSalah = 3;
    row.maxBypass = 2;
    row.wkt = 600 - remaining;
    row.sisawkt = remaining;
    row.kendali = code;
    snap.sessions.push_back(row);
    store::RaceRecord record;
    record.status = status;
    snap.record = record;
    if (!package.isEmpty()) {
        store::CurrentPackage p;
        p.code = package;
        snap.package = p;
    }
    return snap;
}

// Each row: a snapshot and where the participant's race stands, and what the 800 ms steps
// make of them: the control action, the wrong-answer limit, the time-up rule, the finish and
// the package.
TEST(RaceRules, aSnapshotAndTheRaceAsItStandsGiveTheirChanges) {
    using P = RacePhase;
    // `endedHere` says this screen ended its own record itself. `warned` says the one-left warning
    // was already given. `score` is weighed against the finish score below.
    struct Case {
        const char* what;
        RaceSnapshot snap;
        P phase;
        bool endedHere;
        int wrong;
        bool warned;
        int score;
        ControlAction control;
        WrongLimit limit;
        TimeUp up;
        bool finished;
    };
    // Paused and running differ only for "P" and "R": a held pause or an unchanged run gives None.
    // A record ended by someone else stops the race. Once the screen ended the race itself (out or
    // finished), neither an "S" status nor an "S" code acts again.
    const Case cases[] = {
        {"running", snapshotOf("R", 300, "Race", "T-B-S"), P::Running, false, 0, false, 10,
         ControlAction::None, WrongLimit::None, TimeUp::No, false},
        {"paused by the teacher", snapshotOf("P", 300, "Race", "T-B-S"), P::Running, false, 0,
         false, 10, ControlAction::Pause, WrongLimit::None, TimeUp::No, false},
        {"a pause held", snapshotOf("P", 300, "Race", "T-B-S"), P::Paused, false, 0, false, 10,
         ControlAction::None, WrongLimit::None, TimeUp::No, false},
        {"resumed", snapshotOf("R", 300, "Race", "T-B-S"), P::Paused, false, 0, false, 10,
         ControlAction::Resume, WrongLimit::None, TimeUp::No, false},
        {"stopped", snapshotOf("S", 300, "Race", "T-B-S"), P::Running, false, 0, false, 10,
         ControlAction::Stop, WrongLimit::None, TimeUp::No, false},
        {"stopped while paused", snapshotOf("W", 300, "Race", "T-B-S"), P::Paused, false, 0, false,
         10, ControlAction::Stop, WrongLimit::None, TimeUp::No, false},
        {"the own record ended by the teacher", snapshotOf("R", 300, "S", "T-B-S"), P::Running,
         false, 0, false, 10, ControlAction::Stop, WrongLimit::None, TimeUp::No, false},
        {"the own record ended here", snapshotOf("R", 300, "S", "T-B-S"), P::Out, true, 3, true, 10,
         ControlAction::None, WrongLimit::Out, TimeUp::No, false},
        {"a stop after the finish", snapshotOf("S", 300, "S", "T-B-S"), P::Finished, true, 0, false,
         60, ControlAction::None, WrongLimit::None, TimeUp::No, true},
        {"one wrong answer left", snapshotOf("R", 300, "Race", "T-B-S"), P::Running, false, 2,
         false, 10, ControlAction::None, WrongLimit::Warn, TimeUp::No, false},
        {"warned once only", snapshotOf("R", 300, "Race", "T-B-S"), P::Running, false, 2, true, 10,
         ControlAction::None, WrongLimit::None, TimeUp::No, false},
        {"out", snapshotOf("R", 300, "Race", "T-B-S"), P::Running, false, 3, true, 10,
         ControlAction::None, WrongLimit::Out, TimeUp::No, false},
        {"time up", snapshotOf("R", 0, "Race", "T-B-S"), P::Running, false, 0, false, 10,
         ControlAction::None, WrongLimit::None, TimeUp::GameOver, false},
        {"time up past its end", snapshotOf("R", -2, "Race", "T-B-S"), P::Running, false, 0, false,
         10, ControlAction::None, WrongLimit::None, TimeUp::GameOver, false},
        {"time up after out", snapshotOf("R", 0, "S", "T-B-S"), P::Out, true, 3, true, 10,
         ControlAction::None, WrongLimit::Out, TimeUp::KeepsItsEnding, false},
        {"time up at the finish", snapshotOf("R", 0, "Race", "T-B-S"), P::Running, false, 0, false,
         60, ControlAction::None, WrongLimit::None, TimeUp::KeepsItsEnding, true},
        {"finished", snapshotOf("R", 300, "Race", "T-B-S"), P::Running, false, 0, false, 61,
         ControlAction::None, WrongLimit::None, TimeUp::No, true},
    };
    // A score reaches the finish from 60 up: 60 and 61 finish, 10 does not. At zero time left, a
    // finisher or an out participant keeps that ending instead of Game Over.
    const int finishScore = 60;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The parameters come from the snapshot's first active row, which snapshotOf marks with
        // aktif "1", so the wrong-answer limit is 3 here. Two wrong answers warn once, and three
        // put the participant out even after the warning.
        const SessionParameters session = sessionParameters(*store::firstActive(c.snap.sessions));
        EXPECT_EQ(controlAction(c.snap, c.phase, c.endedHere), c.control);
        EXPECT_EQ(wrongLimit(c.wrong, session.wrongLimit, c.warned), c.limit);
        EXPECT_EQ(timeUp(session.remainingSeconds, c.score, finishScore, c.phase), c.up);
        EXPECT_EQ(reachedFinish(c.score, finishScore), c.finished);
    }
}

TEST(RaceRules, aSnapshotWithoutAPackageSaysSoOnceAndOneWithAPackageTakesIt) {
    // Both snapshots are equal except that one carries no package.
    const RaceSnapshot with = snapshotOf("R", 300, "Race", "T-Q-M");
    const RaceSnapshot without = snapshotOf("R", 300, "Race", QString());
    struct Case {
        const RaceSnapshot* snap;
        bool saidBefore;
        std::optional<QString> package;
        bool say;
    };
    const Case cases[] = {
        {&with, false, QStringLiteral("T-Q-M"), false},
        {&with, true, QStringLiteral("T-Q-M"), false},
        {&without, false, std::nullopt, true},
        {&without, true, std::nullopt, false},
    };
    // A present package is always taken and never announced. A missing one is announced only if it
    // was not announced before, so the message appears once however many rounds lack a package.
    for (const Case& c : cases) {
        const PackageChange change = packageChange(*c.snap, c.saidBefore);
        // The codes are compared through an optional so that "no package" and a package are told
        // apart.
        EXPECT_EQ(change.package ? std::optional(change.package->code) : std::nullopt, c.package);
        EXPECT_EQ(change.sayNoPackage, c.say);
    }
}

TEST(RaceRules, theSessionRowGivesTheParametersAndTheClockMovesOnUnlessPaused) {
    store::SessionRow row;
    // The `lama` of 600 minutes gives 36000 seconds. The wrong and skip limits and the answer mode
    // are copied from `maxSalah`, `maxBypass` and `modeJawab`. With no stored clock the session is
    // not paused.
    row.lama = 600;
    row.maxSalah = 5;
    row.maxBypass = 7;
    row.wkt = 40;
    row.sisawkt = 35960;
    row.modeJawab = QStringLiteral("O");
    SessionParameters running = sessionParameters(row);
    EXPECT_EQ(running.totalSeconds, 36000);
    EXPECT_EQ(running.wrongLimit, 5);
    EXPECT_EQ(running.skipLimit, 7);
    EXPECT_EQ(running.answerMode, "O");
    EXPECT_FALSE(running.paused);
    // A 600-minute race is bounded by its 36,000 seconds, not by a small integer's range.
    EXPECT_EQ(raceBounds(60, running).totalSeconds, 36000);
    // raceBounds caps the 64-bit length at the 32-bit maximum: 2147483647 minutes, 128849018820 s,
    // come out as 2147483647. A 36000 s length passes through unchanged.
    SessionParameters longest = running;
    longest.totalSeconds = raceLengthSeconds(2147483647);
    EXPECT_EQ(raceBounds(60, longest).totalSeconds, 2147483647);

    // A stored clock with a pause time set makes the parameters paused.
    row.clock = zun::StoredClock{};
    row.clock->pausedAtUs = 1;
    const SessionParameters paused = sessionParameters(row);
    EXPECT_TRUE(paused.paused);
    // Elapsed time starts from wkt (40) read at `readAt`, plus whole seconds since then. For
    // example 3999 - 1000 = 2999 ms adds 2, giving 42. A `now` before `readAt` adds nothing, and a
    // paused session stays at 40 however late `now` is.
    struct Case {
        const SessionParameters* session;
        qint64 readAt;
        qint64 now;
        int32_t elapsed;
    };
    const Case cases[] = {
        {&running, 1000, 1000, 40},
        {&running, 1000, 3999, 42},
        {&running, 5000, 1000, 40},
        {&paused, 1000, 9000, 40},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(elapsedAt(*c.session, c.readAt, c.now), c.elapsed) << c.now;
    }
}

TEST(RaceRules, theCountsAndTheSpeedFollowTheAnswerSums) {
    struct Case {
        store::AnswerSums sums;
        int32_t elapsed;
        double correct;
        double wrong;
        int skipped;
        float speed;
    };
    // The sums hold rows, score and skips in that order. Correct is score / 2, and wrong is rows
    // minus skips minus correct: {5, 6, 1} gives 3 correct, 5 - 1 - 3 = 1 wrong and 1 skipped.
    const Case cases[] = {
        {{0, 0, 0}, 0, 0, 0, 0, 0.0f},
        {{5, 6, 1}, 10, 3, 1, 1, 0.3f},
        {{4, 2, 0}, 0, 1, 3, 0, 1.0f},
        {{3, 0, 3}, 30, 0, 0, 3, 0.0f},
    };
    for (const Case& c : cases) {
        const Counts counts = countsOf(c.sums);
        EXPECT_DOUBLE_EQ(counts.correct, c.correct);
        EXPECT_DOUBLE_EQ(counts.wrong, c.wrong);
        EXPECT_EQ(counts.skipped, c.skipped);
        EXPECT_EQ(counts.scoreSum, c.sums.nilai);
        EXPECT_EQ(counts.answered, c.sums.rows);
        // Speed is correct answers per elapsed second: 3 over 10 s is 0.3. At zero elapsed seconds
        // it equals the correct count (1 right gives 1.0), and no correct answers give 0.
        EXPECT_FLOAT_EQ(speedOf(counts.correct, c.elapsed), c.speed);
    }
}

}  // namespace
}  // namespace zun::race
