// zunctl db init [--reset] [--yes] | db check: the database of the configured server.
#include <unistd.h>
#include <QTextStream>
#include <cstdio>

#include "Command.h"
#include "ConsoleMessages.h"
#include "config/ClassCode.h"
#include "config/Connection.h"
#include "config/Home.h"
#include "store/ClassServer.h"
#include "store/Participants.h"
#include "store/PupilAccounts.h"
#include "store/Schema.h"
#include "store/SchemaUpdate.h"
#include "store/Sql.h"
#include "store/ViewerAccount.h"

namespace zun::ctl {

// Without a terminal on standard input the answer is No at once, so a script never waits on a
// prompt; the reply is trimmed and lower-cased, so " Yes " counts as yes.
bool confirmOnTerminal(const QString& question) {
    if (!isatty(STDIN_FILENO)) {
        return false;
    }
    QTextStream(stdout) << question << " [y/N] " << Qt::flush;
    const QString answer = QTextStream(stdin).readLine().trimmed().toLower();
    return answer == QStringLiteral("y") || answer == QStringLiteral("yes");
}

namespace {

// Exit codes of `db check` that scripts/run tells apart.
constexpr int kNotAnswering = 3;
// Besides these, the commands return 1 for a schema or set-up failure and 2 for a wrong
// subcommand.
constexpr int kAccountRefused = 4;
constexpr int kServerFull = 5;

// The steps run in order: config file, teacher's account, optional drop, create, connect, schema
// update, then the pupils' and viewer roles' rights; 0 on success, 1 on any refusal or DbError.
int dbInit(bool reset, bool yes) {
    QTextStream out(stdout);
    ConsoleMessages messages;
    const QString home = config::homeFolder();
    // Made before reading so that a first run reads the written defaults; the check below then
    // stops if they name no teacher's account.
    config::createConfigIfMissing(home);
    const config::ConnectionSettings s = config::readConnectionSettings(home);
    if (!s.hasTeacherAccount()) {
        QTextStream(stderr) << "db init: config.ini (" << config::configIniPath(home)
                            << ") names no teacher's account; run \"zunctl server setup\" to "
                               "make this computer the class's server\n";
        return 1;
    }
    try {
        if (reset) {
            // Dropping loses every participant and result: never without a clear yes.
            const QString what = QStringLiteral("drop database %1 on %2:%3 with all its data")
                                     .arg(s.databaseName, s.server, s.port);
            // With --yes the prompt is skipped; without it and without a terminal
            // confirmOnTerminal is false, so nothing is dropped and the exit code is 1.
            if (!yes && !confirmOnTerminal(
                            QStringLiteral("db init --reset will %1. Continue?").arg(what))) {
                QTextStream(stderr) << "db init --reset would " << what
                                    << "; nothing done (confirm on a terminal or add --yes)\n";
                return 1;
            }
            store::dropDatabase(s);
            out << "dropped database " << s.databaseName << "\n";
        }
        // Runs after the drop as well, so --reset ends with an empty database that the schema
        // update then fills.
        store::createDatabaseIfMissing(s);
        config::Connection conn(messages, home);
        conn.bukakoneksi();
        // Returns 1 without a line of its own here.
        if (!conn.isConnected()) {
            return 1;
        }
        store::bringSchemaUpToDate(conn.database(), printLines(out));
        // Each pupil's own account holds the pupils' role: its rights on this database, and
        // the procedures that make the accounts where this account may create accounts (root
        // of a private server; on Debian's service the set-up installs them as its root).
        const bool role = store::grantPupilRoleRights(conn.database(), s.databaseName);
        // The web service's viewer role reads this database's views too (the account itself
        // comes from the server's set-up).
        store::grantViewerRoleRights(conn.database(), s.databaseName);
        // If the procedures are missing they are installed; a refused install leaves procedures
        // false and leads to the hint to run the server set-up, while a lost connection is
        // rethrown to the outer catch.
        bool procedures = store::mayMakePupilAccounts(conn.database());
        if (!procedures) {
            try {
                store::installPupilAccounts(conn.database(), s.databaseName, {});
                procedures = true;
            } catch (const store::DbError& e) {
                if (e.connectionLost()) {
                    throw;
                }
            }
        }
        if (role && procedures) {
            out << "pupils' own accounts: role " << store::kPupilRole
                << " granted the views and race functions; registration and the class-list "
                   "import make each pupil's account\n";
        } else {
            out << "pupils' own accounts cannot be made through the teacher's account here; "
                   "on the server computer run \"zunctl server setup\" (add --lan for the "
                   "class's computers)\n";
        }
        // The shared pupils' account of an earlier set-up keeps its rights while it exists
        // (the set-up removes it once every pupil has an own account); none is made.
        const int hosts = store::grantPupilRights(conn.database(), s.pupilUser);
        // A count of zero means no shared account of an earlier set-up, and nothing is printed.
        if (hosts > 0) {
            out << "shared pupils' account " << s.pupilUser << " of an earlier set-up: views "
                << "and race functions granted (" << hosts << " host(s))\n";
        }
        return 0;
    } catch (const store::DbError& e) {
        QTextStream(stderr) << "db init failed: " << e.what() << "\n";
        // The hint is chosen by searching the error text, so it appears only when the server's
        // message contains "Access denied".
        if (QString::fromUtf8(e.what()).contains(QStringLiteral("Access denied"))) {
            QTextStream(stderr) << "the server refused the teacher's account \"" << s.user
                                << "\" of " << config::configIniPath(home)
                                << "; on the server computer \"zunctl server setup\" creates "
                                   "or repairs it\n";
        }
        return 1;
    }
}

// The settings line is printed before any outcome so it shows even when the server is not reached;
// the exit code then tells a script why.
int dbCheck() {
    QTextStream out(stdout);
    ConsoleMessages messages;
    config::Connection conn(messages, config::homeFolder());
    conn.bukakoneksi();
    // What an operator needs to compare with config.ini, never the password.
    const config::ConnectionSettings& s = conn.settings();
    out << "database: " << s.databaseName << " on " << s.server << ":" << s.port << ", account "
        << s.user << "\n";
    if (!conn.isConnected()) {
        // MissingSettings and any unlisted failure give 3; a missing or refused account and a
        // refused certificate give 4; a full server gives 5.
        switch (conn.lastFailure()) {
            case config::OpenFailure::MissingSettings:
                out << "server: not tried, config.ini lacks a connection value\n";
                return kNotAnswering;
            case config::OpenFailure::NoTeacherAccount:
                out << "server: not tried, config.ini names no teacher's account (run \"zunctl "
                       "server setup\" on the server's computer)\n";
                return kAccountRefused;
            case config::OpenFailure::AccountRefused:
                out << "server: answers, but refused the teacher's account (\"User\" / "
                       "\"Password\" in config.ini)\n";
                return kAccountRefused;
            case config::OpenFailure::ServerFull:
                out << "server: full (max_connections reached)\n";
                return kServerFull;
            case config::OpenFailure::CertificateRefused:
                // Like a refused account, the set-up of this computer's own server mends it
                // (it pins the certificate it gives the server).
                out << "server: refused in the TLS handshake (not the pinned certificate, or no "
                       "TLS; \"zunctl pin show\" compares them)\n";
                return kAccountRefused;
            default:
                out << "server: not answering\n";
                return kNotAnswering;
        }
    }
    try {
        const QStringList missing = store::missingTables(conn.database());
        // Any missing table ends the check with 1 before the connection limit is looked at.
        if (!missing.isEmpty()) {
            out << "schema: incomplete, missing " << missing.join(QStringLiteral(", ")) << "\n";
            return 1;
        }
        out << "schema: complete\n";
        const int limit = store::maxConnections(conn.database());
        const int participants =
            store::scalar(conn.database(), QStringLiteral("SELECT COUNT(*) FROM t_peserta"))
                .toInt();
        const int needed = store::connectionsForClass(participants);
        out << "max_connections: " << limit << " for " << participants << " participant(s)\n";
        // Too low a limit only warns: the exit code stays 0, since the schema is complete.
        if (limit < needed) {
            out << "warning: max_connections " << limit << " leaves no room for all "
                << participants << " participants at once (about " << needed
                << " needed): pupils beyond it read \"Server penuh\"; on the server computer "
                   "run \"zunctl server setup --class-size "
                << participants << "\"\n";
        }
        return 0;
    } catch (const store::DbError& e) {
        out << "schema: cannot be read (" << e.what() << ")\n";
        return 1;
    }
}

// The first word picks the subcommand, and the flags are read anywhere after it; any other first
// word, or none, prints the usage and returns 2.
const Registrar reg(QStringLiteral("db"), QStringLiteral("db init [--reset] [--yes] | db check"),
                    [](const QStringList& args) {
                        const QString sub = args.value(0);
                        if (sub == QStringLiteral("init")) {
                            return dbInit(hasFlag(args, QStringLiteral("--reset")),
                                          hasFlag(args, QStringLiteral("--yes")));
                        }
                        if (sub == QStringLiteral("check")) {
                            return dbCheck();
                        }
                        QTextStream(stderr)
                            << "usage: zunctl db init [--reset] [--yes] | db check\n";
                        return 2;
                    });

}  // namespace
}  // namespace zun::ctl
