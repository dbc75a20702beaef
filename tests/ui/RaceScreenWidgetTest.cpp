#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "config/Connection.h"
#include "questions/Random.h"
#include "race/RaceLogic.h"
#include "store/AnswerJournal.h"
#include "store/DbGateway.h"
#include "store/RaceStore.h"
#include "support/FakeMessages.h"
#include "ui/CircuitView.h"
#include "ui/RaceScreenWidget.h"

using namespace zun;
using namespace zun::ui;

namespace {

// The race screen over a race logic that is never loaded: each test stages the state the
// screen renders (RaceLogic::stage). Its connection is never opened, so nothing it does
// reaches a database.
struct StagedRace {
    StagedRace() {
        QObject::connect(&logic, &race::RaceLogic::closed, [this] { ++closed; });
        QObject::connect(&logic, &race::RaceLogic::navigateBack,
                         [this](race::BackTarget) { ++navigatedBack; });
    }
    // A race under way: every timer but the automatic answering runs, answers are taken.
    void stageRunning() {
        race::RaceScreenState s;
        s.timers = {true, true, true, false, true, true, true};
        s.answerEnabled = true;
        s.phase = race::RacePhase::Running;
        logic.stage(s);
    }
    void change(const std::function<void(race::RaceScreenState&)>& f) {
        race::RaceScreenState s = logic.state();
        f(s);
        logic.stage(s);
    }

    QTemporaryDir home;
    zun::testing::FakeMessages messages;
    config::Connection conn{messages, home.path()};
    ManualClock clock;
    std::unique_ptr<store::DbGateway> gateway = store::DbGateway::synchronous(conn, clock);
    AppState app;
    questions::SeededRandom random{1};
    store::AnswerJournal journal{store::AnswerJournal::fileIn(home.path())};
    race::RaceLogic logic{{*gateway, app, messages, clock, random, '.', journal}};
    int closed = 0;
    int navigatedBack = 0;
};

struct RaceScreenWidgetTest : ::testing::Test, StagedRace {
    RaceScreenWidget screen{logic};
    void SetUp() override {
        screen.fitDisplay(QSize(800, 600));
        stageRunning();
    }
};

}  // namespace

TEST_F(RaceScreenWidgetTest, theTimersHaveTheirIntervalsAndRunAsTheLogicSays) {
    const std::pair<race::RaceTimer, int> intervals[] = {
        {race::RaceTimer::question, 10},       {race::RaceTimer::counts, 800},
        {race::RaceTimer::remainingTime, 800}, {race::RaceTimer::automaticAnswer, 3000},
        {race::RaceTimer::control, 800},       {race::RaceTimer::standings, 100},
        {race::RaceTimer::package, 800}};
    for (const auto& [t, ms] : intervals) {
        EXPECT_EQ(screen.timer(t)->interval(), ms);
    }
    EXPECT_TRUE(screen.timer(race::RaceTimer::standings)->isActive());
    EXPECT_FALSE(screen.timer(race::RaceTimer::automaticAnswer)->isActive());

    // The logic stops the clock and the standings (a pause) and later starts them again.
    change([](race::RaceScreenState& s) {
        s.timers.counts = s.timers.remainingTime = s.timers.standings = false;
    });
    EXPECT_FALSE(screen.timer(race::RaceTimer::counts)->isActive());
    EXPECT_FALSE(screen.timer(race::RaceTimer::standings)->isActive());
    EXPECT_TRUE(screen.timer(race::RaceTimer::control)->isActive());
    change([](race::RaceScreenState& s) { s.timers.standings = true; });
    EXPECT_TRUE(screen.timer(race::RaceTimer::standings)->isActive());
}

TEST_F(RaceScreenWidgetTest, theAnswerBoxsTypingAndEnterReachTheLogic) {
    QTest::keyClicks(screen.answerBox(), "19");
    EXPECT_EQ(logic.state().answerText, "19");
    // Enter hands the box's text to the logic, which refuses one too long for the answer row.
    screen.answerBox()->setText(QString(store::kAnswerTextMax + 1, '7'));
    QTest::keyClick(screen.answerBox(), Qt::Key_Return);
    EXPECT_EQ(logic.state().answerText.size(), store::kAnswerTextMax + 1);
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_TRUE(messages.last().text.startsWith("Jawaban terlalu panjang"));
}

TEST_F(RaceScreenWidgetTest, noTickRunsWhileAMessageOfTheLogicIsOpen) {
    // The timers fire while the logic's message about a too-long answer is open.
    bool openSeen = false;
    messages.whileShown = [&] {
        openSeen = logic.messageOpen();
        screen.tick(race::RaceTimer::question);
        screen.tick(race::RaceTimer::counts);
    };
    screen.answerBox()->setText(QString(store::kAnswerTextMax + 1, '7'));
    QTest::keyClick(screen.answerBox(), Qt::Key_Return);
    messages.whileShown = {};
    EXPECT_TRUE(openSeen);
    EXPECT_EQ(messages.shown.size(), 1u);
    EXPECT_TRUE(logic.state().timers.question);  // the question tick did not run
    EXPECT_TRUE(screen.timer(race::RaceTimer::question)->isActive());
    // Once the message is closed the next tick runs: one question per enabling.
    screen.tick(race::RaceTimer::question);
    EXPECT_FALSE(logic.state().timers.question);
    EXPECT_FALSE(screen.timer(race::RaceTimer::question)->isActive());
}

TEST_F(RaceScreenWidgetTest, theParticipantsOwnCarAndStandingsLineStandOut) {
    change([](race::RaceScreenState& s) {
        s.standings = {{1, "ani", "Ani", 24, false}, {2, "citra", "Ci:tra", 20, true}};
        s.cars = {race::CarMark{{100, 100}, {255, 0, 0}, 10, "Ani", false},
                  race::CarMark{{200, 100}, {0, 0, 255}, 10, "Ci:tra", true}};
        s.positionText = "2 dari 2 peserta";
    });
    ASSERT_EQ(screen.standings()->count(), 2);
    EXPECT_EQ(screen.standings()->item(1)->text(), "Urutan-2:Ci:tra:20");
    EXPECT_FALSE(screen.standings()->item(0)->font().bold());
    EXPECT_TRUE(screen.standings()->item(1)->font().bold());
    ASSERT_EQ(screen.circuit()->cars().size(), 2u);
    EXPECT_FALSE(screen.circuit()->cars()[0].own);
    EXPECT_TRUE(screen.circuit()->cars()[1].own);
    EXPECT_EQ(screen.element("Label16")->text(), "2 dari 2 peserta");
}

TEST_F(RaceScreenWidgetTest, theXButtonClosesTheRaceOnceAndStopsEveryTimer) {
    screen.show();
    auto* x = screen.findChild<QPushButton*>("Command1");
    ASSERT_NE(x, nullptr);
    EXPECT_EQ(x->text(), "X");
    x->click();
    EXPECT_EQ(navigatedBack, 1);
    EXPECT_EQ(closed, 1);
    // The logic closed the race itself with "X"; closing the window later closes nothing
    // twice.
    screen.close();
    EXPECT_EQ(closed, 1);
    for (int i = 0; i < 7; ++i) {
        EXPECT_FALSE(screen.timer(static_cast<race::RaceTimer>(i))->isActive());
    }
}

TEST_F(RaceScreenWidgetTest, closingTheWindowClosesTheLogic) {
    screen.show();
    screen.close();
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(logic.state().phase, race::RacePhase::Closed);
}

TEST(RaceScreenWidgetScaling, aLargerDisplayScalesTheScreenAndALaterResizeScalesItsElements) {
    StagedRace race;
    RaceScreenWidget screen(race.logic);
    screen.fitDisplay(QSize(1024, 768));
    race.stageRunning();
    EXPECT_EQ(screen.size(), QSize(1024, 768));
    EXPECT_EQ(screen.circuit()->geometry(), QRect(13, 243, 653, 435));
    // The first size change (the window showing at its new size) scales nothing.
    screen.show();
    QApplication::processEvents();
    EXPECT_EQ(screen.circuit()->geometry(), QRect(13, 243, 653, 435));
    screen.resize(512, 768);
    QApplication::processEvents();
    EXPECT_EQ(screen.circuit()->geometry(), QRect(6, 243, 327, 435));
}
