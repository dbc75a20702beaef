// The one read per race session that every browser pupil of the service shares, over the
// viewer account: what each pupil sees, how often the race is read, what a pupil's own
// connection is still used for, and what the viewer account may do.
#include <QSqlError>
#include <QSqlQuery>

#include "WebFixture.h"
#include "web/SharedReads.h"

namespace zun::web {
namespace {

using SharedReadDb = WebServiceDb;

QStringList standingsTexts(const FakeBrowser& b) {
    QStringList texts;
    for (const QJsonValue& line : b.race().value(QStringLiteral("standings")).toArray()) {
        texts << line.toObject().value(QStringLiteral("text")).toString();
    }
    return texts;
}

// Statements a connection has sent so far (the asking itself not counted).
int statementsOf(config::Connection& c) {
    QSqlQuery q(c.database());
    if (!q.exec(QStringLiteral("SHOW SESSION STATUS LIKE 'Questions'")) || !q.next()) {
        ADD_FAILURE() << q.lastError().text().toStdString();
        return 0;
    }
    return q.value(1).toInt();
}

TEST_F(SharedReadDb, twoPupilsOfASessionShareOneReadAndSeeEachOthersAnswers) {
    FakeBrowser& budi = browser();
    login(budi, "budi", "rahasia");
    FakeBrowser& citra = browser("127.0.0.7");
    login(citra, "citra", "rahasia2");
    run(1000);
    ASSERT_NE(service->sharedReads(), nullptr);
    EXPECT_EQ(service->sharedReads()->count(), 1);
    SessionRead* read = service->sharedReads()->readOf(QStringLiteral("G-0001"));
    ASSERT_NE(read, nullptr);

    // One read of the records per 100 ms and of the session and package per 800 ms, for both.
    const int records = read->recordReads();
    const int sessions = read->sessionReads();
    run(1600);
    EXPECT_NEAR(read->recordReads() - records, 16, 1);
    EXPECT_NEAR(read->sessionReads() - sessions, 2, 1);

    answer(citra, true);
    answer(citra, true);
    answer(budi, true);
    run(1000);
    // Each sees the other's answers, in the same standings, with the own line marked.
    const QStringList seenByBudi = standingsTexts(budi);
    ASSERT_EQ(seenByBudi.size(), 2);
    EXPECT_EQ(seenByBudi, standingsTexts(citra));
    EXPECT_TRUE(seenByBudi[0].contains(QStringLiteral("Citra Lestari")))
        << seenByBudi[0].toStdString();
    EXPECT_TRUE(seenByBudi[1].contains(QStringLiteral("Budi Santoso")))
        << seenByBudi[1].toStdString();
    EXPECT_EQ(budi.race().value("lbbenar").toString(), QStringLiteral("1"));
    EXPECT_EQ(citra.race().value("lbbenar").toString(), QStringLiteral("2"));
    const auto ownLine = [](const FakeBrowser& b) {
        const QJsonArray lines = b.race().value(QStringLiteral("standings")).toArray();
        for (qsizetype k = 0; k < lines.size(); ++k) {
            if (lines[k].toObject().value(QStringLiteral("own")).toBool()) {
                return static_cast<int>(k);
            }
        }
        return -1;
    };
    EXPECT_EQ(ownLine(budi), 1);
    EXPECT_EQ(ownLine(citra), 0);

    // The teacher's stop reaches both through the one read, with the desktop's text.
    store::execute(db(), QStringLiteral("update t_penyisihan set kendali = 'S'"));
    run(2000);
    EXPECT_EQ(budi.messageTexts(), QStringList{QStringLiteral("Race Dihentikan oleh Admin")});
    EXPECT_EQ(citra.messageTexts(), QStringList{QStringLiteral("Race Dihentikan oleh Admin")});
}

TEST_F(SharedReadDb, aPupilsOwnConnectionOnlyWritesWhatIsItsOwn) {
    FakeBrowser& budi = browser();
    login(budi, "budi", "rahasia");
    run(2000);
    ASSERT_EQ(ownConnection.count(QStringLiteral("budi")), 1u);
    config::Connection& own = *ownConnection[QStringLiteral("budi")];
    const int before = statementsOf(own);
    run(4000);
    // The remaining time about once a second and the sign of life every few: no reads of the
    // standings, the session or the package (a pupil reading on its own sends about ten
    // statements a second).
    const int racing = statementsOf(own) - before - 1;
    EXPECT_LE(racing, 8);
    EXPECT_GE(racing, 1);  // it still signs its own record
    // An answer is one statement of its own.
    const int beforeAnswers = statementsOf(own);
    answer(budi, true);
    answer(budi, false);
    const int answering = statementsOf(own) - beforeAnswers - 1;
    EXPECT_LE(answering, 2 + 2);  // the two answers, and the 400 ms of racing they took
    EXPECT_EQ(answerRows("budi"), 2);
}

TEST_F(SharedReadDb, aSessionsReadStopsWhenItsLastPupilLeaves) {
    FakeBrowser& budi = browser();
    login(budi, "budi", "rahasia");
    FakeBrowser& citra = browser("127.0.0.7");
    login(citra, "citra", "rahasia2");
    run(500);
    SharedReads& reads = *service->sharedReads();
    EXPECT_EQ(reads.count(), 1);
    say(budi, R"({"t":"x"})");
    run(500);
    EXPECT_EQ(reads.count(), 1);  // Citra still races
    SessionRead* read = reads.readOf(QStringLiteral("G-0001"));
    ASSERT_NE(read, nullptr);
    const int records = read->recordReads();
    run(500);
    EXPECT_GT(read->recordReads(), records);
    say(citra, R"({"t":"x"})");
    run(500);
    EXPECT_EQ(reads.count(), 0);
    EXPECT_EQ(reads.readOf(QStringLiteral("G-0001")), nullptr);
    // A pupil racing again starts it anew.
    store::execute(db(), QStringLiteral("update t_race set Status = 'M', keterangan = '' "
                                        "where id_peserta = 'budi'"));
    FakeBrowser& again = browser("127.0.0.9");
    login(again, "budi", "rahasia");
    run(300);
    EXPECT_EQ(reads.count(), 1);
}

// The viewer account reads the views the race shows and can change nothing.
TEST_F(SharedReadDb, theViewerAccountReadsTheViewsAndWritesNothing) {
    config::Connection viewer(messages, scratch->home());
    viewer.useAccount(config::DbAccount::Viewer);
    viewer.bukakoneksi();
    ASSERT_TRUE(viewer.isConnected());
    for (const char* view :
         {"v_race", "v_peserta", "v_penyisihan", "v_paket", "v__sirkuit", "v_det_sirkuit"}) {
        QSqlQuery q(viewer.database());
        EXPECT_TRUE(q.exec(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(view))))
            << view << ": " << q.lastError().text().toStdString();
    }
    const char* const refused[] = {
        "SELECT * FROM t_race",
        "SELECT pass FROM t_peserta",
        "SELECT * FROM v_det_race",
        "SELECT * FROM t_klaim",
        "UPDATE v_race SET skor = 99",
        "UPDATE t_race SET skor = 99",
        "DELETE FROM v_peserta",
        "INSERT INTO v_paket (kd_paket) VALUES ('X')",
        "UPDATE v_penyisihan SET kendali = 'S'",
        "CALL zun_putaran(NULL, 'G-0001', 'budi', NULL, 1, 0, NULL, NULL, 1, '')",
        "SELECT zun_detak(NULL, 'G-0001', 1, 5, NULL, 1, '')",
        "SELECT zun_hadir(NULL, 'G-0001', '', 0)",
        "CREATE TABLE t_lain (a INT)",
        "CREATE USER 'lain'@'%' IDENTIFIED BY 'x'",
    };
    for (const char* sql : refused) {
        QSqlQuery q(viewer.database());
        EXPECT_FALSE(q.exec(QString::fromLatin1(sql))) << sql;
    }
    EXPECT_EQ(
        store::scalar(db(), QStringLiteral("select count(*) from t_race where skor = 99")).toInt(),
        0);
    EXPECT_EQ(statusOf("budi"), QStringLiteral("M"));
}

}  // namespace
}  // namespace zun::web

namespace zun::web {
namespace {

// A service whose config.ini holds no viewer account: the projector page says why it stays
// closed, and browser pupils still race, each reading over its own connection.
TEST_F(WebServiceDb, withoutAViewerAccountTheClassPageIsRefusedAndPupilsReadOnTheirOwn) {
    PupilSession::Environment env;
    env.home = scratch->home();
    env.journalDir = journals.path();
    env.clock = &clock;
    env.decimalSeparator = '.';
    env.gateway = [this](const QString& id, const QString& password) {
        auto c = std::make_unique<config::Connection>(messages, scratch->home());
        c->useAccount(config::DbAccount::Pupils, config::PupilLogin{id, password});
        pupilConns.push_back(std::move(c));
        return store::DbGateway::synchronous(*pupilConns.back(), clock);
    };
    service = std::make_unique<RaceService>(env);
    EXPECT_EQ(service->sharedReads(), nullptr);
    FakeBrowser& projector = browser("127.0.0.8");
    say(projector, R"({"t":"kelas"})");
    EXPECT_EQ(projector.last("refused").value("text").toString(),
              QStringLiteral("Halaman kelas belum bisa dibuka: server kelas belum disiapkan "
                             "untuk layanan web."));
    EXPECT_TRUE(projector.last("class").isEmpty());
    FakeBrowser& budi = browser();
    login(budi, "budi", "rahasia");
    answer(budi, true);
    run(1000);
    EXPECT_EQ(budi.race().value("lbbenar").toString(), QStringLiteral("1"));
    EXPECT_FALSE(budi.race().value("standings").toArray().isEmpty());
}

}  // namespace
}  // namespace zun::web
