/*
 * Shows a registry::ParticipantList's rows in columns set by ParticipantList::columns(), with id,
 * name and colour code in the first three. Nothing is copied: each call reads list_.state()
 * afresh, so the list must outlive the model, and reload() must follow each change to it.
 */
#include "ui/ParticipantTableModel.h"

#include "ui/ColourSwatch.h"

namespace zun::ui {

ParticipantTableModel::ParticipantTableModel(const registry::ParticipantList& list, QObject* parent)
    : QAbstractTableModel(parent), list_(list) {}

int ParticipantTableModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(list_.state().rows.size());
}

int ParticipantTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(registry::ParticipantList::columns().size());
}

QVariant ParticipantTableModel::data(const QModelIndex& index, int role) const {
    // The row check keeps data() in range if a view asks between a change of the list and
    // reload().
    if (!index.isValid() || index.row() >= rowCount()) {
        return {};
    }
    const auto& p = list_.state().rows.at(index.row());
    if (role == Qt::DisplayRole) {
        switch (index.column()) {
            case 0:
                return p.id;
            case 1:
                return p.nama;
            case 2:
                // A null colour shows as an empty cell and gets no swatch.
                return p.warna.isNull() ? QString() : p.warna.toString();
            default:
                return {};
        }
    }
    if (role == Qt::DecorationRole && index.column() == 2 && !p.warna.isNull()) {
        return colourSwatch(p.warna.toInt());
    }
    return {};
}

QVariant ParticipantTableModel::headerData(int section, Qt::Orientation orientation,
                                           int role) const {
    const auto cols = registry::ParticipantList::columns();
    if (role == Qt::DisplayRole && orientation == Qt::Horizontal && section >= 0 &&
        section < cols.size()) {
        return cols.at(section).heading;
    }
    return QAbstractTableModel::headerData(section, orientation, role);
}

// With no copy of the rows to swap, the reset has nothing between its begin and end; it only makes
// views drop every row and read the list again.
void ParticipantTableModel::reload() {
    beginResetModel();
    endResetModel();
}

}  // namespace zun::ui
