#pragma once

#include <gtest/gtest.h>

#include <QSqlDatabase>
#include <algorithm>
#include <list>
#include <memory>

#include "config/Connection.h"
#include "core/AppState.h"
#include "core/Clock.h"
#include "questions/Random.h"
#include "race/RaceLogic.h"
#include "store/AnswerJournal.h"
#include "store/DbGateway.h"
#include "store/Schema.h"
#include "store/Sql.h"
#include "support/FakeMessages.h"
#include "support/RaceFixture.h"

// Two pupils, "ani" and "budi", racing in session G-0001 against a server of the test's own,
// each on a machine (home folder) of their own.
namespace zun::testing {

inline const QString kTwoPupilRace = QStringLiteral("G-0001");

// Gives an empty database the schema and seed, makes G-0001 the active session (ten minutes,
// 590 s left, limits no pupil reaches) and enrols ani and budi on it.
inline void createTwoPupilRace(const QSqlDatabase& db) {
    store::applySqlFile(db, store::schemaFile());
    store::applySqlFile(db, store::seedFile());
    store::execute(db,
                   "UPDATE t_penyisihan SET id_race_det = ?, aktif = '1', lama = 10, "
                   "max_salah = 50, max_bypass = 50, hit_mundur = '', mode_jawab = '', "
                   "wkt = 10, sisawkt = 590, wkt_mulai = '09:00:00', kendali = ''",
                   {kTwoPupilRace});
    for (const QString& id : {QStringLiteral("ani"), QStringLiteral("budi")}) {
        store::execute(db,
                       "INSERT INTO t_peserta (id_peserta, nama, kelas, warna) "
                       "VALUES (?, ?, '6A', 2)",
                       {id, id.toUpper()});
        store::execute(db,
                       "INSERT INTO t_race (id_race_det, id_peserta, kd_paket, kd_sirkuit, "
                       "ijin, Status) VALUES (?, ?, 'T-B-S', 'S01', 1, 'Race')",
                       {kTwoPupilRace, id});
    }
}

// One pupil's machine: its own connection, answer journal and race screen.
struct Pupil {
    QString id;
    QString home;  // config.ini and the answer journal
    AppState app;
    FakeMessages messages;
    std::unique_ptr<config::Connection> conn;
    std::unique_ptr<store::DbGateway> gateway;  // the race screen's, over conn
    std::unique_ptr<questions::SeededRandom> random;
    std::unique_ptr<store::AnswerJournal> journal;
    std::unique_ptr<race::RaceLogic> logic;
    int given = 0;  // answers typed
};

// Adds pupil id's machine on home to pupils and loads its race screen (each pupil's questions
// from a seed of its own).
inline void openPupil(std::list<Pupil>& pupils, const QString& id, const QString& home,
                      Clock& clock) {
    Pupil& p = pupils.emplace_back();
    p.id = id;
    p.home = home;
    joinRace(p.app, id, id.toUpper());
    p.conn = std::make_unique<config::Connection>(p.messages, home);
    p.conn->bukakoneksi();
    ASSERT_TRUE(p.conn->isConnected());
    p.random = std::make_unique<questions::SeededRandom>(pupils.size());
    p.journal = std::make_unique<store::AnswerJournal>(store::AnswerJournal::fileIn(home));
    p.gateway = store::DbGateway::synchronous(*p.conn, clock);
    p.logic = std::make_unique<race::RaceLogic>(
        race::RaceDeps{*p.gateway, p.app, p.messages, clock, *p.random, '.', *p.journal});
    p.logic->load();
}

inline Pupil& pupilOf(std::list<Pupil>& pupils, const QString& id) {
    return *std::find_if(pupils.begin(), pupils.end(), [&](const Pupil& p) { return p.id == id; });
}

// The pupil types the right answer to the whole-number question on display.
inline void answerRight(Pupil& p) {
    answerRight(*p.logic);
    ++p.given;
}

}  // namespace zun::testing
