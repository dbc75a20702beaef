// Answers, progress accounting, standings and the finish, played through the tick methods.
#include "support/RaceFixture.h"

namespace zun::testing {
namespace {

using RaceProgress = RaceDb;

TEST_F(RaceProgress, threeRightOneWrongAndOneSkippedGiveScoreSixAndTheCounts) {
    enrol("ani", "Ani");
    race::RaceLogic& r = open("ani", "Ani");
    for (bool right : {true, false, true, true})
        answer(r, right);
    skip(r);
    cycle(r);

    const store::RaceRecord rec = record("ani");
    EXPECT_EQ(rec.skor, 6);
    EXPECT_EQ(rec.benar, 3);
    EXPECT_EQ(rec.salah, 1);
    EXPECT_EQ(rec.totBypass, 1);
    EXPECT_EQ(rec.totalsoal, 5);
    EXPECT_EQ(r.state().correctText, "3");
    EXPECT_EQ(r.state().wrongText, "1");
    EXPECT_EQ(r.state().skippedText, "1");
    EXPECT_EQ(r.scoreSum(), 6);
    // The records carry what was asked and answered.
    EXPECT_EQ(store::scalar(db(),
                            "SELECT COUNT(*) FROM t_det_race WHERE ket = 'bypass' AND "
                            "jwbsiswa = '-' AND `key` = '-' AND bypass = 1")
                  .toInt(),
              1);
    EXPECT_EQ(store::scalar(db(),
                            "SELECT COUNT(*) FROM t_det_race WHERE ket = 'Benar' AND "
                            "nilai = 2 AND `key` LIKE '% atau %'")
                  .toInt(),
              3);
    // Speed: 3 right answers over the session's 10 elapsed seconds, shown on the next tick.
    cycle(r);
    EXPECT_EQ(r.state().speedText, "0.3 soal / detik");
    EXPECT_DOUBLE_EQ(r.state().gauge.needle, 0.3);
    EXPECT_DOUBLE_EQ(record("ani").kecepatan, 0.3);
    EXPECT_EQ(record("ani").sisaWkt, 590);
    EXPECT_EQ(r.state().elapsedText, "00:00:10");
    EXPECT_EQ(r.state().remainingText, "00:09:50");
}

// A race's length bounds the answers that count, however long the race: a length in seconds
// that does not fit a small integer must not turn into no bound at all.
TEST_F(RaceProgress, anAnswerCountsOnlyWithinTheRaceLengthOfShortAndLongRaces) {
    struct Case {
        int minutes;
        int elapsed;
        bool counts;
    };
    const Case cases[] = {
        {10, 590, true},    {10, 605, false},    {546, 32700, true},
        {600, 35990, true}, {600, 36005, false}, {1440, 86405, false},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.minutes << " minutes, " << c.elapsed << " s");
        const QString id = QStringLiteral("p%1").arg(n++);
        enrol(id, id);
        setSession("lama = ?, wkt = ?, sisawkt = ?",
                   {c.minutes, c.elapsed, std::max(0, c.minutes * 60 - c.elapsed)});
        race::RaceLogic& r = open(id, id);
        EXPECT_EQ(r.session().totalSeconds, int64_t{c.minutes} * 60);
        answer(r, true);
        EXPECT_EQ(record(id).skor, c.counts ? 2 : 0);
        EXPECT_EQ(r.scoreSum(), c.counts ? 2 : 0);
    }
}

TEST_F(RaceProgress, noAnswersYetGiveZeroCountsAndTheNeedleAtItsFloor) {
    setSession("wkt = 0");
    enrol("ani", "Ani");
    race::RaceLogic& r = open("ani", "Ani");
    cycle(r);
    EXPECT_EQ(r.state().correctText, "0");
    EXPECT_EQ(r.state().wrongText, "0");
    EXPECT_EQ(r.state().skippedText, "0");
    EXPECT_EQ(r.state().speedText, "0 soal / detik");
    EXPECT_DOUBLE_EQ(r.state().gauge.needle, 0.01);
    EXPECT_EQ(record("ani").totalsoal, 0);
}

TEST_F(RaceProgress, aSkipAtTheLimitIsRefusedAndWritesNothing) {
    setSession("max_bypass = 1");
    enrol("ani", "Ani");
    race::RaceLogic& r = open("ani", "Ani");
    skip(r);
    skip(r);
    EXPECT_EQ(answerRows(), 1);
    ASSERT_FALSE(messages.shown.empty());
    EXPECT_EQ(messages.last().text, "Anda Tidak Perkenankan Melewati soal lagi Maks ByPass:1");
}

TEST_F(RaceProgress, identityAndTrackAreShownAtLoad) {
    enrol("ani", "Ani");
    race::RaceLogic& r = open("ani", "Ani");
    EXPECT_EQ(r.state().participantId, "ani");
    EXPECT_EQ(r.state().name, "Ani");
    EXPECT_EQ(r.state().className, "6A");
    EXPECT_EQ(r.state().packageCode, "T-B-S");
    EXPECT_EQ(r.state().lengthText, "10 menit");
    EXPECT_EQ(r.state().remainingText, "00:10:00");
    EXPECT_EQ(r.state().colour, colourOfCode(3));
    EXPECT_EQ(r.finishScore(), 60);
    EXPECT_EQ(r.state().track.size(), 60u);
    EXPECT_TRUE(r.state().answerEnabled);
    EXPECT_TRUE(r.state().timers.question);
    EXPECT_FALSE(r.state().timers.automaticAnswer);
}

// Among equal scores the larger remaining time ranks first. A racing record counts with the
// session's remaining time (its stored one is only as fresh as its last answer); a record that
// stopped keeps the time it stopped with.
TEST_F(RaceProgress, equalScoresAreRankedByRemainingTimeAndThePositionFollows) {
    enrol("ani", "Ani", 10, 50);
    enrol("budi", "Budi", 10, 300);
    enrol("cici", "Cici", 12, 0);
    enrol("dodi", "Dodi");
    store::execute(db(), "UPDATE t_race SET Status = 'S' WHERE id_peserta = 'budi'");
    race::RaceLogic& r = open("dodi", "Dodi");
    clock.advanceMs(800);
    r.tickRemainingTime();  // the session's remaining time: 590
    r.tickStandings();
    EXPECT_EQ(race::standingsTexts(r.state().standings),
              QStringList(
                  {"Urutan-1:Cici:12", "Urutan-2:Ani:10", "Urutan-3:Budi:10", "Urutan-4:Dodi:0"}));
    ASSERT_EQ(r.state().cars.size(), 4u);
    EXPECT_EQ(r.state().cars[1].at.x, r.state().cars[2].at.x);  // same score, same point
    EXPECT_EQ(r.state().cars[0].lineWidth, race::kInitialLineWidth);
    EXPECT_EQ(r.state().cars[1].lineWidth, race::kCarLineWidth);

    // Budi stopped with more time left than the session has now: he ranks above Ani.
    store::execute(db(), "UPDATE t_race SET sisa_wkt = 595 WHERE id_peserta = 'budi'");
    r.tickStandings();
    EXPECT_EQ(race::standingsTexts(r.state().standings),
              QStringList(
                  {"Urutan-1:Cici:12", "Urutan-2:Budi:10", "Urutan-3:Ani:10", "Urutan-4:Dodi:0"}));
    clock.advanceMs(800);
    r.tickRemainingTime();
    EXPECT_EQ(r.state().positionText, "4 dari 4 peserta");
    EXPECT_EQ(record("dodi").keterangan, "Race");
}

TEST_F(RaceProgress, theOwnPositionIsTheLineOfTheOwnParticipantIdWhateverTheNamesHold) {
    // A name holding ":" as the standings text separates its fields, and another participant
    // whose name equals it as the database compares names.
    enrol("budi", "Budi", 12);
    enrol("ani", "Ani:B", 10);
    enrol("ani2", "ani:b", 8);
    race::RaceLogic& r = open("ani", "Ani:B");
    r.tickStandings();
    clock.advanceMs(800);
    r.tickRemainingTime();
    EXPECT_EQ(r.state().positionText, "2 dari 3 peserta");
    EXPECT_EQ(race::standingsTexts(r.state().standings),
              QStringList({"Urutan-1:Budi:12", "Urutan-2:Ani:B:10", "Urutan-3:ani:b:8"}));
    // Only the own line and car stand out.
    ASSERT_EQ(r.state().standings.size(), 3u);
    ASSERT_EQ(r.state().cars.size(), 3u);
    for (size_t k = 0; k < 3; ++k) {
        EXPECT_EQ(r.state().standings[k].own, k == 1) << k;
        EXPECT_EQ(r.state().cars[k].own, k == 1) << k;
    }
}

TEST_F(RaceProgress, standingsFollowOtherScreensAndDropScoresWithoutAPoint) {
    enrol("ani", "Ani");
    enrol("budi", "Budi");
    enrol("eka", "Eka", 4, 0, "S02");  // another circuit: never listed
    race::RaceLogic& ani = open("ani", "Ani");
    race::RaceLogic& budi = open("budi", "Budi");
    ani.tickStandings();
    EXPECT_EQ(ani.state().standings.size(), 2u);
    answer(budi, true);
    answer(budi, true);
    ani.tickStandings();
    EXPECT_EQ(race::standingsText(ani.state().standings.front()), "Urutan-1:Budi:4");
    // A score with no point on the circuit leaves the participant out of the standings,
    // unless it lies past the finish.
    store::execute(db(), "UPDATE t_race SET skor = -2 WHERE id_peserta = 'budi'");
    ani.tickStandings();
    EXPECT_EQ(race::standingsTexts(ani.state().standings), QStringList({"Urutan-1:Ani:0"}));
    store::execute(db(), "UPDATE t_race SET skor = 999 WHERE id_peserta = 'budi'");
    ani.tickStandings();
    EXPECT_EQ(race::standingsTexts(ani.state().standings),
              QStringList({"Urutan-1:Budi:999", "Urutan-2:Ani:0"}));
}

TEST_F(RaceProgress, finishersStayListedOnTheLastPointRankedByTheirFinishOnTheServersClock) {
    store::execute(db(), "INSERT INTO t__sirkuit (kd_sirkuit, totaltitik) VALUES ('T4', 4)");
    store::execute(db(),
                   "INSERT INTO t_det_sirkuit (kd_sirkuit, skor, pos_X, pos_Y) VALUES "
                   "('T4', 0, 100, 100), ('T4', 1, 2900, 100), ('T4', 2, 2900, 1900), "
                   "('T4', 3, 100, 1900)");
    enrol("cici", "Cici", 3, 500, "T4");
    enrol("ani", "Ani", 0, 0, "T4");
    enrol("budi", "Budi", 0, 0, "T4");
    enrol("dodi", "Dodi", 0, 0, "T4");
    race::RaceLogic& ani = open("ani", "Ani", Role::Client, nullptr, "T4");
    race::RaceLogic& budi = open("budi", "Budi", Role::Client, nullptr, "T4");
    race::RaceLogic& dodi = open("dodi", "Dodi", Role::Client, nullptr, "T4");
    // Budi reaches the finish first, then Ani, a second later on the server's clock.
    store::execute(db(), "SET @@timestamp = UNIX_TIMESTAMP('2026-01-05 09:03:00')");
    for (race::RaceLogic* r : {&budi, &ani}) {
        store::execute(db(), "SET @@timestamp = @@timestamp + 1");
        for (int i = 0; i < 2; ++i) {
            answer(*r, true);
        }
        r->tickStandings();
        ASSERT_EQ(r->state().phase, race::RacePhase::Finished);
    }
    store::execute(db(), "SET @@timestamp = DEFAULT");
    EXPECT_FALSE(
        store::scalar(db(), "SELECT finish_at FROM t_race WHERE id_peserta = 'budi'").isNull());
    EXPECT_TRUE(store::scalar(db(),
                              "SELECT finish_at < (SELECT finish_at FROM t_race WHERE "
                              "id_peserta = 'ani') FROM t_race WHERE id_peserta = 'budi'")
                    .toBool());
    clock.advanceMs(800);
    dodi.tickStandings();
    EXPECT_EQ(
        race::standingsTexts(dodi.state().standings),
        QStringList({"Urutan-1:Budi:4", "Urutan-2:Ani:4", "Urutan-3:Cici:3", "Urutan-4:Dodi:0"}));
    ASSERT_EQ(dodi.state().cars.size(), 4u);
    for (int i : {0, 1}) {
        EXPECT_EQ(dodi.state().cars[i].at.x, 100);
        EXPECT_EQ(dodi.state().cars[i].at.y, 1900);
    }
    dodi.tickRemainingTime();
    EXPECT_EQ(dodi.state().positionText, "4 dari 4 peserta");
}

TEST_F(RaceProgress, reachingTheCircuitsPointCountFinishesTheRace) {
    store::execute(db(), "INSERT INTO t__sirkuit (kd_sirkuit, totaltitik) VALUES ('T4', 4)");
    store::execute(db(),
                   "INSERT INTO t_det_sirkuit (kd_sirkuit, skor, pos_X, pos_Y) VALUES "
                   "('T4', 0, 100, 100), ('T4', 1, 2900, 100), ('T4', 2, 2900, 1900), "
                   "('T4', 3, 100, 1900)");
    for (const QString role : {"client", "tunggal"}) {
        SCOPED_TRACE(role.toStdString());
        const QString id = "p-" + role;
        enrol(id, "Pupil " + role, 0, 0, "T4");
        race::RaceLogic& r = open(id, "Pupil " + role, roleFromText(role), nullptr, "T4");
        EXPECT_EQ(r.finishScore(), 4);
        std::optional<race::FinishAction> action;
        QObject::connect(&r, &race::RaceLogic::raceFinished,
                         [&](race::FinishAction a) { action = a; });
        answer(r, true);
        cycle(r);
        EXPECT_EQ(r.state().phase, race::RacePhase::Running);
        answer(r, true);
        r.tickStandings();
        EXPECT_EQ(r.state().phase, race::RacePhase::Finished);
        EXPECT_EQ(messages.last().text, "Anda Telah Menyelesaikan Lomba");
        EXPECT_EQ(messages.last().title, "Informasi");
        EXPECT_EQ(r.state().timers, race::RaceTimers{});
        EXPECT_FALSE(r.state().answerEnabled);
        EXPECT_EQ(record(id).status, "S");
        EXPECT_EQ(record(id).keterangan, "Finish");
        ASSERT_TRUE(action);
        EXPECT_EQ(*action, role == "client" ? race::FinishAction::EndProgram
                                            : race::FinishAction::CloseScreen);
        r.close();
        EXPECT_EQ(record(id).status, "S");
    }
}

TEST_F(RaceProgress, aPackageChangeReachesTheRunningRace) {
    enrol("ani", "Ani");
    race::RaceLogic& r = open("ani", "Ani");
    answer(r, true);
    cycle(r);
    EXPECT_EQ(r.state().correctText, "1");

    // The package is switched: first the package row, then (as the selection does) every
    // race record. Answers count under the record's package only.
    store::execute(db(), "UPDATE t_paket SET kd_paket = 'K-B-S' WHERE indeks_paket = '1'");
    cycle(r);
    cycle(r);
    EXPECT_EQ(r.state().packageCode, "K-B-S");
    EXPECT_EQ(r.state().correctText, "0");
    store::execute(db(), "UPDATE t_race SET kd_paket = 'K-B-S'");
    answer(r, true);  // the question on display was made before the change
    EXPECT_EQ(r.state().operatorText, "-");
    answer(r, true);
    cycle(r);
    EXPECT_EQ(r.state().correctText, "3");
    EXPECT_EQ(record("ani").skor, 6);
}

TEST_F(RaceProgress, automaticAnsweringRecordsTheExpectedAnswerEveryTick) {
    setSession("mode_jawab = 'O'");
    enrol("ani", "Ani");
    race::RaceLogic& r = open("ani", "Ani");
    EXPECT_FALSE(r.state().answerEnabled);
    EXPECT_TRUE(r.state().timers.automaticAnswer);
    for (int i = 0; i < 3; ++i) {
        r.tickQuestion();
        const long want = expected(r);
        r.tickAutomaticAnswer();
        EXPECT_EQ(r.state().answerText, QString::number(want));
        EXPECT_TRUE(r.state().timers.question);
    }
    cycle(r);
    EXPECT_EQ(record("ani").skor, 6);
    EXPECT_EQ(store::scalar(db(), "SELECT COUNT(*) FROM t_det_race WHERE ket = 'Benar'").toInt(),
              3);
}

TEST_F(RaceProgress, aLowerCaseAnswerModeLeavesTypedAnswering) {
    setSession("mode_jawab = 'o'");
    enrol("ani", "Ani");
    race::RaceLogic& r = open("ani", "Ani");
    EXPECT_TRUE(r.state().answerEnabled);
    EXPECT_FALSE(r.state().timers.automaticAnswer);
}

TEST_F(RaceProgress, ticksOfTheSameRoundShareTheirReadsAndUnchangedValuesAreNotWritten) {
    enrol("ani", "Ani");
    race::RaceLogic& r = open("ani", "Ani");
    cycle(r);
    cycle(r);
    const uint64_t before = store::statementCount();
    cycle(r);
    // One statement a standings round, the eighth reading the session rows, own record and
    // package too: nothing changed, nothing written, and the answer sums of the round before
    // still hold (no answer was stored since).
    EXPECT_EQ(store::statementCount() - before, 8u);
}

}  // namespace
}  // namespace zun::testing
