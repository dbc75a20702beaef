#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <memory>

#include "config/Connection.h"
#include "core/Messages.h"
#include "core/PendingCommand.h"
#include "store/DbGateway.h"
#include "store/Participants.h"

namespace zun::registry {

// One column of the participant grid.
struct GridColumn {
    QString heading;
    int widthTwips;
    // Twips to pixels at 96 dpi (15 twips to the pixel), rounded.
    int widthPixels() const { return (widthTwips + 7) / 15; }
};

// What the participant list shows.
struct ParticipantListState {
    QList<store::Participant> rows;  // DataGrid1, in the order the database returns them
    int currentRow = -1;             // the grid's current row; -1 when there is none
    // On the teacher's account: "HAPUS" and "Impor Daftar Kelas..." are offered. On the
    // pupils' account (the entry screen's registration) the list only shows what that account
    // may read, and tells where the teacher imports.
    bool manage = false;
};

// The logic of frmRegistrasix: every registered participant, with a delete button.
class ParticipantList : public QObject {
    Q_OBJECT
  public:
    // Asks the program's gateway (tests build a synchronous one).
    ParticipantList(store::DbGateway& gateway, Messages& messages, QObject* parent = nullptr);
    ~ParticipantList() override;

    // "USER ID" 1300, "NAMA PENGGUNA" 4000, "KODE WARNA" 1000 twips.
    static QList<GridColumn> columns();

    // What the list says on the pupils' account, where deleting and importing are refused.
    static const QString kTeacherOnly;

    // Reads every participant into the grid; the first row becomes current (stateChanged).
    // False (grid left as it was, after the connection's message when it could not be
    // opened) when the database could not be read; true when it was, or the answer is on its
    // way.
    bool loaddaftarnama();

    // Shows the given rows, for previews without a database.
    void setRows(const QList<store::Participant>& rows);
    // Shows the list as on the teacher's account or the pupils', for previews.
    void setManage(bool manage) {
        state_.manage = manage;
        emit stateChanged();
    }

    const ParticipantListState& state() const { return state_; }
    // The grid's current row moved (the widget calls this); out of range means none.
    void setCurrentRow(int row);

    // "HAPUS": asks, then deletes only the current participant's row (races and answers
    // stay) and reloads the grid. On the pupils' account it only says kTeacherOnly. True when a row
    // was deleted by the time it returns (a threaded gateway answers later, through stateChanged).
    // Ignored while a deletion or a read is on its way.
    bool hapus();

    // "Login Guru...": the teacher's user id and password, checked by the server as the entry
    // screen checks them, over the teacher's database account of config.ini (so it works on
    // the teacher's machine only). When the account may administer, the list works with it
    // (manage, reloaded) until the list goes away; otherwise the reason is shown and the list
    // stays on the pupils' account. True when the teacher was let in by the time it returns.
    bool loginGuru(const QString& userId, const QString& password);

    // "TUTUP".
    void tutup() { emit closeRequested(); }

  signals:
    void stateChanged();
    void closeRequested();

  private:
    // Leaves the teacher's account again after a refused teacher's login.
    void backToPupils();

    store::DbClient db_;
    PendingCommand<bool> pending_;
    Messages& messages_;
    ParticipantListState state_;
    bool teacherLoggedIn_ = false;  // the account was switched by loginGuru
};

}  // namespace zun::registry
