#include "store/ClassServer.h"

#include "store/Schema.h"
#include "store/Sql.h"

namespace zun::store {
namespace {

// The hosts a program on the server machine itself connects from.
const char* const kLocalHosts[] = {"localhost", "127.0.0.1", "::1"};
// Any other host: the class's machines.
constexpr const char* kOtherHosts = "%";

// The account exists for host and takes password (a changed password reaches an account made
// by an earlier set-up).
void ensureAccount(const QSqlDatabase& db, const QString& user, const QString& host,
                   const QString& password) {
    const QString account = quotedAccount(user, host);
    query(db, QStringLiteral("CREATE USER IF NOT EXISTS %1 IDENTIFIED BY %2")
                  .arg(account, quotedText(password)));
    query(db, QStringLiteral("ALTER USER %1 IDENTIFIED BY %2").arg(account, quotedText(password)));
}

// A database name in a GRANT, where "_" and "%" are wildcards unless escaped.
QString grantPattern(const QString& name) {
    QString escaped = name;
    escaped.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    escaped.replace(QLatin1Char('_'), QStringLiteral("\\_"));
    escaped.replace(QLatin1Char('%'), QStringLiteral("\\%"));
    return quotedIdentifier(escaped);
}

}  // namespace

int connectionsForClass(int classSize) {
    // About one connection per pupil's program at a time; 50 for the teacher's program (its
    // screens and worker), the class view, a replica's and the operator's tools.
    return classSize + 50;
}

QStringList prepareClassServer(const QSqlDatabase& admin, const ClassServerPlan& plan) {
    QStringList done;
    const QString database = quotedIdentifier(plan.databaseName);
    query(admin, QStringLiteral("CREATE DATABASE IF NOT EXISTS %1 CHARACTER SET utf8mb4 "
                                "COLLATE utf8mb4_general_ci")
                     .arg(database));
    done << QStringLiteral("database %1 present (existing data kept)").arg(plan.databaseName);

    const bool teacherIsRoot = plan.teacherUser == QStringLiteral("root");
    if (!teacherIsRoot) {
        for (const char* host : kLocalHosts) {
            const QString h = QString::fromLatin1(host);
            ensureAccount(admin, plan.teacherUser, h, plan.teacherPassword);
            const QString account = quotedAccount(plan.teacherUser, h);
            query(admin, QStringLiteral("GRANT ALL PRIVILEGES ON %1.* TO %2 WITH GRANT OPTION")
                             .arg(grantPattern(plan.databaseName), account));
            // `zunctl simulate` races in a throwaway database of its own beside the real one.
            query(admin,
                  QStringLiteral("GRANT ALL PRIVILEGES ON %1.* TO %2 WITH GRANT OPTION")
                      .arg(grantPattern(plan.databaseName + QStringLiteral("_simulasi")), account));
            // Which hosts the pupils' account exists for, so that `zunctl db init` can grant
            // it the rights of a later schema; the names only, never a password hash.
            query(admin,
                  QStringLiteral("GRANT SELECT (User, Host) ON mysql.user TO %1").arg(account));
        }
        done << QStringLiteral(
                    "teacher's account %1 on this computer, with a generated password "
                    "(in config.ini only)")
                    .arg(plan.teacherUser);
    }
    const QString other = QString::fromLatin1(kOtherHosts);
    if (plan.teacherForOtherHosts) {
        ensureAccount(admin, plan.teacherUser, other, plan.teacherPassword);
        query(admin,
              QStringLiteral("GRANT ALL PRIVILEGES ON %1.* TO %2")
                  .arg(grantPattern(plan.databaseName), quotedAccount(plan.teacherUser, other)));
        done << QStringLiteral("teacher's account %1 for other computers (race database only)")
                    .arg(plan.teacherUser);
    } else {
        // Earlier set-ups opened the teacher's account (and root) to every host with the
        // published password: nothing but the pupils' account stays reachable from the class.
        int dropped = 0;
        for (const QString& user : {plan.teacherUser, QStringLiteral("root")}) {
            const int n = scalar(admin,
                                 QStringLiteral("SELECT COUNT(*) FROM mysql.user "
                                                "WHERE User = ? AND Host = ?"),
                                 {user, other})
                              .toInt();
            if (n > 0) {
                query(admin, QStringLiteral("DROP USER %1").arg(quotedAccount(user, other)));
                ++dropped;
            }
        }
        if (dropped > 0) {
            done << QStringLiteral("removed the teacher's account for other computers");
        }
    }

    // Each pupil logs in with an own account (store/PupilAccounts.h): the account all pupils
    // shared in earlier set-ups, which one pupil could lock, flood or kill for everyone, goes.
    int sharedDropped = 0;
    {
        QStringList hosts;
        Rows q = query(admin, QStringLiteral("SELECT Host FROM mysql.user WHERE User = ?"),
                       {plan.pupilUser});
        while (q.next()) {
            hosts << text(q.value(0));
        }
        for (const QString& host : std::as_const(hosts)) {
            query(admin, QStringLiteral("DROP USER %1").arg(quotedAccount(plan.pupilUser, host)));
            ++sharedDropped;
        }
    }
    if (sharedDropped > 0) {
        done << QStringLiteral(
                    "removed the pupils' shared account %1: each pupil logs in with "
                    "an own account")
                    .arg(plan.pupilUser);
    }

    if (plan.maxConnections > 0) {
        const int now = maxConnections(admin);
        if (now != plan.maxConnections) {
            query(admin,
                  QStringLiteral("SET GLOBAL max_connections = %1").arg(plan.maxConnections));
        }
        done << QStringLiteral("max_connections %1 (was %2)").arg(plan.maxConnections).arg(now);
    }
    return done;
}

int maxConnections(const QSqlDatabase& db) {
    return scalar(db, QStringLiteral("SELECT @@GLOBAL.max_connections")).toInt();
}

}  // namespace zun::store
