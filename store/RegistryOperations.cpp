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
        c.rights = c.known && mayAdminister(db);
        if (c.rights) {
            c.rows = listParticipants(db);
        }
        return c;
    });
}

Operation<QList<Participant>> removeParticipant(const QString& id) {
    return Operation<QList<Participant>>([id](const QSqlDatabase& db) {
        deleteParticipant(db, id);
        return listParticipants(db);
    });
}

}  // namespace zun::store
