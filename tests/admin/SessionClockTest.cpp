#include <QSqlQuery>

#include "PaketFixture.h"

namespace zun::testing {
namespace {

struct SessionColumns {
    int wkt;
    int sisawkt;
    QString wktMulai;
    QString currentTime;
};

class SessionClockTest : public PaketTest {
  protected:
    SessionColumns session() {
        QSqlQuery q = store::exec(db(),
                                  "SELECT wkt, sisawkt, wkt_mulai, currenttime "
                                  "FROM t_penyisihan WHERE aktif = '1'");
        EXPECT_TRUE(q.next());
        return {q.value(0).toInt(), q.value(1).toInt(), q.value(2).toString(),
                q.value(3).toString()};
    }
};

TEST_F(SessionClockTest, aGroupRaceWaitsTwentySecondsThenRunsItsTenMinutesAndStops) {
    app.roleCode = "server";
    logic->open();
    logic->autokoderacegroup();
    picked = {"a1", "a2", "a3"};
    messages.inputAnswers = {"20"};
    logic->mulaiMain();
    ASSERT_EQ(app.elapsedSeconds, -20);

    clock.advanceSeconds(1);
    logic->tickTimer2();
    SessionColumns s = session();
    EXPECT_EQ(s.wkt, -19);
    EXPECT_EQ(s.sisawkt, 619);
    EXPECT_EQ(s.wktMulai, "");
    EXPECT_EQ(logic->state().Frame2, "-19/00:00:19");
    EXPECT_EQ(logic->state().title, "00:00:19");

    for (int i = 0; i < 19; ++i) {
        clock.advanceSeconds(1);
        logic->tickTimer2();
    }
    s = session();
    EXPECT_EQ(s.wkt, 0);
    EXPECT_EQ(s.sisawkt, 600);
    EXPECT_EQ(s.wktMulai, "09:00:20");
    EXPECT_EQ(s.currentTime, "");

    for (int i = 0; i < 599; ++i) {
        clock.advanceSeconds(1);
        logic->tickTimer2();
    }
    EXPECT_TRUE(logic->state().Timer2);
    s = session();
    EXPECT_EQ(s.wkt, 599);
    EXPECT_EQ(s.sisawkt, 1);
    EXPECT_EQ(s.currentTime, "09:10:19");

    clock.advanceSeconds(1);
    logic->tickTimer2();
    s = session();
    EXPECT_EQ(s.wkt, 600);
    EXPECT_EQ(s.sisawkt, 0);
    EXPECT_FALSE(logic->state().Timer2);
    EXPECT_EQ(logic->state().Frame2, "600/00:10:00");

    logic->tickTimer2();  // stopped: nothing more is written
    EXPECT_EQ(session().wkt, 600);
}

TEST_F(SessionClockTest, aSingleRaceStartsCountingAtOneAndNeverWritesTheStartTime) {
    logic->open();
    logic->autokoderace();
    logic->mulaiMain();
    clock.advanceSeconds(1);
    logic->tickTimer2();
    const SessionColumns s = session();
    EXPECT_EQ(s.wkt, 1);
    EXPECT_EQ(s.sisawkt, 599);
    EXPECT_EQ(s.wktMulai, "");
    EXPECT_EQ(s.currentTime, "09:00:01");
}

TEST_F(SessionClockTest, longSessionsDoNotOverflowTheCounter) {
    // 547 minutes are more seconds than a 16-bit counter holds.
    logic->open();
    logic->state().txt_durasi = "600";
    logic->autokoderace();
    logic->mulaiMain();
    app.elapsedSeconds = 32767;
    logic->tickTimer2();
    const SessionColumns s = session();
    EXPECT_EQ(s.wkt, 32768);
    EXPECT_EQ(s.sisawkt, 36000 - 32768);
    EXPECT_TRUE(logic->state().Timer2);
}

TEST_F(SessionClockTest, withoutAnActiveSessionTheTickOnlyUpdatesTheTitle) {
    logic->open();
    logic->autokoderace();
    logic->mulaiMain();
    store::execute(db(), "UPDATE t_penyisihan SET aktif = '0', wkt = 5");
    app.activeSessionId = "nothing";
    logic->tickTimer2();
    EXPECT_EQ(logic->state().title, "00:00:01");
    EXPECT_EQ(value("SELECT wkt FROM t_penyisihan").toInt(), 5);
    EXPECT_TRUE(logic->state().Timer2);  // the next tick tries again
}

TEST_F(SessionClockTest, watchingAGroupNeedsAYesAndLocksHistoryDeletion) {
    messages.yesNoAnswers = {false};
    logic->setChkpantau(true);
    ASSERT_EQ(messages.shown.size(), 2u);
    EXPECT_EQ(messages.shown[0].text,
              "Hanya Diaktifkan Apabila Sedang Berlangsung Lomba Kelompok\r"
              "Apa Kamu Ingin Mengaktifkannya?");
    EXPECT_EQ(messages.shown[0].title, "Pertanyaan");
    EXPECT_EQ(messages.shown[1].text, "Terjadi Pembatalan");
    EXPECT_EQ(messages.shown[1].title, "Konfirmasi");
    EXPECT_FALSE(logic->state().Timer3);
    EXPECT_TRUE(logic->state().cmdHAPUSEnabled);

    logic->setChkpantau(true);
    EXPECT_TRUE(logic->state().Timer3);
    EXPECT_FALSE(logic->state().cmdHAPUSEnabled);
    EXPECT_FALSE(logic->state().Check2Enabled);
    logic->setChkpantau(false);
    EXPECT_FALSE(logic->state().Timer3);
    EXPECT_TRUE(logic->state().cmdHAPUSEnabled);
    EXPECT_TRUE(logic->state().Check2Enabled);
}

TEST_F(SessionClockTest, raceControlWritesTheLetterOfTheRunningSession) {
    logic->open();
    logic->autokoderace();
    logic->mulaiMain();
    logic->pauseRace();
    EXPECT_EQ(value("SELECT kendali FROM t_penyisihan").toString(), "P");
    logic->resumeRace();
    EXPECT_EQ(value("SELECT kendali FROM t_penyisihan").toString(), "R");
    messages.yesNoAnswers = {false};
    logic->stopRace();
    EXPECT_EQ(value("SELECT kendali FROM t_penyisihan").toString(), "R");
    logic->stopRace();
    EXPECT_EQ(value("SELECT kendali FROM t_penyisihan").toString(), "S");
}

}  // namespace
}  // namespace zun::testing
