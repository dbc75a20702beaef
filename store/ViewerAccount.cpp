/*
 * Creates and removes the database account that the race web service reads with. A fixed role gets
 * SELECT on a fixed list of views. installViewerAccount creates that role and grants its rights,
 * then for each local host (and '%' when on a LAN) creates the account, resets its password and
 * connection cap, grants the role and makes it the default. Account and grant statements run as
 * text with quoted names and literals, because their values cannot be bound. newViewerPassword
 * draws the password from libsodium's random source.
 */
#include "store/ViewerAccount.h"

#include <sodium.h>

#include "store/Sql.h"

namespace zun::store {
namespace {

// What the shared race read and the class view read; no answers (v_det_race), no passwords.
const char* const kViewerViews[] = {"v_peserta", "v_penyisihan", "v_race",
                                    "v_paket",   "v__sirkuit",   "v_det_sirkuit"};

// The server keeps an account apart for each host, and a local client may arrive under any of
// these three names.
const char* const kLocalHosts[] = {"localhost", "127.0.0.1", "::1"};

// The service holds one connection, and a moment's second one while reconnecting.
constexpr int kViewerConnections = 4;

}  // namespace

bool grantViewerRoleRights(const QSqlDatabase& db, const QString& databaseName) {
    const QString role = quotedIdentifier(QString::fromLatin1(kViewerRole));
    try {
        // Grants run one view at a time, and any made before a refusal stay in place.
        for (const char* view : kViewerViews) {
            execute(db, QStringLiteral("GRANT SELECT ON %1.%2 TO %3")
                            .arg(quotedIdentifier(databaseName),
                                 quotedIdentifier(QString::fromLatin1(view)), role));
        }
        return true;
    } catch (const DbError& e) {
        if (e.connectionLost()) {
            throw;
        }
        return false;
    }
}

QStringList installViewerAccount(const QSqlDatabase& admin, const QString& databaseName,
                                 const QString& user, const QString& password, bool lan) {
    if (password.isEmpty()) {
        throw DbError(QStringLiteral("the viewer account needs a password"), false);
    }
    const QString role = quotedIdentifier(QString::fromLatin1(kViewerRole));
    execute(admin, QStringLiteral("CREATE ROLE IF NOT EXISTS %1").arg(role));
    // A lost connection throws out of the install here, but a refused grant does not stop it.
    grantViewerRoleRights(admin, databaseName);
    QStringList hosts;
    for (const char* h : kLocalHosts) {
        hosts << QString::fromLatin1(h);
    }
    if (lan) {
        hosts << QStringLiteral("%");
    }
    for (const QString& host : std::as_const(hosts)) {
        const QString account = quotedAccount(user, host);
        execute(admin, QStringLiteral("CREATE USER IF NOT EXISTS %1 IDENTIFIED BY %2")
                           .arg(account, quotedText(password)));
        // CREATE USER IF NOT EXISTS leaves an existing account's password as it was. This
        // statement therefore sets the password again and caps the account at kViewerConnections
        // connections.
        execute(admin, QStringLiteral("ALTER USER %1 IDENTIFIED BY %2 WITH MAX_USER_CONNECTIONS %3")
                           .arg(account, quotedText(password))
                           .arg(kViewerConnections));
        execute(admin, QStringLiteral("GRANT %1 TO %2").arg(role, account));
        // Without a default role, each of the account's connections would have to set the role
        // itself before it could read the views.
        execute(admin, QStringLiteral("SET DEFAULT ROLE %1 FOR %2").arg(role, account));
    }
    return {QStringLiteral("viewer account %1 for the race web service (reads the views only, "
                           "generated password in config.ini only)")
                .arg(user)};
}

void dropViewerAccount(const QSqlDatabase& admin, const QString& user) {
    QStringList hosts;
    // Hosts come from mysql.user, so the account is dropped on every host it has, including hosts
    // not added here. An unknown user drops nothing.
    Rows q = query(admin, QStringLiteral("SELECT Host FROM mysql.user WHERE User = ?"), {user});
    while (q.next()) {
        hosts << text(q.value(0));
    }
    for (const QString& host : std::as_const(hosts)) {
        execute(admin, QStringLiteral("DROP USER IF EXISTS %1").arg(quotedAccount(user, host)));
    }
}

QString newViewerPassword() {
    // sodium_init returns 1 when libsodium is already initialised, so only a negative result stops
    // the call.
    if (sodium_init() < 0) {
        throw DbError(QStringLiteral("no random source for the viewer's password"), false);
    }
    // The alphabet leaves out I, O, l, 0 and 1, which leaves 57 characters. sizeof counts the
    // terminating null, so subtracting 1 gives randombytes_uniform the bound 57, and each index
    // from 0 to 56 is equally likely.
    static const char kAlphabet[] = "ABCDEFGHJKLMNPQRSTUVWXYZabcdefghijkmnopqrstuvwxyz23456789";
    QString p;
    // 32 draws from 57 characters give about 187 bits.
    for (int i = 0; i < 32; ++i) {
        p += QLatin1Char(kAlphabet[randombytes_uniform(sizeof kAlphabet - 1)]);
    }
    return p;
}

}  // namespace zun::store
