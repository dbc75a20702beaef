#pragma once

#include <QDialog>

#include "core/Messages.h"
#include "registry/ParticipantList.h"
#include "store/DbGateway.h"
#include "ui/ParticipantTableModel.h"

class QLabel;
class QPushButton;
class QTableView;

namespace zun::ui {

// The participant list: every registered participant, "HAPUS" and "TUTUP".
class ParticipantListDialog : public QDialog {
    Q_OBJECT
  public:
    static inline const QString kTitle = QStringLiteral("Daftar Pengguna");

    // Does not touch the database; call logic().loaddaftarnama() (or showModal) to fill it.
    ParticipantListDialog(store::DbGateway& gateway, Messages& messages, QWidget* parent = nullptr);

    // Loads every participant and shows the list modally until "TUTUP".
    static void showModal(store::DbGateway& gateway, Messages& messages, QWidget* parent);
    // The same without holding the parent's timers (the teacher's screen keeps its session
    // clock running): the window closes itself and goes away at "TUTUP".
    static ParticipantListDialog* showBeside(store::DbGateway& gateway, Messages& messages,
                                             QWidget* parent);

    registry::ParticipantList& logic() { return logic_; }
    QTableView* grid() const { return participants_; }

  private:
    void render();
    // "Login Guru...": asks the teacher's user id and password for the logic.
    void askTeachersLogin();

    store::DbGateway& gateway_;
    registry::ParticipantList logic_;
    ParticipantTableModel model_;
    QTableView* participants_;
    QPushButton* delete_;        // "HAPUS"
    QPushButton* import_;        // "Impor Daftar Kelas..."
    QPushButton* teacherLogin_;  // "Login Guru...", on the pupils' account
    QLabel* teacherOnly_;        // where the teacher imports, on the pupils' account
};

}  // namespace zun::ui
