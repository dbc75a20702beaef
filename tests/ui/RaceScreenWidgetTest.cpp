#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "ui/CircuitView.h"
#include "ui/RaceScreenWidget.h"

using namespace zun;
using namespace zun::ui;

namespace {

// A race logic that records what the screen asks of it and whose state the test sets.
class RecordingPort : public RaceScreenPort {
  public:
    const race::RaceScreenState& state() const override { return state_; }
    void load() override {
        events << "load";
        state_.timers = {true, true, true, false, true, true, true};
        state_.answerEnabled = true;
        state_.phase = race::RacePhase::Running;
        notifyChanged();
    }
    void tick(race::RaceTimer t) override {
        ticks.push_back(t);
        if (t == race::RaceTimer::question) {
            state_.timers.question = false;  // one question per enabling
            state_.firstOperand = "12";
            notifyChanged();
        }
    }
    void setAnswerText(const QString& text) override {
        state_.answerText = text;
        events << "text:" + text;
    }
    void answerKeyDown(int key) override {
        events << "key:" + QString::number(key);
        state_.answerText.clear();
        state_.timers.question = true;
        notifyChanged();
    }
    void pressX() override {
        events << "X";
        state_.phase = race::RacePhase::Closed;
    }
    void close() override { events << "close"; }
    bool messageOpen() const override { return messageIsOpen; }

    void change(const std::function<void(race::RaceScreenState&)>& f) {
        f(state_);
        notifyChanged();
    }

    QStringList events;
    std::vector<race::RaceTimer> ticks;
    bool messageIsOpen = false;

  private:
    race::RaceScreenState state_;
};

struct RaceScreenWidgetTest : ::testing::Test {
    RecordingPort port;
    RaceScreenWidget screen{port};
    void SetUp() override { screen.load(QSize(800, 600)); }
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
    port.change([](race::RaceScreenState& s) {
        s.timers.counts = s.timers.remainingTime = s.timers.standings = false;
    });
    EXPECT_FALSE(screen.timer(race::RaceTimer::counts)->isActive());
    EXPECT_FALSE(screen.timer(race::RaceTimer::standings)->isActive());
    EXPECT_TRUE(screen.timer(race::RaceTimer::control)->isActive());
    port.change([](race::RaceScreenState& s) { s.timers.standings = true; });
    EXPECT_TRUE(screen.timer(race::RaceTimer::standings)->isActive());
}

TEST_F(RaceScreenWidgetTest, theQuestionTimerTicksOnceAndTheAnswerKeysReachTheLogic) {
    ASSERT_TRUE(screen.timer(race::RaceTimer::question)->isActive());
    screen.tick(race::RaceTimer::question);
    EXPECT_FALSE(screen.timer(race::RaceTimer::question)->isActive());

    QTest::keyClicks(screen.answerBox(), "19");
    QTest::keyClick(screen.answerBox(), Qt::Key_Return);
    EXPECT_TRUE(port.events.contains("text:19"));
    EXPECT_EQ(port.events.last(), "key:13");
    EXPECT_TRUE(screen.answerBox()->text().isEmpty());  // the logic emptied the box
    EXPECT_TRUE(screen.timer(race::RaceTimer::question)->isActive());

    QTest::keyClick(screen.answerBox(), Qt::Key_Down);
    EXPECT_EQ(port.events.last(), "key:40");
}

TEST_F(RaceScreenWidgetTest, noTickRunsWhileAMessageOfTheLogicIsOpen) {
    port.messageIsOpen = true;
    port.ticks.clear();
    screen.tick(race::RaceTimer::standings);
    screen.tick(race::RaceTimer::counts);
    EXPECT_TRUE(port.ticks.empty());
    port.messageIsOpen = false;
    screen.tick(race::RaceTimer::standings);
    EXPECT_EQ(port.ticks.size(), 1u);
}

TEST_F(RaceScreenWidgetTest, theParticipantsOwnCarAndStandingsLineStandOut) {
    port.change([](race::RaceScreenState& s) {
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
    EXPECT_EQ(port.events.filter("X").size(), 1);
    // The logic closed the race itself with "X"; closing the window later closes nothing
    // twice.
    screen.close();
    EXPECT_FALSE(port.events.contains("close"));
    for (int i = 0; i < 7; ++i) {
        EXPECT_FALSE(screen.timer(static_cast<race::RaceTimer>(i))->isActive());
    }
}

TEST_F(RaceScreenWidgetTest, closingTheWindowClosesTheLogic) {
    screen.show();
    screen.close();
    EXPECT_EQ(port.events.filter("close").size(), 1);
}

TEST(RaceScreenWidgetScaling, aLargerDisplayScalesTheScreenAndALaterResizeScalesItsElements) {
    RecordingPort port;
    RaceScreenWidget screen(port);
    screen.load(QSize(1024, 768));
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
