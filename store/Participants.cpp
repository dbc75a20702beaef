#include "store/Participants.h"

#include "config/PupilAccountName.h"

#include "store/OwnAccount.h"
#include "store/Passwords.h"
#include "store/PupilAccounts.h"
#include "store/Sql.h"

#include <algorithm>
#include <utility>

namespace zun::store {
namespace {

const QString kColumns = QStringLiteral("id_peserta, nama, kelas, warna, kategori");

Participant fromRow(const Rows& q) {
    Participant p;
    p.id = text(q.value(0));
    p.nama = text(q.value(1));
    p.kelas = text(q.value(2));
    p.warna = q.value(3);
    p.kategori = text(q.value(4));
    return p;
}

}  // namespace

namespace {

// The login function's answer for a row still in the argon2id form.
const QString kOldForm = QStringLiteral("LAMA");
// Its answer while the id or the address must wait, followed by the seconds.
const QString kWait = QStringLiteral("TUNGGU:");

QString loginToken(const QSqlDatabase& db, const QString& id, const QString& password) {
    return text(scalar(db, QStringLiteral("SELECT zun_masuk(?, ?)"), {id, password}));
}

// The argon2id form cannot be checked by the server. Only an account that may read the
// password column (the teacher's) checks it here and stores the server's form instead; the
// pupils' account is refused by the database. True when the row was converted.
bool convertOldForm(const QSqlDatabase& db, const QString& id, const QString& password) {
    const QString stored =
        text(scalar(db, QStringLiteral("SELECT pass FROM t_peserta WHERE id_peserta = ?"), {id}));
    if (!verifyPassword(stored, password)) {
        return false;
    }
    return execute(db,
                   QStringLiteral("UPDATE t_peserta SET pass = zun_hash_baru(?) WHERE "
                                  "id_peserta = ? AND BINARY pass = ?"),
                   {password, id, stored}) == 1;
}

}  // namespace

std::optional<Participant> findByCredentials(const QSqlDatabase& db, const QString& id,
                                             const QString& password, LoginRefusal* why,
                                             int* waitSeconds) {
    if (why) {
        *why = LoginRefusal::WrongCredentials;
    }
    if (isOwnAccount(db)) {
        // The server checked the password when this pupil's own account logged in; an id
        // typed for another account is not this one's.
        const std::optional<QString> owner = participantOfConnection(db);
        if (!owner || config::pupilAccountName(db.databaseName(), id) != db.userName()) {
            return std::nullopt;
        }
        return findParticipant(db, *owner);
    }
    QString token = loginToken(db, id, password);
    if (token.startsWith(kWait)) {
        if (why) {
            *why = LoginRefusal::TooManyAttempts;
        }
        if (waitSeconds) {
            *waitSeconds = std::max(1, token.mid(kWait.size()).toInt());
        }
        return std::nullopt;
    }
    if (token == kOldForm) {
        bool converted = false;
        try {
            converted = convertOldForm(db, id, password);
        } catch (const DbError& e) {
            if (e.connectionLost()) {
                throw;
            }
            // No right to read passwords: this machine holds the pupils' account.
            if (why) {
                *why = LoginRefusal::OldPasswordForm;
            }
            return std::nullopt;
        }
        token = converted ? loginToken(db, id, password) : QString();
    }
    if (token.isEmpty() || token == kOldForm || token.startsWith(kWait)) {
        return std::nullopt;
    }
    std::optional<Participant> found = findParticipant(db, id);
    if (found && mayMakePupilAccounts(db) && !hasPupilAccount(db, found->id)) {
        // Registered before pupils had accounts of their own: the password just checked
        // makes it, so the pupil's machine takes the same login from now on. A password the
        // server refuses for an account (an empty one of old rows) makes none; the login on
        // this machine stands.
        try {
            savePupilAccount(db, found->id, password);
        } catch (const DbError& e) {
            if (e.connectionLost()) {
                throw;
            }
            execute(db, QStringLiteral("UPDATE t_peserta SET akun = NULL WHERE id_peserta = ?"),
                    {found->id});
        }
    }
    return found;
}

std::optional<Participant> findParticipant(const QSqlDatabase& db, const QString& id) {
    Rows q = query(db,
                   QStringLiteral("SELECT ") + kColumns +
                       QStringLiteral(" FROM v_peserta WHERE id_peserta = ?"),
                   {id});
    if (q.next()) {
        return fromRow(q);
    }
    return std::nullopt;
}

bool participantIdTakenExactly(const QSqlDatabase& db, const QString& id) {
    Rows q =
        query(db, QStringLiteral("SELECT id_peserta FROM v_peserta WHERE id_peserta = ?"), {id});
    while (q.next()) {
        if (text(q.value(0)) == id) {
            return true;
        }
    }
    return false;
}

bool participantIdTaken(const QSqlDatabase& db, const QString& id) {
    return scalar(db, QStringLiteral("SELECT COUNT(*) FROM v_peserta WHERE id_peserta = ?"), {id})
               .toInt() > 0;
}

void insertParticipant(const QSqlDatabase& db, const Participant& p, const QString& password) {
    // Through the registration function: the server hashes the password.
    query(db, QStringLiteral("SELECT zun_daftar(?, ?, ?, ?, ?, ?)"),
          {p.id, password, p.nama, p.kelas, p.warna, p.kategori});
    if (!mayMakePupilAccounts(db)) {
        return;
    }
    try {
        savePupilAccount(db, p.id, password);
    } catch (const DbError&) {
        // A participant who cannot log in is no participant: the row goes again.
        execute(db, QStringLiteral("DELETE FROM t_peserta WHERE id_peserta = ?"), {p.id});
        throw;
    }
}

void insertParticipants(const QSqlDatabase& db,
                        const QList<std::pair<Participant, QString>>& rowsWithPasswords) {
    QSqlDatabase conn = db;
    if (!conn.transaction()) {
        throw DbError(QStringLiteral("cannot start a transaction"), !conn.isOpen());
    }
    try {
        for (const auto& [p, password] : rowsWithPasswords) {
            execute(db,
                    QStringLiteral("INSERT INTO t_peserta (id_peserta, nama, kelas, pass, warna, "
                                   "kategori) VALUES (?, ?, ?, zun_hash_baru(?), ?, ?)"),
                    {p.id, p.nama, p.kelas, password, p.warna, p.kategori});
        }
    } catch (const DbError&) {
        conn.rollback();
        throw;
    }
    if (!conn.commit()) {
        conn.rollback();
        throw DbError(QStringLiteral("the transaction was not committed"), !conn.isOpen());
    }
    if (!mayMakePupilAccounts(db)) {
        return;
    }
    // Accounts are made outside the transaction (the server commits around each account
    // statement): when one fails, the accounts made so far and the new rows go again, so the
    // file is still stored whole or not at all.
    QStringList made;
    try {
        for (const auto& [p, password] : rowsWithPasswords) {
            savePupilAccount(db, p.id, password);
            made << p.id;
        }
    } catch (const DbError&) {
        for (const auto& [p, password] : rowsWithPasswords) {
            try {
                if (made.contains(p.id)) {
                    dropPupilAccount(db, p.id);
                }
                execute(db, QStringLiteral("DELETE FROM t_peserta WHERE id_peserta = ?"), {p.id});
            } catch (const DbError&) {
                // The connection went: what is left shows in the list for the teacher.
            }
        }
        throw;
    }
}

bool storedPasswordMatches(const QSqlDatabase& db, const QString& id, const QString& plain) {
    return scalar(db,
                  QStringLiteral("SELECT COUNT(*) FROM t_peserta WHERE id_peserta = ? AND "
                                 "zun_cocok(pass, ?) = 1"),
                  {id, plain})
               .toInt() == 1;
}

QList<Participant> listParticipants(const QSqlDatabase& db) {
    Rows q = query(
        db, QStringLiteral("SELECT ") + kColumns + QStringLiteral(" FROM t_peserta ORDER BY id"));
    QList<Participant> out;
    while (q.next()) {
        out << fromRow(q);
    }
    return out;
}

QList<Participant> listParticipantsVisibleToPupils(const QSqlDatabase& db) {
    Rows q = query(
        db, QStringLiteral("SELECT ") + kColumns + QStringLiteral(" FROM v_peserta ORDER BY id"));
    QList<Participant> out;
    while (q.next()) {
        out << fromRow(q);
    }
    return out;
}

int deleteParticipant(const QSqlDatabase& db, const QString& id) {
    if (mayMakePupilAccounts(db)) {
        dropPupilAccount(db, id);
    }
    return execute(db, QStringLiteral("DELETE FROM t_peserta WHERE id_peserta = ?"), {id});
}

}  // namespace zun::store

namespace zun::store {

int hashLegacyPasswords(const QSqlDatabase& db) {
    // A legacy value compared without regard to trailing blanks, as the database compares.
    return execute(db, QStringLiteral("UPDATE t_peserta SET pass = zun_hash_baru(TRIM(TRAILING "
                                      "' ' FROM COALESCE(pass, ''))) WHERE COALESCE(pass, '') "
                                      "NOT LIKE '$sha2i$%' AND COALESCE(pass, '') NOT LIKE "
                                      "'$argon2%'"));
}

}  // namespace zun::store
