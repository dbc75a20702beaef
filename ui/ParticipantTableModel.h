#pragma once

#include <QAbstractTableModel>

#include "registry/ParticipantList.h"

namespace zun::ui {

// The participant grid's rows (user id, name, colour code with its swatch) over the list's
// state; reset whenever the list reloads.
class ParticipantTableModel : public QAbstractTableModel {
    Q_OBJECT
  public:
    explicit ParticipantTableModel(const registry::ParticipantList& list,
                                   QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // The list changed: every row is read again.
    void reload();

  private:
    const registry::ParticipantList& list_;
};

}  // namespace zun::ui
