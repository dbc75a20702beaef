// zunctl simulate --participants N --seconds S [--answer-every MS] [--threads K] [--fast]
// [--server-pid PID]
//                 [--seed N] [--teacher-account] [--database NAME] [--into-real-data]
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>
#include <QThread>

#include "Command.h"
#include "ConsoleMessages.h"
#include "Simulation.h"
#include "config/Connection.h"
#include "config/Home.h"
#include "config/Ini.h"
#include "store/PupilAccounts.h"
#include "store/Schema.h"
#include "store/SchemaUpdate.h"
#include "store/SimulationStore.h"
#include "store/Sql.h"

namespace zun::ctl {
namespace {

// Implements the zunctl "simulate" command: it reads and checks the numeric options, prepares a
// SimulationDatabase in a temporary home whose copied config.ini names the chosen database, passes
// the options to runSimulation and prints its report. The SimulationDatabase must be built and its
// error checked before the run, and its destructor runs on every return after that point, dropping
// a throwaway database together with its pupil accounts. The exit code is 2 for bad options and 1
// for a setup or database failure or when written and counted answers disagree; otherwise it is 0.
// The command is hooked up through a Registrar object constructed at namespace scope.
const QString kUsage = QStringLiteral(
    "simulate --participants N --seconds S [--answer-every MS] [--threads K] [--fast] [--seed N] "
    "[--server-pid PID] "
    "[--teacher-account] [--database NAME] [--into-real-data]");

// The database a simulation races in, set up in a home of its own whose config.ini names it:
// by default a throwaway one that is dropped afterwards, so simulated pupils never mix with a
// school's real ones.
class SimulationDatabase {
  public:
    // Empty error: ready. name empty: the throwaway one.
    SimulationDatabase(const QString& home, const QString& name, bool intoRealData) {
        // The real settings come from the user's own home; a throwaway name adds a suffix to the
        // real one, so "zun" becomes "zun_simulasi".
        const config::ConnectionSettings real = config::readConnectionSettings(home);
        throwaway_ = name.isEmpty();
        settings_ = real;
        settings_.databaseName =
            throwaway_ ? real.databaseName + QStringLiteral("_simulasi") : name;
        // home_ is a member, so its temporary directory exists before this body runs; copying the
        // real config.ini and rewriting only the database key keeps every other setting, including
        // the accounts.
        QFile::copy(config::configIniPath(home), config::configIniPath(home_.path()));
        config::tulisini(QString::fromLatin1(config::kIniSection),
                         QString::fromLatin1(config::kKeyDatabase), settings_.databaseName,
                         config::configIniPath(home_.path()));
        try {
            // Dropping first makes each run start from an empty throwaway database rather than one
            // left by an earlier run.
            if (throwaway_) {
                store::dropDatabase(settings_);
            }
            store::createDatabaseIfMissing(settings_);
            ConsoleMessages messages;
            // The connection reads the copied config in the temporary home, so it opens the
            // simulation database with the teacher's account.
            config::Connection conn(messages, home_.path());
            conn.bukakoneksi();
            if (!conn.isConnected()) {
                error_ = QStringLiteral("the teacher's account cannot open %1")
                             .arg(settings_.databaseName);
                return;
            }
            // Real participants are only counted once every table exists; a database with missing
            // tables counts as 0, so a fresh named database passes the check below.
            const int real = store::missingTables(conn.database()).isEmpty()
                                 ? store::realParticipants(conn.database())
                                 : 0;
            // For example, --database school holding 3 real participants stops here without
            // --into-real-data; since throwaway_ is false, the destructor leaves that database
            // untouched.
            if (real > 0 && !intoRealData) {
                error_ = QStringLiteral(
                             "database %1 holds %2 real participant(s); simulated "
                             "pupils would stay among them. Race in a database of "
                             "the simulation's own (leave out --database), or add "
                             "--into-real-data")
                             .arg(settings_.databaseName)
                             .arg(real);
                return;
            }
            // The schema update's lines go into a string that is never read, keeping the report
            // free of them.
            QString ignored;
            QTextStream quiet(&ignored);
            store::bringSchemaUpToDate(conn.database(), printLines(quiet));
            store::grantPupilRights(conn.database(), settings_.pupilUser);
            // Simulated pupils get own accounts as real ones do, where the teacher's account
            // may make them here (root of a private server); otherwise the shared account.
            try {
                // Any other DbError here is swallowed and the simulation goes on with the shared
                // pupil account; a lost connection is rethrown to the outer catch, which turns it
                // into error_.
                store::installPupilAccounts(conn.database(), settings_.databaseName, {});
            } catch (const store::DbError& e) {
                if (e.connectionLost()) {
                    throw;
                }
            }
        } catch (const store::DbError& e) {
            // Every database failure during setup ends up as error text, so callers must check
            // error() before racing.
            error_ = QString::fromUtf8(e.what());
        }
    }
    // Only a throwaway database is removed; one named by --database stays. The pupil accounts are
    // dropped through a fresh connection before the database itself, and failures are ignored so
    // destruction never throws.
    ~SimulationDatabase() {
        if (throwaway_) {
            try {
                // The simulated pupils' accounts (known passwords) go with their database.
                ConsoleMessages messages;
                config::Connection conn(messages, home_.path());
                conn.bukakoneksi();
                if (conn.isConnected()) {
                    store::dropPupilAccountsOf(conn.database());
                }
                store::dropDatabase(settings_);
            } catch (const store::DbError&) {
                // A throwaway database left behind holds nothing of the school's.
            }
        }
    }
    // Two copies would both drop the same database and share one temporary home.
    SimulationDatabase(const SimulationDatabase&) = delete;
    SimulationDatabase& operator=(const SimulationDatabase&) = delete;

    const QString& error() const { return error_; }
    QString home() const { return home_.path(); }
    const QString& name() const { return settings_.databaseName; }

  private:
    // Members are destroyed after the destructor body, so the copied config.ini is still there
    // when the destructor connects.
    QTemporaryDir home_;
    config::ConnectionSettings settings_;
    bool throwaway_ = true;
    QString error_;
};

// An absent option yields the fallback's text. A bad value prints a message and clears *ok but
// still returns n (0 when unparsable), and *ok is never set back to true, so every option is
// checked and reported before the usage line.
int positive(const QStringList& args, const QString& name, int fallback, bool* ok) {
    const QString v = option(args, name, QString::number(fallback));
    bool good = false;
    const int n = v.toInt(&good);
    if (!good || n <= 0) {
        QTextStream(stderr) << name << " needs a whole number above 0, not \"" << v << "\"\n";
        *ok = false;
    }
    return n;
}

// A negative width left-aligns the name in 20 characters and %4 places the unit twice, e.g. "
// ticks late           p50 2.0 ms, p99 9.5 ms (120 samples)".
QString row(const QString& name, const Percentiles& p, const QString& unit) {
    return QStringLiteral("  %1 p50 %2 %4, p99 %3 %4 (%5 samples)")
        .arg(name, -20)
        .arg(p.p50, 0, 'f', 1)
        .arg(p.p99, 0, 'f', 1)
        .arg(unit)
        .arg(p.count);
}

int simulate(const QStringList& args) {
    bool ok = true;
    SimulationOptions o;
    o.participants = positive(args, QStringLiteral("--participants"), 10, &ok);
    o.seconds = positive(args, QStringLiteral("--seconds"), 60, &ok);
    o.answerEveryMs = positive(args, QStringLiteral("--answer-every"), 3000, &ok);
    // The seed must also be above 0, so --seed 0 is rejected.
    o.seed = static_cast<uint64_t>(positive(args, QStringLiteral("--seed"), 1, &ok));
    o.threads = positive(args, QStringLiteral("--threads"), QThread::idealThreadCount(), &ok);
    o.realTime = !hasFlag(args, QStringLiteral("--fast"));
    o.pupilsAccount = !hasFlag(args, QStringLiteral("--teacher-account"));
    // --server-pid is parsed only when given, because its fallback 0 would fail the positive
    // check; when absent, o.serverPid keeps its default.
    if (!option(args, QStringLiteral("--server-pid"), QString()).isEmpty()) {
        o.serverPid = positive(args, QStringLiteral("--server-pid"), 0, &ok);
    }
    if (!ok) {
        QTextStream(stderr) << "usage: zunctl " << kUsage << "\n";
        return 2;
    }
    // The database lives until simulate returns, so the early returns below still drop a throwaway
    // one.
    const SimulationDatabase database(config::homeFolder(),
                                      option(args, QStringLiteral("--database")),
                                      hasFlag(args, QStringLiteral("--into-real-data")));
    if (!database.error().isEmpty()) {
        QTextStream(stderr) << "simulate: " << database.error() << "\n";
        return 1;
    }
    // runSimulation gets the temporary home, so its connections reach the simulation database.
    o.home = database.home();
    QTextStream out(stdout);
    out << "database                  " << database.name() << "\n";
    out << "simulating " << o.participants << " participants for " << o.seconds << " s ("
        << (o.realTime ? "real time" : "as fast as possible") << ", an answer every "
        << o.answerEveryMs << " ms, " << o.threads << " threads, "
        << (o.pupilsAccount ? "logged in through the pupils' account" : "the teacher's account")
        << ")\n";
    // Flushing shows the header before a possibly long run.
    out.flush();
    SimulationReport r;
    try {
        r = runSimulation(o);
    } catch (const store::DbError& e) {
        QTextStream(stderr) << "simulate failed: " << e.what() << "\n";
        return 1;
    }
    // Per wall second: what the server really received each second, however far the
    // generator fell behind.
    const double perSecond = r.statements / r.wallSeconds;
    const double commandsPerSecond = r.serverCommands / r.wallSeconds;
    out << "race code                 " << r.raceCode << "\n";
    // The opening phase is reported only when there was one; the figures after it exclude it.
    if (r.openingSeconds > 0) {
        out << "screens opening           over the first " << r.openingSeconds
            << " s; every figure below is from then to the end (ticks late meanwhile p99 "
            << QString::number(r.openingLateMs.p99, 'f', 0) << " ms, max "
            << QString::number(r.openingLateMs.max, 'f', 0) << " ms)\n";
    }
    out << "simulated / wall / cpu    " << r.simulatedSeconds << " s / " << r.wallSeconds << " s / "
        << r.cpuSeconds << " s\n";
    if (r.serverCpuSeconds >= 0) {
        out << "server cpu over the race  " << r.serverCpuSeconds << " s\n";
    }
    if (o.realTime) {
        out << row(QStringLiteral("ticks late"), r.lateMs, QStringLiteral("ms")) << "\n";
        // Lag at the end is wall minus simulated seconds; the run counts as measured only when the
        // p99 lateness is under 150 ms, so a p99 of 200 ms prints FELL BEHIND.
        out << "behind real time          max " << QString::number(r.lateMs.max, 'f', 0)
            << " ms; at the end " << QString::number(r.wallSeconds - r.simulatedSeconds, 'f', 1)
            << " s"
            << (r.lateMs.p99 < 150 ? " (kept real time)\n"
                                   : " (FELL BEHIND: this load was not measured)\n");
    }
    out << "answers written           " << r.answersWritten << "\n";
    out << "answers still waiting     " << r.answersWaiting << "\n";
    out << "answer rows / distinct    " << r.answerRows << " / " << r.distinctAnswers << "\n";
    out << "answers counted           " << r.answersCounted << "\n";
    out << "standings ticks           " << r.standingsTicks << "\n";
    out << "messages shown            " << r.messagesShown << "\n";
    out << "statements                " << r.statements << " ("
        << QString::number(perSecond, 'f', 1) << " per second, "
        << QString::number(perSecond / r.participants, 'f', 2)
        << " per wall second per participant)\n";
    out << "server commands           " << r.serverCommands << " ("
        << QString::number(commandsPerSecond, 'f', 1) << " per wall second, "
        << QString::number(commandsPerSecond / r.participants, 'f', 2)
        << " per wall second per participant; " << r.serverStatementResets
        << " statement resets)\n";
    out << "tick duration\n";
    // Tick kinds with no samples are skipped.
    for (const auto& [name, p] : r.tickUs) {
        if (p.count > 0) {
            out << row(name, p, QStringLiteral("us")) << "\n";
        }
    }
    out << row(QStringLiteral("answer to standings"), r.answerToStandingsMs, QStringLiteral("ms"))
        << "\n";
    // All three equalities must hold: each written answer counted, one row per written answer and
    // no duplicate rows. For example, 500 written, 500 counted, 500 rows but 499 distinct is a
    // mismatch and exits with 1.
    const bool consistent = r.answersWritten == r.answersCounted &&
                            r.answerRows == r.answersWritten && r.distinctAnswers == r.answerRows;
    out << (consistent ? "OK: every answer written is counted once\n"
                       : "MISMATCH: answers written and counted differ\n");
    return consistent ? 0 : 1;
}

// Registers simulate under the name "simulate" with its usage text.
const Registrar reg(QStringLiteral("simulate"), kUsage, simulate);

}  // namespace
}  // namespace zun::ctl
