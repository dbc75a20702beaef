/*
 * Each registry step is returned as an Operation holding a lambda that takes a QSqlDatabase.
 * Arguments are captured by value, so the strings and rows stay valid for as long as the lambda
 * exists, whatever happens to the caller's copies. The lambdas only chain the participant and
 * schema functions on the connection they are handed. Where a step reads after a write, the read
 * uses that same connection.
 */
#include "store/RegistryOperations.h"

#include "store/Schema.h"

namespace zun::store {

Operation<QList<Participant>> readParticipants(bool manage) {
    return Operation<QList<Participant>>([manage](const QSqlDatabase& db) {
        return manage ? listParticipants(db) : listParticipantsVisibleToPupils(db);
    });
}

Operation<TeacherListCheck> openParticipantList(const QString& userId, const QString& password) {
    return Operation<TeacherListCheck>([userId, password](const QSqlDatabase& db) {
        TeacherListCheck c;
        c.known = findByCredentials(db, userId, password).has_value();
        // mayAdminister is asked only for a known id and password, because && stops at false. The
        // table is read only when both checks hold, so an unknown login returns with rights false
        // and rows empty.
        c.rights = c.known && mayAdminister(db);
        if (c.rights) {
            c.rows = listParticipants(db);
        }
        return c;
    });
}

Operation<QList<Participant>> removeParticipant(const QString& id) {
    return Operation<QList<Participant>>([id](const QSqlDatabase& db) {
        // The list is read back on the same connection right after the delete, so it reflects the
        // delete.
        deleteParticipant(db, id);
        return listParticipants(db);
    });
}

Operation<bool> idTakenExactly(const QString& id) {
    return Operation<bool>(
        [id](const QSqlDatabase& db) { return participantIdTakenExactly(db, id); });
}

Operation<NewIdCheck> checkNewId(const QString& id) {
    return Operation<NewIdCheck>([id](const QSqlDatabase& db) {
        return NewIdCheck{participantIdTakenExactly(db, id), findParticipant(db, id)};
    });
}

Operation<Done> registerParticipant(const Participant& p, const QString& password) {
    return Operation<Done>([p, password](const QSqlDatabase& db) {
        insertParticipant(db, p, password);
        return Done{};
    });
}

Operation<std::optional<Participant>> readParticipant(const QString& id) {
    return Operation<std::optional<Participant>>(
        [id](const QSqlDatabase& db) { return findParticipant(db, id); });
}

Operation<QHash<QString, QString>> storedIds(const QStringList& ids) {
    return Operation<QHash<QString, QString>>([ids](const QSqlDatabase& db) {
        QHash<QString, QString> stored;
        for (const QString& id : ids) {
            // Listed ids the database does not hold get no entry. The value is the stored
            // spelling, so listed "ani" can map to stored "Ani".
            if (const auto existing = findParticipant(db, id)) {
                stored.insert(id, existing->id);
            }
        }
        return stored;
    });
}

Operation<Done> importParticipants(const QList<std::pair<Participant, QString>>& rows) {
    return Operation<Done>([rows](const QSqlDatabase& db) {
        insertParticipants(db, rows);
        return Done{};
    });
}

}  // namespace zun::store
