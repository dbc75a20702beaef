// zunctl db init [--reset] | db check: the database of the configured server.
#include <QTextStream>

#include "Command.h"
#include "config/Connection.h"
#include "config/Home.h"
#include "store/Participants.h"
#include "store/Schema.h"
#include "store/Sql.h"

namespace zun::ctl {
namespace {

// Messages go to the terminal instead of boxes.
class ConsoleMessages : public Messages {
  public:
    void show(const QString& text, const QString&, MessageIcon) override {
        QTextStream(stderr) << text << "\n";
    }
    bool askYesNo(const QString&, const QString&, MessageIcon) override { return false; }
    std::optional<QString> inputBox(const QString&, const QString&, const QString&) override {
        return std::nullopt;
    }
};

int dbInit(bool reset) {
    QTextStream out(stdout);
    ConsoleMessages messages;
    const QString home = config::homeFolder();
    config::createConfigIfMissing(home);
    const config::ConnectionSettings s = config::readConnectionSettings(home);
    try {
        if (reset) {
            store::dropDatabase(s);
            out << "dropped database " << s.databaseName << "\n";
        }
        store::createDatabaseIfMissing(s);
        config::Connection conn(messages, home);
        conn.bukakoneksi();
        if (!conn.isConnected()) {
            return 1;
        }
        const QStringList missing = store::missingTables(conn.database());
        // The schema file only adds what is missing (tables, columns), so it also brings an
        // existing database up to date in place.
        out << "schema from " << store::schemaFile() << "\n";
        store::applySqlFile(conn.database(), store::schemaFile());
        if (missing.isEmpty()) {
            out << "database " << s.databaseName << " on " << s.server << ":" << s.port
                << " already has every table; brought up to date, existing data kept\n";
        } else {
            out << "created tables: " << missing.join(QStringLiteral(", ")) << "\n";
        }
        const int hashed = store::hashLegacyPasswords(conn.database());
        if (hashed > 0) {
            out << "hashed " << hashed << " password(s) still stored in plain text\n";
        }
        const int hosts = store::grantPupilRights(conn.database(), s.pupilUser);
        if (hosts > 0) {
            out << "pupils' account " << s.pupilUser << ": views and race functions granted ("
                << hosts << " host(s))\n";
        } else {
            out << "pupils' account " << s.pupilUser
                << " does not exist on this server yet (scripts/db-server creates it); "
                   "run db init again after creating it\n";
        }
        // The seed only adds what is missing (session row, package row, circuits).
        out << "seed from " << store::seedFile() << "\n";
        store::applySqlFile(conn.database(), store::seedFile());
        out << "initial content present (session row, package row, circuits)\n";
        return 0;
    } catch (const store::DbError& e) {
        QTextStream(stderr) << "db init failed: " << e.what() << "\n";
        return 1;
    }
}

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
        switch (conn.lastFailure()) {
            case config::OpenFailure::MissingSettings:
                out << "server: not tried, config.ini lacks a connection value\n";
                break;
            case config::OpenFailure::AccountRefused:
                out << "server: answering, but it refused the account (\"User\" / "
                       "\"Password\" in config.ini)\n";
                break;
            default:
                out << "server: not answering\n";
                break;
        }
        return 1;
    }
    try {
        const QStringList missing = store::missingTables(conn.database());
        if (!missing.isEmpty()) {
            out << "schema: incomplete, missing " << missing.join(QStringLiteral(", ")) << "\n";
            return 1;
        }
        out << "schema: complete\n";
        return 0;
    } catch (const store::DbError& e) {
        out << "schema: cannot be read (" << e.what() << ")\n";
        return 1;
    }
}

const Registrar reg(QStringLiteral("db"), QStringLiteral("db init [--reset] | db check"),
                    [](const QStringList& args) {
                        const QString sub = args.value(0);
                        if (sub == QStringLiteral("init")) {
                            return dbInit(hasFlag(args, QStringLiteral("--reset")));
                        }
                        if (sub == QStringLiteral("check")) {
                            return dbCheck();
                        }
                        QTextStream(stderr) << "usage: zunctl db init [--reset] | db check\n";
                        return 2;
                    });

}  // namespace
}  // namespace zun::ctl
