// zunctl simulate as a process against the test server: several threads of race screens on
// one session of its own, every answer counted once, and no other session touched.
#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>

#include "store/Sql.h"
#include "support/TestDatabase.h"

namespace zun::testing {
namespace {

// Empty subclass of DbTest. It names these tests and takes db() and scratch from the fixture.
class SimulateCommand : public DbTest {};

// Renders t_penyisihan as text: six columns per row, each followed by '|', one line per row. ORDER
// BY id keeps the text the same between reads, so comparing two renderings finds any changed,
// added or removed row.
QString sessionTable(const QSqlDatabase& db) {
    store::Rows q =
        store::query(db, QStringLiteral("SELECT id, id_race_det, aktif, wkt, sisawkt, kendali FROM "
                                        "t_penyisihan ORDER BY id"));
    QString text;
    while (q.next()) {
        for (int c = 0; c < 6; ++c) {
            text += q.value(c).toString() + QLatin1Char('|');
        }
        text += QLatin1Char('\n');
    }
    return text;
}

TEST_F(SimulateCommand, threadedScreensCountEveryAnswerOnceAndLeaveOtherSessionsAlone) {
    const QString before = sessionTable(db());
    // With no sessions present, the comparison at the end would pass without proving anything.
    ASSERT_FALSE(before.isEmpty());

    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // ZUN_HOME points the program at the scratch home, so it uses the test server's connection
    // settings.
    env.insert(QStringLiteral("ZUN_HOME"), scratch->home());
    p.setProcessEnvironment(env);
    // Merged channels let one readAll return output and errors together for the checks and the
    // failure messages.
    p.setProcessChannelMode(QProcess::MergedChannels);
    // As fast as possible: the test checks what is stored, not the timing.
    p.start(QStringLiteral(ZUNCTL_PROGRAM),
            {QStringLiteral("simulate"), QStringLiteral("--participants"), QStringLiteral("6"),
             QStringLiteral("--seconds"), QStringLiteral("8"), QStringLiteral("--answer-every"),
             QStringLiteral("500"), QStringLiteral("--threads"), QStringLiteral("3"),
             QStringLiteral("--fast")});
    // Up to 120 seconds for six participants racing 8 seconds on 3 threads.
    ASSERT_TRUE(p.waitForFinished(120000));
    const QString out = QString::fromUtf8(p.readAll());
    EXPECT_EQ(p.exitCode(), 0) << out.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("3 threads"))) << out.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("OK: every answer written is counted once")))
        << out.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("server commands"))) << out.toStdString();
    // The simulation ran its own session, so every existing session row must read back unchanged.
    EXPECT_EQ(sessionTable(db()), before);

    // It raced in a throwaway database of its own: the configured one holds no simulated
    // pupil, answer or record.
    EXPECT_TRUE(out.contains(scratch->settings().databaseName + QStringLiteral("_simulasi")))
        << out.toStdString();
    // The configured database must gain no pupil of class "Simulasi" and no race record.
    EXPECT_EQ(store::scalar(db(), QStringLiteral("SELECT COUNT(*) FROM t_peserta WHERE kelas = ?"),
                            {QStringLiteral("Simulasi")})
                  .toInt(),
              0);
    EXPECT_EQ(store::scalar(db(), QStringLiteral("SELECT COUNT(*) FROM t_det_race")).toInt(), 0);
}

TEST_F(SimulateCommand, refusesADatabaseHoldingRealParticipantsUnlessTold) {
    // One real participant, so the configured database no longer counts as safe to race in.
    store::query(db(),
                 QStringLiteral("INSERT INTO t_peserta (id_peserta, pass, nama, kelas, warna, "
                                "kategori) VALUES ('ani', 'x', 'Ani', '5A', 1, "
                                "'SD')"));
    // --database names the configured database itself instead of letting the simulation use its
    // own.
    const QStringList race{QStringLiteral("simulate"),   QStringLiteral("--participants"),
                           QStringLiteral("2"),          QStringLiteral("--seconds"),
                           QStringLiteral("3"),          QStringLiteral("--fast"),
                           QStringLiteral("--database"), scratch->settings().databaseName};
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("ZUN_HOME"), scratch->home());
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral(ZUNCTL_PROGRAM), race);
    ASSERT_TRUE(p.waitForFinished(60000));
    const QString out = QString::fromUtf8(p.readAll());
    // Refused with exit code 1 and a message naming the override. The participant count stays at
    // 1, so nothing was added or removed.
    EXPECT_EQ(p.exitCode(), 1) << out.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("--into-real-data"))) << out.toStdString();
    EXPECT_EQ(store::scalar(db(), QStringLiteral("SELECT COUNT(*) FROM t_peserta")).toInt(), 1);

    // The same QProcess is started again after the first run ended, with the same environment and
    // channel mode.
    p.start(QStringLiteral(ZUNCTL_PROGRAM), race + QStringList{QStringLiteral("--into-real-data")});
    ASSERT_TRUE(p.waitForFinished(120000));
    const QString told = QString::fromUtf8(p.readAll());
    EXPECT_EQ(p.exitCode(), 0) << told.toStdString();
    // With the override, the report's padded "database" line names the configured database rather
    // than a "_simulasi" one.
    EXPECT_TRUE(told.contains(QStringLiteral("database                  ") +
                              scratch->settings().databaseName + QLatin1Char('\n')))
        << told.toStdString();
}

TEST_F(SimulateCommand, refusesABadThreadCount) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("ZUN_HOME"), scratch->home());
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::MergedChannels);
    // Zero threads is refused: a non-zero exit code and a message naming the --threads option.
    p.start(QStringLiteral(ZUNCTL_PROGRAM),
            {QStringLiteral("simulate"), QStringLiteral("--threads"), QStringLiteral("0")});
    ASSERT_TRUE(p.waitForFinished(30000));
    EXPECT_NE(p.exitCode(), 0);
    EXPECT_TRUE(QString::fromUtf8(p.readAll()).contains(QStringLiteral("--threads")));
}

}  // namespace
}  // namespace zun::testing
