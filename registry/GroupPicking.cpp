#include "registry/GroupPicking.h"

#include "store/Sql.h"

namespace zun::registry {

GroupPicking::GroupPicking(Connection& connection, Messages& messages, GroupSink lstgrup,
                           QObject* parent)
    : QObject(parent), connection_(connection), messages_(messages), lstgrup_(std::move(lstgrup)) {}

GroupPicking::GroupPicking(Connection& connection, Messages& messages, QStringList& lstgrup,
                           QObject* parent)
    : GroupPicking(
          connection, messages, [&lstgrup](const QStringList& ids) { lstgrup = ids; }, parent) {}

bool GroupPicking::load() {
    connection_.bukakoneksi();
    if (!connection_.isConnected()) {
        return false;
    }
    try {
        setParticipants(store::listParticipants(connection_.database()));
    } catch (const store::DbError&) {
        return false;
    }
    return true;
}

bool GroupPicking::reload() {
    QStringList selectedIds;
    for (const auto& e : state_.List1) {
        if (e.selected) {
            selectedIds << e.id;
        }
    }
    if (!load()) {
        return false;
    }
    int count = 0;
    for (auto& e : state_.List1) {
        e.selected = selectedIds.contains(e.id);
        count += e.selected ? 1 : 0;
    }
    state_.Label1 = QString::number(count);
    emit stateChanged();
    return true;
}

void GroupPicking::setParticipants(const QList<store::Participant>& rows) {
    state_.List1.clear();
    for (const auto& p : rows) {
        state_.List1.append({p.id, p.id + QLatin1Char('/') + p.nama, false});
    }
    state_.Label1 = QStringLiteral("0");
    emit stateChanged();
}

void GroupPicking::setSelected(int index, bool selected) {
    if (index >= 0 && index < state_.List1.size()) {
        state_.List1[index].selected = selected;
    }
}

void GroupPicking::setSelectedRows(const QList<int>& rows) {
    for (auto& e : state_.List1) {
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
    for (const auto& e : state_.List1) {
        if (e.selected) {
            ids << e.id;
        }
    }
    lstgrup_(ids);
    state_.Label1 = QString::number(ids.size());
    emit stateChanged();
    if (ids.size() >= kAnnouncedGroupSize) {
        messages_.show(QStringLiteral("Untuk Saat ini dibatasi Maksumum 5 Peserta Per Kelompok"),
                       QStringLiteral("Perhatian....!!!"), MessageIcon::Critical);
    }
}

}  // namespace zun::registry
