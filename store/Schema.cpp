/*
 * Sets up and inspects the race database. Short-lived server connections create or drop the
 * database, and applySqlFile feeds SQL files to the server one statement at a time. The grant
 * helpers give the pupils' account or role SELECT on the listed views and EXECUTE on the listed
 * functions and procedures. Data files are looked up beside the installed program first, then in
 * the source tree. The permission checks rethrow a lost connection but turn any other refusal into
 * a 0 or false result.
 */
#include "store/Schema.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlError>

#include "config/Connection.h"
#include "config/Home.h"
#include "config/TlsTrust.h"
#include "store/Sql.h"

namespace zun::store {

using config::ConnectionSettings;
using config::uniqueConnectionName;

namespace {

// Runs fn on a short-lived connection to the server without a chosen database.
template <typename Fn>
void withServer(const ConnectionSettings& s, Fn fn) {
    // A unique name keeps this connection apart from any other in the process. The inner block
    // ends db's scope before removeDatabase, which Qt needs so that no handle to the connection is
    // still alive.
    const QString name = uniqueConnectionName(QStringLiteral("zun-admin"));
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"), name);
        db.setHostName(s.server);
        // The port is stored as text; toInt gives 0 when it is not a number.
        db.setPort(s.port.toInt());
        db.setUserName(s.user);
        db.setPassword(s.password);
        db.setConnectOptions(
            QStringLiteral("MYSQL_OPT_CONNECT_TIMEOUT=3;") +
            config::tlsConnectOptions(s.home.isEmpty() ? config::homeFolder() : s.home, s.server,
                                      s.port.toInt()));
        // The error text is taken first. Then db is reset so no live handle remains when the
        // connection is removed, and only then is the error thrown.
        if (config::openSecured(db) != config::OpenFailure::None) {
            const QString error = db.lastError().text();
            db = QSqlDatabase();
            QSqlDatabase::removeDatabase(name);
            throw DbError(error, true);
        }
        // An exception from fn first closes and removes the connection, so a failed statement
        // leaves no registered connection behind.
        try {
            fn(db);
        } catch (...) {
            db.close();
            db = QSqlDatabase();
            QSqlDatabase::removeDatabase(name);
            throw;
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
}

// The installed copy (relative to the program, so that an installed tree can move), else the
// copy in the source folder of a development build.
QString dataFile(const QString& name) {
    // Without a QCoreApplication the program's folder is unknown, so only the source-folder path
    // is returned.
    if (QCoreApplication::instance()) {
        const QString installed =
            QDir::cleanPath(QCoreApplication::applicationDirPath() +
                            QStringLiteral("/" ZUN_DATA_FROM_BIN "/db/") + name);
        if (QFileInfo::exists(installed)) {
            return installed;
        }
    }
    // This path is not checked; a missing file shows up later as applySqlFile's "cannot read"
    // error.
    return QStringLiteral(ZUN_SOURCE_DIR "/db/") + name;
}

}  // namespace

QStringList tableNames() {
    return {QStringLiteral("t_peserta"),    QStringLiteral("t_penyisihan"),
            QStringLiteral("t_race"),       QStringLiteral("t_det_race"),
            QStringLiteral("t_paket"),      QStringLiteral("t__sirkuit"),
            QStringLiteral("t_det_sirkuit")};
}

void createDatabaseIfMissing(const ConnectionSettings& settings) {
    withServer(settings, [&](const QSqlDatabase& db) {
        // The database name goes through quotedIdentifier because an identifier cannot be a bound
        // parameter. IF NOT EXISTS leaves an existing database, and its character set, untouched.
        query(db, QStringLiteral("CREATE DATABASE IF NOT EXISTS ") +
                      quotedIdentifier(settings.databaseName) +
                      QStringLiteral(" CHARACTER SET utf8mb4 COLLATE utf8mb4_general_ci"));
    });
}

void dropDatabase(const ConnectionSettings& settings) {
    withServer(settings, [&](const QSqlDatabase& db) {
        query(db,
              QStringLiteral("DROP DATABASE IF EXISTS ") + quotedIdentifier(settings.databaseName));
    });
}

void applySqlFile(const QSqlDatabase& db, const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        throw DbError(QStringLiteral("cannot read ") + path, false);
    }
    QString statement;
    // Routine bodies hold ";" themselves: a "DELIMITER x" line (as the mariadb client reads
    // it) sets what ends a statement until the next one.
    QString delimiter = QStringLiteral(";");
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine());
        const QString trimmed = line.trimmed();
        // A comment line is skipped only between statements; inside a statement it is kept and
        // sent to the server.
        if (trimmed.startsWith(QStringLiteral("--")) && statement.trimmed().isEmpty()) {
            continue;
        }
        // A DELIMITER line counts only between statements, and mid(10) drops the ten characters of
        // "DELIMITER ". For example, "DELIMITER //" makes "//" the end mark until the next
        // DELIMITER line.
        if (statement.trimmed().isEmpty() &&
            trimmed.startsWith(QStringLiteral("DELIMITER "), Qt::CaseInsensitive)) {
            delimiter = trimmed.mid(10).trimmed();
            continue;
        }
        statement += line;
        // Only a line whose trimmed text ends with the delimiter closes a statement, so a
        // delimiter in the middle of a line does not split it.
        if (trimmed.endsWith(delimiter)) {
            QString complete = statement.trimmed();
            // A ";" is sent along with the statement, while any other delimiter is cut off. For
            // example, with "//" the line "END//" is sent as "END".
            complete.chop(delimiter == QStringLiteral(";") ? 0 : delimiter.size());
            query(db, complete);
            statement.clear();
        }
    }
    // Text after the last delimiter, such as a final statement that lacks one, still runs.
    if (!statement.trimmed().isEmpty()) {
        query(db, statement.trimmed());
    }
}

QStringList missingTables(const QSqlDatabase& db) {
    QStringList missing;
    // Each table name is one bound query against DATABASE(). With no database chosen, DATABASE()
    // is NULL, the count is 0, and every table is reported missing.
    for (const QString& t : tableNames()) {
        const QVariant n =
            scalar(db,
                   QStringLiteral("SELECT COUNT(*) FROM information_schema.tables "
                                  "WHERE table_schema = DATABASE() AND table_name = ?"),
                   {t});
        if (n.toInt() == 0) {
            missing << t;
        }
    }
    return missing;
}

namespace {

// What the pupils' account may use: the views without passwords and the race functions.
const char* const kPupilViews[] = {"v_peserta",     "v_penyisihan", "v_race",
                                   "v_det_race",    "v_paket",      "v__sirkuit",
                                   "v_det_sirkuit", "v_klasemen",   "v_klasemen_berubah"};
const char* const kPupilFunctions[] = {"zun_masuk", "zun_daftar", "zun_klaim",       "zun_status",
                                       "zun_lepas", "zun_catat",  "zun_selesai",     "zun_jawab",
                                       "zun_hadir", "zun_detak",  "zun_akun_peserta"};
// The race screens' procedures (invoker's rights: a pupil reaches the tables only through the
// functions above).
const char* const kPupilProcedures[] = {"zun_putaran", "zun_jawab_hitung"};

void grantPupilRightsTo(const QSqlDatabase& db, const QString& databaseName,
                        const QString& grantee) {
    // Each grant is its own statement; the first refused grant throws, and the grants before it
    // stay given.
    const QString database = quotedIdentifier(databaseName);
    for (const char* view : kPupilViews) {
        query(db, QStringLiteral("GRANT SELECT ON %1.%2 TO %3")
                      .arg(database, quotedIdentifier(QString::fromLatin1(view)), grantee));
    }
    for (const char* function : kPupilFunctions) {
        query(db, QStringLiteral("GRANT EXECUTE ON FUNCTION %1.%2 TO %3")
                      .arg(database, quotedIdentifier(QString::fromLatin1(function)), grantee));
    }
    for (const char* procedure : kPupilProcedures) {
        query(db, QStringLiteral("GRANT EXECUTE ON PROCEDURE %1.%2 TO %3")
                      .arg(database, quotedIdentifier(QString::fromLatin1(procedure)), grantee));
    }
}

}  // namespace

int grantPupilRights(const QSqlDatabase& db, const QString& pupilUser) {
    return grantPupilRights(db, db.databaseName(), pupilUser);
}

int grantPupilRights(const QSqlDatabase& db, const QString& databaseName,
                     const QString& pupilUser) {
    QStringList hosts;
    // Hosts are gathered first and granted afterwards. An account that exists for both "localhost"
    // and "%" gets every grant once per host, and the function returns 2.
    try {
        Rows q =
            query(db, QStringLiteral("SELECT Host FROM mysql.user WHERE User = ?"), {pupilUser});
        while (q.next()) {
            hosts << text(q.value(0));
        }
    } catch (const DbError& e) {
        // An account that may not read the account names cannot grant either.
        if (e.connectionLost()) {
            // A lost connection propagates. Any other failure to read mysql.user means no grant is
            // tried and 0 is returned.
            throw;
        }
        return 0;
    }
    // std::as_const keeps the range-for from detaching the QStringList.
    for (const QString& host : std::as_const(hosts)) {
        grantPupilRightsTo(db, databaseName, quotedAccount(pupilUser, host));
    }
    return static_cast<int>(hosts.size());
}

bool grantPupilRoleRights(const QSqlDatabase& db, const QString& databaseName) {
    try {
        // The grants go to the fixed role name. A refusal part-way through returns false, and the
        // grants made before it stay in place.
        grantPupilRightsTo(db, databaseName, quotedIdentifier(QStringLiteral("zun_peran_peserta")));
        return true;
    } catch (const DbError& e) {
        // No such role (a server its set-up has not converted yet), or no right to grant.
        if (e.connectionLost()) {
            throw;
        }
        return false;
    }
}

bool mayAdminister(const QSqlDatabase& db) {
    try {
        // LIMIT 0 fetches no rows, but the server still checks the SELECT right on column pass, so
        // only the permission is tested.
        query(db, QStringLiteral("SELECT pass FROM t_peserta LIMIT 0"));
        return true;
    } catch (const DbError& e) {
        if (e.connectionLost()) {
            throw;
        }
        return false;
    }
}

QString schemaFile() {
    return dataFile(QStringLiteral("schema.sql"));
}
QString accountsFile() {
    return dataFile(QStringLiteral("accounts.sql"));
}

QString seedFile() {
    return dataFile(QStringLiteral("seed.sql"));
}

}  // namespace zun::store
