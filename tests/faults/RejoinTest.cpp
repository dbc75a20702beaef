// A pupil's program killed in the middle of a race: after the administrator lets the pupil
// back in, the pupil logs in again and carries on with every earlier answer counted.
#include <gtest/gtest.h>

#include <memory>

#include "config/Connection.h"
#include "core/AppState.h"
#include "core/Clock.h"
#include "entry/ParticipantLogin.h"
#include "entry/Rejoin.h"
#include "questions/Random.h"
#include "race/RaceLogic.h"
#include "store/DbGateway.h"
#include "store/Participants.h"
#include "store/RaceStore.h"
#include "store/Sql.h"
#include "support/TestDatabase.h"

namespace zun {
namespace {

using testing::FakeMessages;

const QString kRace = QStringLiteral("G-0001");

// One run of the pupil's program: its own connection, login screen and, after a successful
// login, race screen. Destroying it without close() is what a killed process leaves behind.
struct PupilProgram {
    PupilProgram(const QString& home, const Clock& clock)
        : conn(messages, home),
          gateway(store::DbGateway::synchronous(conn, clock)),
          login({messages, *gateway, app, home}),
          clock(clock),
          journal(store::AnswerJournal::fileIn(home)) {
        login.load();
        login.cmdconnect_Click();
        login.setUserName(QStringLiteral("budi"));
        login.setPassword(QStringLiteral("rahasia"));
    }
    // Opens the race screen as the login's route asks.
    void openRace() {
        race = std::make_unique<race::RaceLogic>(
            race::RaceDeps{*gateway, app, messages, clock, random, '.', journal});
        race->load();
    }
    void answer(bool right) {
        race->tickQuestion();
        const long a = race->state().firstOperand.toLong();
        const long b = race->state().secondOperand.toLong();
        const QString op = race->state().operatorText;
        const long expected = op == "+" ? a + b : op == "-" ? a - b : a * b;
        race->setAnswerText(QString::number(expected + (right ? 0 : 1)));
        race->answerKeyDown(race::kKeyEnter);
        race->tickQuestion();
    }

    FakeMessages messages;
    config::Connection conn;
    std::unique_ptr<store::DbGateway> gateway;  // the program's, over conn
    AppState app;
    entry::ParticipantLogin login;
    const Clock& clock;
    questions::SeededRandom random{11};
    store::AnswerJournal journal;
    std::unique_ptr<race::RaceLogic> race;
};

class Rejoin : public testing::DbTest {
  protected:
    void SetUp() override {
        DbTest::SetUp();
        if (IsSkipped()) {
            return;
        }
        store::insertParticipant(db(),
                                 {QStringLiteral("budi"), QStringLiteral("Budi"),
                                  QStringLiteral("5A"), 2, QStringLiteral("SD")},
                                 QStringLiteral("rahasia"));
        store::execute(db(),
                       "UPDATE t_penyisihan SET id_race_det = ?, aktif = '1', lama = 10, "
                       "max_salah = 10, max_bypass = 10, hit_mundur = 'no', mode_jawab = '', "
                       "wkt = 10, sisawkt = 590, wkt_mulai = '09:00:00', kendali = ''",
                       {kRace});
        store::execute(db(),
                       "INSERT INTO t_race (id_race_det, id_peserta, tgl_race, kd_paket, "
                       "kd_sirkuit, lama, ijin, Status) VALUES (?, 'budi', '2026-01-05', "
                       "'T-B-S', 'S01', 10, 1, 'M')",
                       {kRace});
    }
    // The administrator's screen asks through a gateway over the test's connection.
    store::DbGateway* adminGateway() {
        if (!gateway) {
            gateway = store::DbGateway::synchronous(*conn);
        }
        return gateway.get();
    }
    std::unique_ptr<store::DbGateway> gateway;
    QString status() {
        return store::text(store::scalar(
            db(), "SELECT Status FROM t_race WHERE id_race_det = ? AND id_peserta = 'budi'",
            {kRace}));
    }
    // 800 ms of the race screen's timers: eight standings rounds, then the 800 ms steps.
    void cycle(race::RaceLogic& r) {
        for (int i = 0; i < 8; ++i) {
            clock.advanceMs(100);
            r.tickStandings();
        }
        r.tickCounts();
        r.tickRemainingTime();
        r.tickControl();
        r.tickPackage();
    }

    // The record's screen has not signed it for this many seconds (the server's time moves on
    // without the test waiting for it).
    void silence(int seconds) {
        store::execute(db(),
                       "UPDATE t_race SET last_seen = NOW(3) - INTERVAL ? SECOND "
                       "WHERE id_race_det = ? AND id_peserta = 'budi'",
                       {seconds, kRace});
    }

    ManualClock clock;
};

TEST_F(Rejoin, aKilledPupilLogsInAgainAfterTheResetAndKeepsEveryEarlierAnswer) {
    auto first = std::make_unique<PupilProgram>(scratch->makeHome(), clock);
    ASSERT_EQ(first->login.cmdOK_Click(), entry::Route::RaceScreen)
        << first->messages.texts().join(" | ").toStdString();
    first->openRace();
    first->answer(true);
    first->answer(true);
    first->answer(false);
    first->answer(true);
    cycle(*first->race);
    ASSERT_EQ(first->race->state().correctText, "3");
    EXPECT_EQ(status(), "Race");

    // Killed: no closing runs, the record still says "Race".
    first.reset();
    EXPECT_EQ(status(), "Race");

    // A new start of the program is refused while the record says "Race".
    auto second = std::make_unique<PupilProgram>(scratch->makeHome(), clock);
    EXPECT_EQ(second->login.cmdOK_Click(), entry::Route::None);
    EXPECT_EQ(second->messages.last().text, "Anda tidak diijinkan karena user ini sedang login");

    // The screen signed the record a moment ago: it could still be alive, so the
    // administrator cannot let the pupil back in yet.
    FakeMessages admin;
    admin.yesNoAnswers = {true, true};
    EXPECT_FALSE(
        entry::letParticipantRejoin(*adminGateway(), admin, kRace, QStringLiteral("budi")));
    EXPECT_TRUE(admin.last().text.contains("masih terhubung")) << admin.last().text.toStdString();
    EXPECT_EQ(status(), "Race");

    // Once it has been silent longer than a live screen ever is, the pupil may come back.
    silence(20);
    ASSERT_TRUE(entry::letParticipantRejoin(*adminGateway(), admin, kRace, QStringLiteral("budi")));
    EXPECT_EQ(status(), "M");

    // The pupil logs in again; the race screen counts the earlier answers at its first tick.
    second->messages.clear();
    ASSERT_EQ(second->login.cmdOK_Click(), entry::Route::RaceScreen)
        << second->messages.texts().join(" | ").toStdString();
    EXPECT_EQ(status(), "Race");
    second->openRace();
    cycle(*second->race);
    EXPECT_EQ(second->race->state().correctText, "3");
    EXPECT_EQ(second->race->state().wrongText, "1");
    EXPECT_EQ(second->race->scoreSum(), 6);

    // And goes on from there.
    second->answer(true);
    cycle(*second->race);
    const auto record = store::raceRecord(db(), kRace, QStringLiteral("budi"));
    ASSERT_TRUE(record.has_value());
    EXPECT_EQ(record->skor, 8);
    EXPECT_EQ(record->benar, 4);
    EXPECT_EQ(record->salah, 1);
    EXPECT_EQ(record->totalsoal, 5);
    EXPECT_EQ(second->messages.shown.size(), 0u)
        << second->messages.texts().join(" | ").toStdString();
}

TEST_F(Rejoin, aSecondLoginDisplacesTheFirstScreenWhichStopsSaysSoAndWritesNothingMore) {
    auto first = std::make_unique<PupilProgram>(scratch->makeHome(), clock);
    ASSERT_EQ(first->login.cmdOK_Click(), entry::Route::RaceScreen);
    first->openRace();
    first->answer(true);
    cycle(*first->race);

    // The first machine drops off the network long enough to look gone; the administrator
    // lets the pupil in on another machine.
    silence(20);
    FakeMessages admin;
    ASSERT_TRUE(entry::letParticipantRejoin(*adminGateway(), admin, kRace, QStringLiteral("budi")));
    auto second = std::make_unique<PupilProgram>(scratch->makeHome(), clock);
    ASSERT_EQ(second->login.cmdOK_Click(), entry::Route::RaceScreen);
    second->openRace();
    second->answer(true);

    // The first machine comes back: at its next round it finds the record taken, stops and
    // says so, once.
    first->messages.clear();
    for (int i = 0; i < 5; ++i) {
        cycle(*first->race);
    }
    EXPECT_TRUE(first->race->displaced());
    EXPECT_EQ(first->race->state().phase, race::RacePhase::Stopped);
    EXPECT_FALSE(first->race->state().answerEnabled);
    ASSERT_EQ(first->messages.shown.size(), 1u)
        << first->messages.texts().join(" | ").toStdString();
    EXPECT_TRUE(first->messages.last().text.contains("login di komputer lain"));

    // Closing it leaves the second login's record alone.
    first->race->close();
    EXPECT_EQ(status(), "Race");
    cycle(*second->race);
    EXPECT_FALSE(second->race->displaced());
    EXPECT_EQ(second->race->state().correctText, "2");
    EXPECT_EQ(
        store::scalar(db(), "SELECT screen_uid FROM t_race WHERE id_peserta = 'budi'").toString(),
        second->app.race.screenUid);
}

}  // namespace
}  // namespace zun
