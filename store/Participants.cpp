#include "store/Participants.h"

#include <QSqlQuery>

#include "store/Passwords.h"
#include "store/Sql.h"

#include <utility>
#include <vector>

namespace zun::store {
namespace {

const QString kColumns = QStringLiteral("id_peserta, nama, kelas, warna, kategori");

Participant fromRow(const QSqlQuery& q) {
    Participant p;
    p.id = text(q.value(0));
    p.nama = text(q.value(1));
    p.kelas = text(q.value(2));
    p.warna = q.value(3);
    p.kategori = text(q.value(4));
    return p;
}

}  // namespace

std::optional<Participant> findByCredentials(const QSqlDatabase& db, const QString& id,
                                             const QString& password) {
    QSqlQuery q = exec(db,
                       QStringLiteral("SELECT ") + kColumns +
                           QStringLiteral(", pass FROM t_peserta WHERE id_peserta = ?"),
                       {id});
    std::optional<Participant> found;
    int rows = 0;
    QString stored;
    while (q.next()) {
        ++rows;
        found = fromRow(q);
        stored = text(q.value(5));
    }
    // Exactly one participant must match, as the login always required.
    if (rows != 1) {
        return std::nullopt;
    }
    bool rehash = false;
    if (!verifyPassword(stored, password, &rehash)) {
        return std::nullopt;
    }
    if (rehash) {
        execute(db, QStringLiteral("UPDATE t_peserta SET pass = ? WHERE id_peserta = ?"),
                {hashPassword(password), found->id});
    }
    return found;
}

std::optional<Participant> findParticipant(const QSqlDatabase& db, const QString& id) {
    QSqlQuery q = exec(db,
                       QStringLiteral("SELECT ") + kColumns +
                           QStringLiteral(" FROM t_peserta WHERE id_peserta = ?"),
                       {id});
    if (q.next()) {
        return fromRow(q);
    }
    return std::nullopt;
}

bool participantIdTakenExactly(const QSqlDatabase& db, const QString& id) {
    QSqlQuery q =
        exec(db, QStringLiteral("SELECT id_peserta FROM t_peserta WHERE id_peserta = ?"), {id});
    while (q.next()) {
        if (text(q.value(0)) == id) {
            return true;
        }
    }
    return false;
}

bool participantIdTaken(const QSqlDatabase& db, const QString& id) {
    return scalar(db, QStringLiteral("SELECT COUNT(*) FROM t_peserta WHERE id_peserta = ?"), {id})
               .toInt() > 0;
}

void insertParticipant(const QSqlDatabase& db, const Participant& p, const QString& password) {
    execute(db,
            QStringLiteral("INSERT INTO t_peserta (id_peserta, nama, kelas, pass, warna, kategori) "
                           "VALUES (?, ?, ?, ?, ?, ?)"),
            {p.id, p.nama, p.kelas, hashPassword(password), p.warna, p.kategori});
}

void insertParticipantsHashed(const QSqlDatabase& db,
                              const QList<std::pair<Participant, QString>>& rowsWithHashes) {
    QSqlDatabase conn = db;
    if (!conn.transaction()) {
        throw DbError(QStringLiteral("cannot start a transaction"), !conn.isOpen());
    }
    try {
        for (const auto& [p, hash] : rowsWithHashes) {
            execute(db,
                    QStringLiteral("INSERT INTO t_peserta (id_peserta, nama, kelas, pass, warna, "
                                   "kategori) VALUES (?, ?, ?, ?, ?, ?)"),
                    {p.id, p.nama, p.kelas, hash, p.warna, p.kategori});
        }
    } catch (const DbError&) {
        conn.rollback();
        throw;
    }
    if (!conn.commit()) {
        conn.rollback();
        throw DbError(QStringLiteral("the transaction was not committed"), !conn.isOpen());
    }
}

QList<Participant> listParticipants(const QSqlDatabase& db) {
    QSqlQuery q = exec(
        db, QStringLiteral("SELECT ") + kColumns + QStringLiteral(" FROM t_peserta ORDER BY id"));
    QList<Participant> out;
    while (q.next()) {
        out << fromRow(q);
    }
    return out;
}

int deleteParticipant(const QSqlDatabase& db, const QString& id) {
    return execute(db, QStringLiteral("DELETE FROM t_peserta WHERE id_peserta = ?"), {id});
}

}  // namespace zun::store

namespace zun::store {

int hashLegacyPasswords(const QSqlDatabase& db) {
    std::vector<std::pair<QString, QString>> plain;
    {
        Rows q = query(db, QStringLiteral("SELECT id_peserta, pass FROM t_peserta"));
        while (q.next()) {
            const QString stored = text(q.value(1));
            if (!isPasswordHash(stored)) {
                plain.emplace_back(q.value(0).toString(), stored);
            }
        }
    }
    for (const auto& [id, stored] : plain) {
        // Only a row still holding the plain value changes, should a login race this.
        execute(db,
                QStringLiteral("UPDATE t_peserta SET pass = ? WHERE id_peserta = ? AND "
                               "BINARY COALESCE(pass, '') = ?"),
                {hashOfLegacyPassword(stored), id, stored});
    }
    return static_cast<int>(plain.size());
}

}  // namespace zun::store
