// The database server goes away while the class view is on the projector: the view keeps
// what it showed, says when it last heard from the database, and carries on when the
// server is back.
#include <gtest/gtest.h>

#include <QImage>

#include "config/Connection.h"
#include "core/Clock.h"
#include "race/ClassViewLogic.h"
#include "store/Schema.h"
#include "store/Sql.h"
#include "support/FakeMessages.h"
#include "support/PrivateServer.h"
#include "ui/ClassView.h"

namespace zun {
namespace {

using testing::FakeMessages;
using testing::PrivateServer;

// Both the setup connection and the view's connection open this database, so the view reads the
// rows seeded below.
const QString kDatabase = QStringLiteral("zun_class_outage");

// The database is seeded and the view is polled once. The server is then stopped and started
// again, and the view's state and drawn warning strip are checked at each stage.
TEST(ClassViewOutage, theViewSaysWhenItLastHeardAndCarriesOnWhenTheServerIsBack) {
    PrivateServer server;
    if (!server.started()) {
        GTEST_SKIP() << "could not start a private server: " << server.why().toStdString();
    }
    // The database has to exist before the setup connection below can open it.
    store::createDatabaseIfMissing(server.settings(kDatabase));
    FakeMessages messages;
    config::Connection setup(messages, server.makeHome(kDatabase));
    setup.bukakoneksi();
    ASSERT_TRUE(setup.isConnected());
    const QSqlDatabase db = setup.database();
    store::applySqlFile(db, store::schemaFile());
    store::applySqlFile(db, store::seedFile());
    // This puts the session row into session G-0001: active, with 590 of its time left and a start
    // time set, which the outage check later expects to read as Racing.
    store::execute(db,
                   "UPDATE t_penyisihan SET id_race_det = 'G-0001', aktif = '1', lama = 10, "
                   "wkt = 10, sisawkt = 590, wkt_mulai = '09:00:00', kendali = ''");
    // Two participants of class 6A each get a race row in G-0001 with an equal score of 6, so only
    // the later update to budi's score decides who leads.
    for (const char* id : {"ani", "budi"}) {
        store::execute(db,
                       "INSERT INTO t_peserta (id_peserta, nama, kelas, warna) VALUES (?, ?, "
                       "'6A', 2)",
                       {id, id});
        store::execute(db,
                       "INSERT INTO t_race (id_race_det, id_peserta, kd_sirkuit, ijin, Status, "
                       "skor) VALUES ('G-0001', ?, 'S01', 1, 'Race', 6)",
                       {id});
    }

    ManualClock clock;
    config::Connection viewConn(messages, server.makeHome(kDatabase));
    // The view gets its own connection, apart from setup's, and its gateway is built with kReopen.
    // Logic and gateway share the manual clock, so time passes only through watch.
    race::ClassViewLogic logic(
        store::DbGateway::synchronous(viewConn, clock, race::ClassViewLogic::kReopen), clock);
    ui::ClassView view(logic, messages);
    view.resize(1280, 720);
    // One polling round puts 500 ms on the clock, then runs one session tick and five standings
    // ticks.
    const auto watch = [&] {
        clock.advanceMs(500);
        logic.tickSession();
        for (int i = 0; i < 5; ++i) {
            logic.tickStandings();
        }
    };
    watch();
    ASSERT_EQ(logic.state().lines.size(), 2u);
    ASSERT_FALSE(logic.state().connectionDown);
    // This is kept to check that the outage leaves the time of the last read unchanged and that
    // recovery moves it forward.
    const QDateTime heard = *logic.state().lastHeard;

    setup.tutupkoneksi();
    ASSERT_TRUE(server.stop());
    // Six rounds put 3 s of clock time on the view while the server is down.
    for (int i = 0; i < 6; ++i) {
        watch();
    }
    const race::ClassViewState& s = logic.state();
    EXPECT_TRUE(s.connectionDown);
    EXPECT_EQ(*s.lastHeard, heard);
    EXPECT_EQ(s.lines.size(), 2u);  // what was shown stays
    EXPECT_EQ(s.judgement.phase, race::ClassPhase::Racing);
    // The warning strip under the header.
    const QImage image = view.grab().toImage();
    // The pixel at (6, 84) lies in the warning strip under the header, and during the outage it
    // must be this red.
    EXPECT_EQ(image.pixelColor(QPoint(6, 84)), QColor(190, 30, 45));
    EXPECT_TRUE(messages.shown.empty());  // no box on the projector

    ASSERT_TRUE(server.start());
    // The gateway gets up to 20 rounds (10 s of clock time) to reconnect, and the loop stops at
    // the first round where connectionDown is clear.
    for (int i = 0; i < 20 && logic.state().connectionDown; ++i) {
        watch();
    }
    EXPECT_FALSE(logic.state().connectionDown);
    EXPECT_GT(*logic.state().lastHeard, heard);
    // Changes made by the race meanwhile are read in full.
    config::Connection again(messages, server.makeHome(kDatabase));
    again.bukakoneksi();
    ASSERT_TRUE(again.isConnected());
    // Raising budi from 6 to 20 must put budi first after one round, which shows the standings are
    // read afresh after recovery.
    store::execute(again.database(), "UPDATE t_race SET skor = 20 WHERE id_peserta = 'budi'");
    watch();
    EXPECT_EQ(logic.state().lines.front().participantId, "budi");
    EXPECT_EQ(logic.state().lines.front().skor, 20);
}

}  // namespace
}  // namespace zun
