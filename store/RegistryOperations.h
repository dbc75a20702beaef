#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>
#include <utility>

#include "store/Operation.h"
#include "store/Participants.h"

namespace zun::store {

// The operations of registration, the class list import, the participant list and group
// picking.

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

// Whether a participant's id equals this one exactly, letter case and blanks counted.
Operation<bool> idTakenExactly(const QString& id);

// What registration reads before it writes: the id taken exactly, and the participant whose
// id the database considers equal (letter case ignored), when there is one.
struct NewIdCheck {
    bool exactly = false;
    std::optional<Participant> existing;
};
Operation<NewIdCheck> checkNewId(const QString& id);

// A new participant stored with its password (insertParticipant).
Operation<Done> registerParticipant(const Participant& p, const QString& password);

// The participant whose id the database considers equal to this one; nullopt when none.
Operation<std::optional<Participant>> readParticipant(const QString& id);

// Of the ids of a class list, those the database already holds: each id as listed, to the id
// stored.
Operation<QHash<QString, QString>> storedIds(const QStringList& ids);

// A class list's participants with their passwords, all or none (insertParticipants).
Operation<Done> importParticipants(const QList<std::pair<Participant, QString>>& rows);

}  // namespace zun::store
