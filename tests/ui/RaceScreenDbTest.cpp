/*
 * Drives the race screen widget over a real race logic and database. Each test enrols
 * participants, opens the screen for one of them, fires timer ticks by hand and moves the manual
 * clock, then checks both the widget and the rows the logic wrote. Because ticks are called
 * directly, each test decides exactly which timer runs and when.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include "support/RaceFixture.h"
#include "ui/CircuitView.h"
#include "ui/RaceScreenWidget.h"

using namespace zun;
using namespace zun::ui;

namespace {

// The race screen widget over the real race logic, on the race fixture's session.
class RaceScreenDb : public zun::testing::RaceDb {
  protected:
    // Joins the race, then makes a fresh journal, logic and widget, and sizes the screen to 800 by
    // 600. The widget holds the logic it is given, so the logic is created first.
    void openScreen(const QString& id, const QString& nama) {
        zun::testing::joinRace(app, id, nama);
        journal = std::make_unique<store::AnswerJournal>(journalDir.filePath("jawaban.journal"));
        logic = std::make_unique<race::RaceLogic>(
            race::RaceDeps{gatewayOver(*conn, clock), app, messages, clock, random, '.', *journal});
        screen = std::make_unique<RaceScreenWidget>(*logic);
        screen->load(QSize(800, 600));
    }

    bool running(race::RaceTimer t) const { return screen->timer(t)->isActive(); }

    // The screen is reset before the logic it refers to, and both go before the base fixture's own
    // teardown.
    void TearDown() override {
        screen.reset();
        logic.reset();
        RaceDb::TearDown();
    }

    AppState app;
    // Holds the answer journal file for the length of one test.
    QTemporaryDir journalDir;
    std::unique_ptr<store::AnswerJournal> journal;
    std::unique_ptr<race::RaceLogic> logic;
    std::unique_ptr<RaceScreenWidget> screen;
};

}  // namespace

TEST_F(RaceScreenDb, typingTheAnswerAndPressingEnterWritesTheAnswerRecord) {
    enrol("u1", "Ani");
    openScreen("u1", "Ani");
    screen->tick(race::RaceTimer::question);  // the first question
    ASSERT_FALSE(screen->element("Label1")->text().isEmpty());
    EXPECT_FALSE(running(race::RaceTimer::question));  // one question per enabling
    ASSERT_TRUE(screen->answerBox()->isEnabled());
    // expected gives the right answer to the current question, so the written row scores nilai 2.
    QTest::keyClicks(screen->answerBox(), QString::number(zun::testing::expected(*logic)));
    QTest::keyClick(screen->answerBox(), Qt::Key_Return);
    EXPECT_EQ(answerRows(), 1);
    EXPECT_EQ(store::scalar(db(), "SELECT nilai FROM t_det_race").toInt(), 2);
    EXPECT_TRUE(screen->answerBox()->text().isEmpty());
    EXPECT_TRUE(running(race::RaceTimer::question));  // the next question is on its way

    // The next speed and counts tick counts it into the race record and onto the screen.
    clock.advanceMs(800);
    screen->tick(race::RaceTimer::counts);
    EXPECT_EQ(record("u1").skor, 2);
    EXPECT_EQ(screen->element("lbbenar")->text(), "1");
}

TEST_F(RaceScreenDb, theDownArrowSkipsTheQuestion) {
    enrol("u1", "Ani");
    openScreen("u1", "Ani");
    screen->tick(race::RaceTimer::question);
    // The down arrow writes an answer row flagged bypass 1 in place of a typed answer.
    QTest::keyClick(screen->answerBox(), Qt::Key_Down);
    EXPECT_EQ(answerRows(), 1);
    EXPECT_EQ(store::scalar(db(), "SELECT bypass FROM t_det_race").toInt(), 1);
    clock.advanceMs(800);
    screen->tick(race::RaceTimer::counts);
    EXPECT_EQ(screen->element("lbskip")->text(), "1");
}

TEST_F(RaceScreenDb, theTimersFollowTheRaceFromRunningToPausedToStopped) {
    enrol("u1", "Ani");
    openScreen("u1", "Ani");
    for (race::RaceTimer t :
         {race::RaceTimer::counts, race::RaceTimer::remainingTime, race::RaceTimer::control,
          race::RaceTimer::standings, race::RaceTimer::package}) {
        EXPECT_TRUE(running(t)) << static_cast<int>(t);
    }
    EXPECT_FALSE(running(race::RaceTimer::automaticAnswer));

    // setSession changes the session's kendali. The next control tick reads it: 'P' pauses, 'R'
    // resumes and 'S' stops the race.
    setSession("kendali = 'P'");
    screen->tick(race::RaceTimer::control);
    // The pause message does not block the screen: the race control timer runs on.
    auto* pause = screen->findChild<QMessageBox*>("pauseMessage");
    ASSERT_NE(pause, nullptr);
    EXPECT_EQ(pause->text(), "Race di pause oleh Admin");
    EXPECT_EQ(pause->windowTitle(), "Informasi");
    EXPECT_TRUE(pause->isVisible());
    // It reads as large as the question on the screen, not in a small default box.
    const auto* text = pause->findChild<QLabel*>("qt_msgbox_label");
    ASSERT_NE(text, nullptr);
    EXPECT_GE(QFontInfo(text->font()).pixelSize(),
              QFontInfo(screen->element("Label1")->font()).pixelSize());
    EXPECT_TRUE(text->font().bold());
    // The box is at least 55% as wide as the screen: 440 px on the 800 px screen.
    EXPECT_GE(pause->sizeHint().width(), screen->width() * 0.55);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_FALSE(screen->answerBox()->isEnabled());
    EXPECT_FALSE(running(race::RaceTimer::counts));
    EXPECT_FALSE(running(race::RaceTimer::remainingTime));
    EXPECT_FALSE(running(race::RaceTimer::standings));
    EXPECT_TRUE(running(race::RaceTimer::control));

    // The resume closes the message by itself.
    QPointer<QMessageBox> watched = pause;
    clock.advanceMs(800);
    setSession("kendali = 'R'");
    screen->tick(race::RaceTimer::control);
    // A message box deleted with deleteLater goes only when deferred deletes are delivered, so
    // they are flushed here. The check then accepts either a deleted box (null QPointer) or a
    // hidden one.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(watched.isNull() || !watched->isVisible());
    EXPECT_TRUE(screen->answerBox()->isEnabled());
    EXPECT_TRUE(running(race::RaceTimer::counts));

    setSession("kendali = 'P'");
    // Eight rounds of 100 ms move the clock 800 ms before the control tick reads the pause.
    for (int i = 0; i < 8; ++i) {  // the standings rounds bring the code
        clock.advanceMs(100);
        screen->tick(race::RaceTimer::standings);
    }
    screen->tick(race::RaceTimer::control);
    ASSERT_NE(screen->findChild<QMessageBox*>("pauseMessage"), nullptr);

    setSession("kendali = 'S'");
    screen->tick(race::RaceTimer::control);
    EXPECT_FALSE(running(race::RaceTimer::control));
    EXPECT_FALSE(screen->answerBox()->isEnabled());
    // After 'S' the control timer stops, answers stay disabled and Label1 shows "0".
    EXPECT_EQ(screen->element("Label1")->text(), "0");
}

TEST_F(RaceScreenDb, theStandingsAndCarsOfEveryParticipantReachTheScreen) {
    enrol("u1", "Ani", 4, 500);
    enrol("u2", "Budi", 2, 500);
    openScreen("u2", "Budi");
    screen->tick(race::RaceTimer::standings);
    ASSERT_EQ(screen->standings()->count(), 2);
    // Ani leads, and her line reads place, name and the 4 given to enrol. Budi, whose screen this
    // is, is the bold second line and the second car, marked own.
    EXPECT_EQ(screen->standings()->item(0)->text(), "Urutan-1:Ani:4");
    EXPECT_TRUE(screen->standings()->item(1)->font().bold());
    ASSERT_EQ(screen->circuit()->cars().size(), 2u);
    EXPECT_TRUE(screen->circuit()->cars()[1].own);
    EXPECT_GT(screen->circuit()->track().size(), 2u);
}
