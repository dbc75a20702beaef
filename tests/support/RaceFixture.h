#pragma once

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <list>
#include <memory>

#include "core/AppState.h"
#include "core/Clock.h"
#include "questions/Random.h"
#include "race/RaceLogic.h"
#include "store/RaceStore.h"
#include "store/Sql.h"
#include "support/TestDatabase.h"

// Readable QString values in test failures.
inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

namespace zun::testing {

// What a race screen finds after participant id logged in to session G-0001: package T-B-S,
// whole numbers up to 20, circuit as given.
inline void joinRace(AppState& app, const QString& id, const QString& nama,
                     Role role = Role::Client, const QString& circuit = QStringLiteral("S01")) {
    app.role = role;
    app.activeSessionId = QStringLiteral("G-0001");
    app.currentPackageCode = QStringLiteral("T-B-S");
    app.race = {};
    app.race.participantId = id;
    app.race.participantName = nama;
    app.race.chosenSessionId = QStringLiteral("G-0001");
    app.race.raceRecordCode = QStringLiteral("G-0001");
    app.race.packageCode = QStringLiteral("T-B-S");
    app.race.negativesFlag = 0;
    app.race.rangeLimit = 20;
    app.race.circuitCode = circuit;
}

// The expected answer of the whole-number question on display.
inline long expected(const race::RaceLogic& r) {
    const long a = r.state().firstOperand.toLong();
    const long b = r.state().secondOperand.toLong();
    const QString op = r.state().operatorText;
    return op == "+" ? a + b : op == "-" ? a - b : a * b;
}

// Shows the next question when one is due, types the right answer and presses Enter.
inline void answerRight(race::RaceLogic& r) {
    r.tickQuestion();
    r.setAnswerText(QString::number(expected(r)));
    r.answerKeyDown(race::kKeyEnter);
}

// A group session "G-0001" on circuit S01 with package T-B-S, ten minutes, 590 s left,
// limits of 5 wrong and 3 skipped answers, typed answering, and participants enrolled on it.
class RaceDb : public DbTest {
  protected:
    void SetUp() override {
        DbTest::SetUp();
        if (IsSkipped()) {
            return;
        }
        store::execute(db(),
                       "UPDATE t_penyisihan SET id_race_det = 'G-0001', aktif = '1', lama = 10, "
                       "max_salah = 5, max_bypass = 3, hit_mundur = '', mode_jawab = '', "
                       "wkt = 10, sisawkt = 590, wkt_mulai = '09:00:00', kendali = ''");
    }

    void TearDown() override {
        logics.clear();  // screens go before their connection and journals
        DbTest::TearDown();
    }

    // A participant with a race record in the session.
    void enrol(const QString& id, const QString& nama, int skor = 0, int sisa = 0,
               const QString& circuit = "S01", int warna = 3) {
        store::execute(
            db(), "INSERT INTO t_peserta (id_peserta, nama, kelas, warna) VALUES (?, ?, '6A', ?)",
            {id, nama, warna});
        store::execute(db(),
                       "INSERT INTO t_race (id_race_det, id_peserta, kd_paket, kd_sirkuit, ijin, "
                       "Status, skor, sisa_wkt) VALUES ('G-0001', ?, 'T-B-S', ?, 1, 'Race', ?, ?)",
                       {id, circuit, skor, sisa});
    }

    void setSession(const char* assignment, const QVariantList& values = {}) {
        store::execute(db(), QString("UPDATE t_penyisihan SET ") + assignment, values);
    }

    // A race screen for an enrolled participant, on the fixture's connection unless given.
    race::RaceLogic& open(const QString& id, const QString& nama, Role role = Role::Client,
                          config::Connection* on = nullptr, const QString& circuit = "S01") {
        apps.emplace_back();
        AppState& app = apps.back();
        joinRace(app, id, nama, role, circuit);
        journals.emplace_back(journalDir.filePath(QString::number(journals.size()) + ".journal"));
        logics.push_back(std::make_unique<race::RaceLogic>(
            race::RaceDeps{gatewayOver(on ? *on : *conn, clock), app, messages, clock, random, '.',
                           journals.back()}));
        logics.back()->load();
        return *logics.back();
    }

    // One 800 ms of the screen's timers: the eight standings rounds of 100 ms (the eighth
    // reads the snapshot), then the 800 ms steps that work on it.
    void cycle(race::RaceLogic& r) {
        rounds(r);
        r.tickCounts();
        r.tickRemainingTime();
        r.tickControl();
        r.tickPackage();
    }

    // The standings rounds of 800 ms, the last of them reading the snapshot.
    void rounds(race::RaceLogic& r) {
        for (int i = 0; i < 8; ++i) {
            clock.advanceMs(100);
            r.tickStandings();
        }
    }

    // Shows the next question (when one is due) and types a right or wrong answer.
    void answer(race::RaceLogic& r, bool right) {
        r.tickQuestion();
        r.setAnswerText(QString::number(expected(r) + (right ? 0 : 1)));
        r.answerKeyDown(race::kKeyEnter);
        r.tickQuestion();
    }

    void skip(race::RaceLogic& r) {
        r.tickQuestion();
        r.answerKeyDown(race::kKeyDown);
        r.tickQuestion();
    }

    store::RaceRecord record(const QString& id) {
        auto r = store::raceRecord(db(), "G-0001", id);
        EXPECT_TRUE(r.has_value());
        return r.value_or(store::RaceRecord{});
    }

    int answerRows() { return store::scalar(db(), "SELECT COUNT(*) FROM t_det_race").toInt(); }

    ManualClock clock;
    questions::SeededRandom random{7};
    std::list<AppState> apps;
    QTemporaryDir journalDir;  // each screen's answer journal, as on its own machine
    std::list<store::AnswerJournal> journals;
    std::vector<std::unique_ptr<race::RaceLogic>> logics;
};

}  // namespace zun::testing
