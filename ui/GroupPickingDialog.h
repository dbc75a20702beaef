#pragma once

#include <QDialog>
#include <QStringList>
#include <memory>

#include "core/Messages.h"
#include "core/Random.h"
#include "registry/GroupPicking.h"
#include "store/DbGateway.h"

class QLabel;
class QListWidget;

namespace zun::ui {

// The group picking dialog "Daftar Grup": a multi-selection list of every participant whose
// selection is copied into lstgrup at each click, "Baru Daftar" and "Pilih".
class GroupPickingDialog : public QDialog {
    Q_OBJECT
  public:
    // lstgrup must outlive the dialog. random gives the registration's initial colour code
    // (seeded by the dialog when null). Does not touch the database; call logic().load() (or
    // pickGroup) to fill the list.
    GroupPickingDialog(store::DbGateway& gateway, Messages& messages, QStringList& lstgrup,
                       QWidget* parent = nullptr, Random* random = nullptr);

    // Lists every participant and lets the administrator pick, modally, until "Pilih";
    // lstgrup then holds the selection of the last click (untouched when nothing was clicked).
    static void pickGroup(store::DbGateway& gateway, Messages& messages, QStringList& lstgrup,
                          QWidget* parent = nullptr, Random* random = nullptr);
    static void pickGroup(store::DbGateway& gateway, Messages& messages, Random& random,
                          QStringList& lstgrup, QWidget* parent) {
        pickGroup(gateway, messages, lstgrup, parent, &random);
    }

    registry::GroupPicking& logic() { return logic_; }
    QListWidget* list() const { return participants_; }

  signals:
    // A participant registered through "Baru Daftar" (the entry screen's boxes may take them).
    void registered(const QString& userId, const QString& password);

  private:
    void render();
    void selectionClicked();
    void openRegistration();

    store::DbGateway& gateway_;
    Messages& messages_;
    std::unique_ptr<Random> ownRandom_;  // set when no random source was given
    Random& random_;
    registry::GroupPicking logic_;
    QListWidget* participants_;
    QLabel* pickedCount_;
    bool rendering_ = false;
};

}  // namespace zun::ui
