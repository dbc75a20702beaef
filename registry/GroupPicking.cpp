/*
 * Keeps the participant list of the group picking dialog and passes the picked ids on. read asks
 * the database for every participant and fills state_ through setParticipants. The widget marks
 * entries with setSelected or setSelectedRows, and klikList1 sends the selected ids to the sink
 * and updates the count. pending_ keeps a second read from starting while one is on its way.
 */
#include "registry/GroupPicking.h"

#include "store/RegistryOperations.h"

namespace zun::registry {

GroupPicking::GroupPicking(store::DbGateway& gateway, Messages& messages, GroupSink lstgrup,
                           QObject* parent)
    : QObject(parent), db_(gateway), messages_(messages), lstgrup_(std::move(lstgrup)) {
    db_.forDialog();  // its screen is a modal dialog
}

GroupPicking::GroupPicking(store::DbGateway& gateway, Messages& messages, QStringList& lstgrup,
                           QObject* parent)
    : GroupPicking(
          gateway, messages, [&lstgrup](const QStringList& ids) { lstgrup = ids; }, parent) {}

GroupPicking::~GroupPicking() = default;

bool GroupPicking::load() {
    return read({}, false);
}

bool GroupPicking::reload() {
    QStringList selectedIds;
    for (const auto& e : state_.entries) {
        if (e.selected) {
            selectedIds << e.id;
        }
    }
    // Selection is carried over by id, not by row, since a registration can change the rows and
    // their order.
    return read(selectedIds, true);
}

bool GroupPicking::read(const QStringList& keep, bool counted) {
    if (!pending_.start()) {
        // True, since the read already on its way will still fill the list.
        return true;  // the list asked before is still on its way
    }
    db_.ask<QList<store::Participant>>(
        QStringLiteral("participants"), store::readParticipants(true),
        [this, keep, counted](const store::Answer<QList<store::Participant>>& a) {
            // A failed read leaves state_ as it was. Only a connection that could not be opened is
            // reported; any other failure is silent.
            pending_.finish(a.outcome.done());
            if (!a.outcome.done()) {
                if (a.outcome.connectionLost()) {
                    tellOpenFailure(messages_, db_.gateway().home(), db_.gateway().account(),
                                    a.outcome.openFailure);
                }
                return;
            }
            // setParticipants clears every selection and the count first. For reload, the kept ids
            // are then selected again and counted, so Label1 changes before lstgrup does at the
            // next click.
            setParticipants(a.value);
            if (counted) {
                int count = 0;
                for (auto& e : state_.entries) {
                    e.selected = keep.contains(e.id);
                    count += e.selected ? 1 : 0;
                }
                state_.pickedCountText = QString::number(count);
                emit stateChanged();
            }
        });
    return pending_.returned(true);
}

void GroupPicking::setParticipants(const QList<store::Participant>& rows) {
    state_.entries.clear();
    for (const auto& p : rows) {
        state_.entries.append({p.id, p.id + QLatin1Char('/') + p.nama, false});
    }
    state_.pickedCountText = QStringLiteral("0");
    emit stateChanged();
}

void GroupPicking::setSelected(int index, bool selected) {
    // Out-of-range indexes are ignored, and nothing is announced.
    if (index >= 0 && index < state_.entries.size()) {
        state_.entries[index].selected = selected;
    }
}

void GroupPicking::setSelectedRows(const QList<int>& rows) {
    for (auto& e : state_.entries) {
        e.selected = false;
    }
    for (int r : rows) {
        setSelected(r, true);
    }
}

void GroupPicking::klikList1() {
    // The full id is kept beside the shown text: an id that itself holds "/" must not be cut
    // at it, or the enrolment would write a participant who does not exist.
    QStringList ids;
    for (const auto& e : state_.entries) {
        if (e.selected) {
            ids << e.id;
        }
    }
    lstgrup_(ids);
    state_.pickedCountText = QString::number(ids.size());
    emit stateChanged();
    // The warning comes at five already, after the ids were copied; nothing is held back.
    if (ids.size() >= kAnnouncedGroupSize) {
        messages_.show(QStringLiteral("Untuk Saat ini dibatasi Maksumum 5 Peserta Per Kelompok"),
                       QStringLiteral("Perhatian....!!!"), MessageIcon::Critical);
    }
}

}  // namespace zun::registry
