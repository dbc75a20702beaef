// The wrong-answer limit, time up, race control codes, closing and messages raised by ticks.
#include "store/AdminStore.h"
#include "store/SessionStore.h"
#include "support/RaceFixture.h"

namespace zun::testing {
namespace {

using RaceControl = RaceDb;

// %1 is filled with the session's wrong-answer limit, for example kOut.arg(3) for max_salah = 3.
const QString kOut = "Jumlah Jawaban yg salah melebihi batas kesalahan Maksimum (%1)";

// With a limit of 3, the first wrong answer raises nothing. After the second, a warning with a
// null title appears once, even though two cycles run. The third wrong answer puts the participant
// out, stops every timer except the standings, and ends the record with status "S".
TEST_F(RaceControl, theLastChanceWarningComesOnceAndTheLimitPutsTheParticipantOut) {
    setSession("max_salah = 3");
    enrol("ani", "Ani");
    race::RaceLogic& r = open("ani", "Ani");
    answer(r, false);
    cycle(r);
    EXPECT_TRUE(messages.shown.empty());
    answer(r, false);
    cycle(r);
    // This second cycle checks that the warning is not raised a second time.
    cycle(r);
    ASSERT_EQ(messages.texts(),
              QStringList({"Salah Anda Sudah2 bila salah lagi maka Anda Keluar dari lomba"}));
    EXPECT_TRUE(messages.last().title.isNull());

    answer(r, false);
    cycle(r);
    EXPECT_EQ(messages.last().text, kOut.arg(3));
    EXPECT_EQ(messages.last().title, "Informasi");
    EXPECT_EQ(messages.last().icon, MessageIcon::Critical);
    EXPECT_EQ(r.state().phase, race::RacePhase::Out);
    EXPECT_FALSE(r.state().timers.counts);
    EXPECT_FALSE(r.state().timers.remainingTime);
    EXPECT_FALSE(r.state().timers.control);
    EXPECT_TRUE(r.state().timers.standings);  // the standings stay live
    EXPECT_FALSE(r.state().answerEnabled);
    EXPECT_EQ(record("ani").keterangan, "Out");
    EXPECT_EQ(record("ani").status, "S");
    // Later standings ticks keep the reason the race ended with.
    r.tickStandings();
    EXPECT_EQ(record("ani").keterangan, "Out");
}

// Limits below 2 are checked at the first remaining-time tick. Limit 1 shows the last-chance
// warning with the count 0 and keeps the race running, while limit 0 puts the participant out at
// once. Each case enrols its own participant (p1, p0) so the records stay apart.
TEST_F(RaceControl, smallWrongLimitsActAtTheFirstTick) {
    struct Case {
        int limit;
        QString message;
        race::RacePhase phase;
    };
    const Case cases[] = {
        {1, "Salah Anda Sudah0 bila salah lagi maka Anda Keluar dari lomba",
         race::RacePhase::Running},
        {0, kOut.arg(0), race::RacePhase::Out},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.limit);
        messages.clear();
        setSession("max_salah = ?", {c.limit});
        const QString id = QString("p%1").arg(c.limit);
        enrol(id, "P" + id);
        race::RaceLogic& r = open(id, "P" + id);
        clock.advanceMs(800);
        r.tickRemainingTime();
        ASSERT_EQ(messages.texts().size(), 1);
        EXPECT_EQ(messages.last().text, c.message);
        EXPECT_EQ(r.state().phase, c.phase);
    }
}

// With sisawkt = 0, one cycle ends the race as time up. The standings and remaining-time timers
// stop, but the counts timer stays on. The exit reason "wkthabis" is set, and the record is closed
// right away.
TEST_F(RaceControl, theRaceEndsWhenTheTimeIsUp) {
    setSession("sisawkt = 0");
    enrol("ani", "Ani");
    race::RaceLogic& r = open("ani", "Ani");
    cycle(r);
    ASSERT_EQ(messages.texts(), QStringList({"Waktu ujian telah habis xxx"}));
    EXPECT_EQ(messages.last().title, "Informasi");
    EXPECT_EQ(messages.last().icon, MessageIcon::None);
    EXPECT_EQ(r.state().phase, race::RacePhase::TimeUp);
    EXPECT_FALSE(r.state().timers.standings);
    EXPECT_FALSE(r.state().timers.remainingTime);
    EXPECT_TRUE(r.state().timers.counts);
    EXPECT_FALSE(r.state().answerEnabled);
    EXPECT_EQ(r.exitReason(), "wkthabis");
    EXPECT_EQ(record("ani").keterangan, "Game Over");
    // Ended at once, so a crash before the screen closes leaves no record open to a new login.
    EXPECT_EQ(record("ani").status, "S");
    // "X" after the time is up keeps "S".
    std::optional<race::BackTarget> back;
    // The lambda stores the target emitted by navigateBack, so the test can check where pressing X
    // leads.
    QObject::connect(&r, &race::RaceLogic::navigateBack, [&](race::BackTarget t) { back = t; });
    r.pressX();
    EXPECT_EQ(record("ani").status, "S");
    EXPECT_EQ(back, race::BackTarget::Entry);
}

// When a single player presses X mid-race, the record is left at "M" instead of being ended. The
// closed signal fires and the screen goes back to the administration screen.
TEST_F(RaceControl, xDuringARunningRaceLetsTheParticipantComeBack) {
    enrol("ani", "Ani");
    race::RaceLogic& r = open("ani", "Ani", Role::Single);
    std::optional<race::BackTarget> back;
    QObject::connect(&r, &race::RaceLogic::navigateBack, [&](race::BackTarget t) { back = t; });
    bool closed = false;
    QObject::connect(&r, &race::RaceLogic::closed, [&] { closed = true; });
    cycle(r);
    r.pressX();
    EXPECT_EQ(record("ani").status, "M");
    EXPECT_TRUE(closed);
    EXPECT_EQ(back, race::BackTarget::Administration);
    // Comparing with a value-initialised RaceTimers checks every timer flag in one step.
    EXPECT_EQ(r.state().timers, race::RaceTimers{});
    EXPECT_EQ(r.state().phase, race::RacePhase::Closed);
}

// Every way a race ends for the participant, left by "X" or by closing the window (SIGTERM
// and a logout close it the same way): the record keeps "S" and its ending, also when the
// teacher stopped the race and this screen has not been told yet.
TEST_F(RaceControl, aRaceThatEndedStaysEndedWhicheverWayTheScreenIsLeft) {
    // There are four endings, each left once by X and once by close(), giving eight cases with
    // participants p0 to p7. In every case the record's status and keterangan are checked before
    // and after the screen is left.
    enum class Ending { Out, TimeUp, StoppedAndTold, StoppedUntold };
    struct Case {
        Ending ending;
        const char* keterangan;
    };
    const Case cases[] = {{Ending::Out, "Out"},
                          {Ending::TimeUp, "Game Over"},
                          {Ending::StoppedAndTold, "Dihentikan"},
                          {Ending::StoppedUntold, "Dihentikan"}};
    int n = 0;
    for (const Case& c : cases) {
        for (const bool byX : {true, false}) {
            const QString id = QString("p%1").arg(n++);
            SCOPED_TRACE((id + " " + c.keterangan + (byX ? " X" : " close")).toStdString());
            messages.clear();
            // Each case resets the session, because earlier cases set max_salah or sisawkt to
            // values that end a race at once.
            setSession("id_race_det = 'G-0001', kendali = '', max_salah = 5, sisawkt = 590");
            store::execute(db(), "UPDATE t_race SET Status = 'S', keterangan = 'Dihentikan'");
            enrol(id, "P" + id);
            race::RaceLogic& r = open(id, "P" + id);
            // A right answer and a cycle first put the record in its racing state, so the ending
            // has something to change.
            answer(r, true);
            cycle(r);
            switch (c.ending) {
                case Ending::Out:
                    setSession("max_salah = 0");
                    cycle(r);
                    break;
                case Ending::TimeUp:
                    setSession("sisawkt = 0");
                    cycle(r);
                    break;
                case Ending::StoppedAndTold:
                    store::stopSession(db(), "G-0001");
                    cycle(r);
                    ASSERT_EQ(r.state().phase, race::RacePhase::Stopped);
                    break;
                case Ending::StoppedUntold:
                    // The screen read the ended record with the standings, but its control
                    // timer has not run since.
                    store::stopSession(db(), "G-0001");
                    for (int i = 0; i < 10; ++i) {
                        clock.advanceMs(100);
                        r.tickStandings();
                    }
                    // At this point the record already says "Dihentikan" but the screen still
                    // thinks it is running. Leaving now must not reopen the record.
                    ASSERT_EQ(r.state().phase, race::RacePhase::Running);
                    break;
            }
            EXPECT_EQ(record(id).status, "S");
            EXPECT_EQ(record(id).keterangan, c.keterangan);
            if (byX) {
                r.pressX();
            } else {
                r.close();
            }
            EXPECT_EQ(r.state().phase, race::RacePhase::Closed);
            EXPECT_EQ(record(id).status, "S");
            EXPECT_EQ(record(id).keterangan, c.keterangan);
        }
    }
}

// A screen racing when the teacher stops: neither its standings ticks before it learns of the
// stop nor anything after write "Race" over the stop's ending.
TEST_F(RaceControl, aStopIsNeverOverwrittenByTheRacingScreen) {
    enrol("ani", "Ani");
    enrol("budi", "Budi");
    race::RaceLogic& ani = open("ani", "Ani");
    race::RaceLogic& budi = open("budi", "Budi");
    for (race::RaceLogic* r : {&ani, &budi}) {
        answer(*r, true);
        cycle(*r);
    }
    ASSERT_EQ(record("ani").keterangan, "Race");
    // The stop is written inside a transaction. The standings ticks that follow must not overwrite
    // it.
    store::inTransaction(db(), [&] { store::stopSession(db(), "G-0001"); });
    // Standings rounds (every 100 ms) come before the control timer sees the code.
    for (int i = 0; i < 12; ++i) {
        clock.advanceMs(100);
        ani.tickStandings();
        budi.tickStandings();
        // Budi's control timer sees the stop halfway through the standings rounds, while Ani's
        // only sees it in the cycles below. Both orders must end in the same state.
        if (i == 6) {
            budi.tickControl();
        }
    }
    // Two cycles let each screen act on the stop. By then both are Stopped.
    for (race::RaceLogic* r : {&ani, &budi}) {
        cycle(*r);
        cycle(*r);
        EXPECT_EQ(r->state().phase, race::RacePhase::Stopped);
    }
    for (const QString id : {"ani", "budi"}) {
        EXPECT_EQ(record(id).status, "S") << id.toStdString();
        EXPECT_EQ(record(id).keterangan, "Dihentikan") << id.toStdString();
    }
}

// The teacher's view of a group race watches it: the standings and the clock, no question,
// no answer box, no record written and the answer journal left alone.
TEST_F(RaceControl, theTeachersViewWatchesAndTakesNoAnswers) {
    enrol("ani", "Ani");
    race::RaceLogic& pupil = open("ani", "Ani");
    answer(pupil, true);
    cycle(pupil);
    // An answer the teacher's machine was once left with stays where it is.
    store::AnswerJournal& teacherJournal =
        journals.emplace_back(journalDir.filePath("teacher.journal"));
    // A waiting answer placed in the teacher's journal beforehand. The view must neither send nor
    // drop it, so the journal still holds exactly one entry at the end.
    store::AnswerRecord left{"G-0001", "guru", "1+1", "2", "2", 2, false, "Benar", "uid-left", 3};
    ASSERT_TRUE(teacherJournal.append(left));
    apps.emplace_back();
    AppState& app = apps.back();
    // The teacher joins with Role::Server, which makes this screen a watcher of the pupil's race.
    joinRace(app, "guru", "Guru", Role::Server);
    logics.push_back(std::make_unique<race::RaceLogic>(race::RaceDeps{
        gatewayOver(*conn, clock), app, messages, clock, random, '.', teacherJournal}));
    race::RaceLogic& view = *logics.back();
    view.load();
    // The row count is taken after load(), so any row the watching view writes afterwards would
    // show up as a difference.
    const int rowsBefore = answerRows();
    // Every way of answering is tried three times: typed Enter, the Down key, the automatic tick
    // and a full cycle. None of them may show a question or store a row.
    for (int i = 0; i < 3; ++i) {
        view.tickQuestion();
        view.setAnswerText("2");
        view.answerKeyDown(race::kKeyEnter);
        view.answerKeyDown(race::kKeyDown);
        view.tickAutomaticAnswer();
        cycle(view);
    }
    EXPECT_TRUE(view.watching());
    EXPECT_TRUE(view.state().watching);
    EXPECT_FALSE(view.state().answerEnabled);
    EXPECT_FALSE(view.state().timers.question);
    EXPECT_FALSE(view.state().timers.automaticAnswer);
    EXPECT_TRUE(view.state().firstOperand.isEmpty());
    EXPECT_EQ(answerRows(), rowsBefore);
    EXPECT_TRUE(messages.shown.empty()) << messages.texts().join("|").toStdString();
    EXPECT_EQ(teacherJournal.waiting().size(), 1u);
    // It shows the race: the pupil's car and line, the remaining and elapsed time.
    ASSERT_EQ(view.state().standings.size(), 1u);
    EXPECT_EQ(view.state().standings.front().nama, "Ani");
    EXPECT_FALSE(view.state().remainingText.isEmpty());
    EXPECT_FALSE(view.state().elapsedText.isEmpty());
    // The teacher's X closes only the view. The pupil's record stays "Race".
    view.pressX();
    EXPECT_EQ(view.state().phase, race::RacePhase::Closed);
    EXPECT_EQ(record("ani").status, "Race");
    EXPECT_EQ(teacherJournal.waiting().size(), 1u);
}

// Both codes S and W stop the race with a single message across two cycles. The operands are reset
// to "0" and the answer box is disabled. Of the timers, only the package timer and possibly the
// question timer stay on.
TEST_F(RaceControl, stopCodesEndTheRaceForEveryScreenOnce) {
    for (const QString code : {"S", "W"}) {
        SCOPED_TRACE(code.toStdString());
        messages.clear();
        setSession("kendali = ''");
        const QString id = "p" + code;
        enrol(id, "P" + code);
        race::RaceLogic& r = open(id, "P" + code);
        r.tickQuestion();
        setSession("kendali = ?", {code});
        cycle(r);
        cycle(r);
        EXPECT_EQ(messages.texts(), QStringList({"Race Dihentikan oleh Admin"}));
        EXPECT_EQ(messages.last().title, "Informasi");
        EXPECT_EQ(r.state().phase, race::RacePhase::Stopped);
        EXPECT_EQ(r.state().firstOperand, "0");
        EXPECT_EQ(r.state().secondOperand, "0");
        EXPECT_FALSE(r.state().answerEnabled);
        race::RaceTimers left;
        left.package = true;
        // The question timer's flag is copied from the state, so the check accepts either value
        // for it while requiring every other flag to match.
        left.question = r.state().timers.question;
        EXPECT_EQ(r.state().timers, left);
    }
}

// A pause keeps the current question and the typed text. Its message is stored in the state
// instead of a box, and only the control timer keeps running. Enter and Down are ignored while
// paused. Code R restores the timers and answering, and a later pause shows its message again.
TEST_F(RaceControl, aPauseRefusesAnswersShowsItsMessageWithoutBlockingAndRResumes) {
    enrol("ani", "Ani");
    race::RaceLogic& r = open("ani", "Ani");
    r.tickQuestion();
    const QString question = r.state().firstOperand;
    r.setAnswerText("12");
    setSession("kendali = 'P'");
    for (int i = 0; i < 3; ++i)
        cycle(r);
    // The message stays on the screen without a modal box, so the timers see the resume.
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_EQ(r.state().pauseMessage, "Race di pause oleh Admin");
    EXPECT_EQ(r.state().phase, race::RacePhase::Paused);
    EXPECT_FALSE(r.state().timers.counts);
    EXPECT_FALSE(r.state().timers.remainingTime);
    EXPECT_FALSE(r.state().timers.standings);
    // The control timer keeps running through the pause so that it can see code 'R'.
    EXPECT_TRUE(r.state().timers.control);
    EXPECT_EQ(r.state().answerText, "12");
    EXPECT_EQ(r.state().firstOperand, question);
    // No answer and no skip is taken while paused.
    EXPECT_FALSE(r.state().answerEnabled);
    r.answerKeyDown(race::kKeyEnter);
    r.answerKeyDown(race::kKeyDown);
    EXPECT_EQ(answerRows(), 0);

    setSession("kendali = 'R'");
    cycle(r);
    EXPECT_EQ(r.state().phase, race::RacePhase::Running);
    EXPECT_TRUE(r.state().pauseMessage.isEmpty());
    EXPECT_TRUE(r.state().answerEnabled);
    EXPECT_TRUE(r.state().timers.counts);
    EXPECT_TRUE(r.state().timers.remainingTime);
    EXPECT_TRUE(r.state().timers.standings);
    // expected(r) gives the right answer to the current question, so this submission is stored as
    // the first row.
    r.setAnswerText(QString::number(expected(r)));
    r.answerKeyDown(race::kKeyEnter);
    EXPECT_EQ(answerRows(), 1);
    // A new pause shows its message again.
    setSession("kendali = 'P'");
    cycle(r);
    EXPECT_EQ(r.state().pauseMessage, "Race di pause oleh Admin");
}

// During a pause, neither the automatic-answer tick nor the question tick stores an answer. After
// 'R' and one cycle, a single automatic tick stores exactly one row.
TEST_F(RaceControl, automaticAnsweringHoldsDuringAPause) {
    setSession("mode_jawab = 'O'");
    enrol("ani", "Ani");
    race::RaceLogic& r = open("ani", "Ani");
    r.tickQuestion();
    setSession("kendali = 'P'");
    cycle(r);
    for (int i = 0; i < 3; ++i) {
        r.tickAutomaticAnswer();
        r.tickQuestion();
    }
    EXPECT_EQ(answerRows(), 0);
    setSession("kendali = 'R'");
    cycle(r);
    r.tickAutomaticAnswer();
    EXPECT_EQ(answerRows(), 1);
}

// controlAction decides from the code, the phase and whether the record has ended. Pause comes
// only from Running. Resume comes from Paused when the code is R or empty. Stop comes from S, W or
// an ended record. In Stopped, Finished or Out nothing more happens.
TEST_F(RaceControl, theControlRuleActsOnceForEachChangeOfTheRace) {
    using race::ControlAction;
    using race::RacePhase;
    struct Case {
        const char* kendali;
        RacePhase phase;
        bool recordEnded;
        ControlAction action;
    };
    const Case cases[] = {
        {"", RacePhase::Running, false, ControlAction::None},
        {"R", RacePhase::Running, false, ControlAction::None},
        {"P", RacePhase::Running, false, ControlAction::Pause},
        {"P", RacePhase::Paused, false, ControlAction::None},
        {"R", RacePhase::Paused, false, ControlAction::Resume},
        {"", RacePhase::Paused, false, ControlAction::Resume},
        {"S", RacePhase::Running, false, ControlAction::Stop},
        {"W", RacePhase::Paused, false, ControlAction::Stop},
        // The session row went on to a new session: the own record tells the stop.
        {"", RacePhase::Running, true, ControlAction::Stop},
        {"P", RacePhase::Paused, true, ControlAction::Stop},
        {"S", RacePhase::Stopped, false, ControlAction::None},
        {"S", RacePhase::Finished, false, ControlAction::None},
        {"P", RacePhase::Out, false, ControlAction::None},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.kendali) + " " + std::to_string(static_cast<int>(c.phase)));
        EXPECT_EQ(race::controlAction(c.kendali, c.phase, c.recordEnded), c.action);
    }
}

// The session row has moved on to G-0002 with an empty code, so only the ended record can tell the
// screen to stop. The control tick acts on it with the stop message, and X then keeps status "S".
TEST_F(RaceControl, aRecordEndedByTheAdministratorStopsTheScreenAndStaysEnded) {
    enrol("ani", "Ani");
    race::RaceLogic& r = open("ani", "Ani");
    cycle(r);
    // A new session took the session row; the old race's records were ended.
    setSession("id_race_det = 'G-0002', kendali = ''");
    store::execute(db(), "UPDATE t_race SET Status = 'S', keterangan = 'Dihentikan'");
    rounds(r);
    r.tickControl();
    EXPECT_EQ(messages.texts(), QStringList({"Race Dihentikan oleh Admin"}));
    EXPECT_EQ(r.state().phase, race::RacePhase::Stopped);
    r.pressX();
    EXPECT_EQ(record("ani").status, "S");
}

// setControlCode writes into t_penyisihan. The next cycle reads the code back and pauses the
// screen, the same way a code from the administrator would.
TEST_F(RaceControl, setControlCodeWritesTheCodeOfTheActiveSession) {
    enrol("ani", "Ani");
    race::RaceLogic& r = open("ani", "Ani");
    EXPECT_TRUE(r.setControlCode("P"));
    EXPECT_EQ(store::scalar(db(), "SELECT kendali FROM t_penyisihan").toString(), "P");
    cycle(r);
    EXPECT_EQ(r.state().phase, race::RacePhase::Paused);
}

// Three package ticks with the package missing raise "Tidak Ada Data" only once. After the package
// is found again, a new loss raises the message a second time, making two in total.
TEST_F(RaceControl, aMissingPackageIsReportedOncePerOccurrence) {
    enrol("ani", "Ani");
    race::RaceLogic& r = open("ani", "Ani");
    store::execute(db(), "UPDATE t_paket SET indeks_paket = '2'");
    for (int i = 0; i < 3; ++i) {
        rounds(r);
        r.tickPackage();
    }
    EXPECT_EQ(messages.texts(), QStringList({"Tidak Ada Data"}));
    EXPECT_TRUE(messages.last().title.isNull());
    store::execute(db(), "UPDATE t_paket SET indeks_paket = '1'");
    rounds(r);
    r.tickPackage();
    store::execute(db(), "UPDATE t_paket SET indeks_paket = '2'");
    rounds(r);
    r.tickPackage();
    EXPECT_EQ(messages.texts().size(), 2);
}

// A message service that, like a modal box with its own event loop, lets the timers fire
// while it is open.
class ReentrantMessages : public FakeMessages {
  public:
    // The message is recorded first. Then, like a box with its own event loop, the control,
    // remaining-time, package and standings ticks run while the message is open, and messageOpen()
    // is noted as it stands during the show.
    void show(const QString& text, const QString& title, MessageIcon icon) override {
        FakeMessages::show(text, title, icon);
        if (logic) {
            openDuringShow = logic->messageOpen();
            logic->tickControl();
            logic->tickRemainingTime();
            logic->tickPackage();
            logic->tickStandings();
        }
    }
    race::RaceLogic* logic = nullptr;
    bool openDuringShow = false;
};

// A stop code, a wrong-answer limit of 0 and a missing package are all set together. Only the stop
// message is shown. The ticks that run inside show() raise nothing further, and messageOpen() goes
// back to false afterwards.
TEST_F(RaceControl, aMessageFromATickNeverStacksAndTheOtherTimersHoldWhileItIsOpen) {
    enrol("ani", "Ani");
    ReentrantMessages modal;
    AppState app;
    app.role = Role::Client;
    app.activeSessionId = "G-0001";
    app.race.participantId = "ani";
    app.race.participantName = "Ani";
    app.race.chosenSessionId = "G-0001";
    app.race.raceRecordCode = "G-0001";
    app.race.packageCode = "T-B-S";
    app.race.circuitCode = "S01";
    store::AnswerJournal journal(journalDir.filePath("modal.journal"));
    // The logic is built directly instead of through open(), so it can be given the re-entrant
    // message service. modal.logic is set before load() so that every later message runs the
    // ticks.
    race::RaceLogic r({gatewayOver(*conn, clock), app, modal, clock, random, '.', journal});
    modal.logic = &r;
    r.load();
    setSession("kendali = 'S', max_salah = 0");
    store::execute(db(), "UPDATE t_paket SET indeks_paket = '2'");
    clock.advanceMs(800);
    r.tickControl();
    EXPECT_TRUE(modal.openDuringShow);
    EXPECT_EQ(modal.texts(), QStringList({"Race Dihentikan oleh Admin"}));
    EXPECT_FALSE(r.messageOpen());
}

}  // namespace
}  // namespace zun::testing
