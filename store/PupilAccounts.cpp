/*
 * Manages each participant's own database account on the race server. An administrator connection
 * installs the pupils' role, the account procedures and two server-wide settings once; after that,
 * a teacher's connection creates, re-passwords, removes and unblocks accounts only through those
 * procedures. The akun column of t_peserta is the state they share: savePupilAccount writes it
 * before calling the procedure, the drop functions read it to find the account to remove, and the
 * listing and check functions test it for null.
 */
#include "store/PupilAccounts.h"

#include "config/PupilAccountName.h"
#include "store/Schema.h"
#include "store/Sql.h"

namespace zun::store {
namespace {

// Each account in teacherAccounts is granted EXECUTE on all three; mayMakePupilAccounts tests only
// for the first.
const char* const kAccountProcedures[] = {"zun_akun_simpan", "zun_akun_hapus", "zun_akun_buka"};

// Wrong passwords in a row after which the server refuses an account until the teacher lets
// it in again ("Izinkan Login Ulang"): far more than a pupil mistypes, far too few to guess.
constexpr int kPasswordErrors = 10;

}  // namespace

QStringList installPupilAccounts(const QSqlDatabase& admin, const QString& databaseName,
                                 const QStringList& teacherAccounts) {
    QStringList done;
    const QString role = quotedIdentifier(QString::fromLatin1(kPupilRole));
    query(admin, QStringLiteral("CREATE ROLE IF NOT EXISTS %1").arg(role));
    grantPupilRoleRights(admin, databaseName);
    // Making the race database current here means applySqlFile creates the account procedures in
    // it, so the grants below can name them with that database as prefix.
    query(admin, QStringLiteral("USE %1").arg(quotedIdentifier(databaseName)));
    applySqlFile(admin, accountsFile());
    for (const QString& account : teacherAccounts) {
        for (const char* procedure : kAccountProcedures) {
            // The account string is put in unquoted, so it must already arrive in quoted
            // 'user'@'host' form.
            query(admin, QStringLiteral("GRANT EXECUTE ON PROCEDURE %1.%2 TO %3")
                             .arg(quotedIdentifier(databaseName),
                                  quotedIdentifier(QString::fromLatin1(procedure)), account));
        }
    }
    done << QStringLiteral("pupils' role %1 and the procedures that make each pupil's account")
                .arg(QString::fromLatin1(kPupilRole));
    const qlonglong errors =
        scalar(admin, QStringLiteral("SELECT @@GLOBAL.max_password_errors")).toLongLong();
    // The server's limit is only ever lowered: a server set to 3 keeps 3, while one set to 100 is
    // brought down to 10.
    if (errors > kPasswordErrors) {
        query(admin, QStringLiteral("SET GLOBAL max_password_errors = %1").arg(kPasswordErrors));
    }
    done << QStringLiteral(
                "an account is refused after %1 wrong passwords in a row until the "
                "teacher lets it in again")
                .arg(kPasswordErrors);
    // The event that ends a pupil's statement after 5 seconds runs on the scheduler.
    if (text(scalar(admin, QStringLiteral("SELECT @@GLOBAL.event_scheduler"))) !=
        QStringLiteral("ON")) {
        query(admin, QStringLiteral("SET GLOBAL event_scheduler = ON"));
    }
    done << QStringLiteral("a pupil's statement ends after 5 seconds");
    // Three lines, one per step, in the order the steps ran.
    return done;
}

bool mayMakePupilAccounts(const QSqlDatabase& db) {
    // Counts routines named zun_akun_simpan in the connection's current database; any count above
    // zero is true.
    return scalar(db,
                  QStringLiteral("SELECT COUNT(*) FROM information_schema.ROUTINES WHERE "
                                 "ROUTINE_SCHEMA = DATABASE() AND ROUTINE_NAME = ?"),
                  {QStringLiteral("zun_akun_simpan")})
               .toInt() > 0;
}

void savePupilAccount(const QSqlDatabase& db, const QString& participantId,
                      const QString& password) {
    // The name is derived from the connection's database name and the participant id, so the same
    // pupil gets a different account name in each race database.
    const QString account = config::pupilAccountName(db.databaseName(), participantId);
    // The row first: the unique key refuses a name another participant's account has, before
    // any account changes.
    const int rows =
        execute(db, QStringLiteral("UPDATE t_peserta SET akun = ? WHERE id_peserta = ?"),
                {account, participantId});
    // Zero updated rows alone is not treated as a missing participant; a separate count decides,
    // so an existing participant always goes on to the CALL.
    if (rows == 0 &&
        scalar(db, QStringLiteral("SELECT COUNT(*) FROM t_peserta WHERE id_peserta = ?"),
               {participantId})
                .toInt() == 0) {
        // Thrown before any account is created or changed.
        throw DbError(QStringLiteral("no participant %1").arg(participantId), false);
    }
    // The procedure receives the password after config::pupilAccountPassword has processed it, not
    // the text as typed.
    query(db, QStringLiteral("CALL zun_akun_simpan(?, ?)"),
          {account, config::pupilAccountPassword(password)});
}

void dropPupilAccount(const QSqlDatabase& db, const QString& participantId) {
    const QString account = text(scalar(
        db, QStringLiteral("SELECT akun FROM t_peserta WHERE id_peserta = ?"), {participantId}));
    // An empty name means no account is recorded, so nothing is called.
    if (!account.isEmpty()) {
        query(db, QStringLiteral("CALL zun_akun_hapus(?)"), {account});
    }
}

void dropPupilAccountsOf(const QSqlDatabase& db) {
    QStringList accounts;
    {
        Rows q = query(db, QStringLiteral("SELECT akun FROM t_peserta WHERE akun IS NOT NULL"));
        while (q.next()) {
            accounts << text(q.value(0));
        }
    }
    for (const QString& account : std::as_const(accounts)) {
        query(db, QStringLiteral("CALL zun_akun_hapus(?)"), {account});
    }
}

bool unblockPupilAccounts(const QSqlDatabase& db) {
    try {
        query(db, QStringLiteral("CALL zun_akun_buka()"));
        return true;
    } catch (const DbError& e) {
        // Only a lost connection propagates; every other DbError is taken to mean this account
        // cannot call the procedure.
        if (e.connectionLost()) {
            throw;
        }
        return false;
    }
}

QStringList participantsWithoutAccount(const QSqlDatabase& db) {
    // Ordered by id, so the participants come in the order their rows were added.
    Rows q = query(db, QStringLiteral("SELECT id_peserta FROM t_peserta WHERE akun IS NULL "
                                      "ORDER BY id"));
    QStringList ids;
    while (q.next()) {
        ids << text(q.value(0));
    }
    return ids;
}

bool hasPupilAccount(const QSqlDatabase& db, const QString& participantId) {
    return scalar(db,
                  QStringLiteral("SELECT COUNT(*) FROM t_peserta WHERE id_peserta = ? AND akun "
                                 "IS NOT NULL"),
                  {participantId})
               .toInt() > 0;
}

std::optional<QString> participantOfConnection(const QSqlDatabase& db) {
    const QVariant id = scalar(db, QStringLiteral("SELECT zun_akun_peserta()"));
    // A null from zun_akun_peserta marks an account that belongs to no participant.
    if (id.isNull()) {
        return std::nullopt;
    }
    return id.toString();
}

}  // namespace zun::store
