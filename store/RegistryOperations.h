#pragma once

#include <QList>
#include <QString>

#include "store/Operation.h"
#include "store/Participants.h"

namespace zun::store {

// The operations of the participant list and of group picking.

// The participants: the table itself for the teacher's account (manage), else the view the
// pupils' account may read.
Operation<QList<Participant>> readParticipants(bool manage);

// "Login Guru" of the participant list: whether the id and password are known, whether the
// connection's account may administer, and then the table.
struct TeacherListCheck {
    bool known = false;
    bool rights = false;
    QList<Participant> rows;
};
Operation<TeacherListCheck> openParticipantList(const QString& userId, const QString& password);

// One participant deleted; the table read back after it.
Operation<QList<Participant>> removeParticipant(const QString& id);

}  // namespace zun::store
