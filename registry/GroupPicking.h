#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

#include "config/Connection.h"
#include "core/Messages.h"
#include "core/PendingCommand.h"
#include "store/DbGateway.h"
#include "store/Participants.h"

namespace zun::registry {

// One line of the group picking list.
struct GroupEntry {
    QString id;    // the participant's full user id
    QString text;  // id + "/" + name, as shown
    bool selected = false;
};

// What the group picking dialog shows.
struct GroupPickingState {
    QList<GroupEntry> entries;                      // List1: every participant
    QString pickedCountText = QStringLiteral("0");  // Label1: number of selected entries
};

// The logic of frmpesertagrup ("Daftar Grup"): the administrator picks the participants of
// a group race. Every click copies the selection into the administration screen's lstgrup.
class GroupPicking : public QObject {
    Q_OBJECT
  public:
    static inline const QString kTitle = QStringLiteral("Daftar Grup");
    // Announced group size; larger groups are warned about but still copied.
    static constexpr int kAnnouncedGroupSize = 5;

    // Receives the picked ids at each click (the administration screen's lstgrup).
    using GroupSink = std::function<void(const QStringList& ids)>;

    // Asks the program's gateway (tests build a synchronous one).
    GroupPicking(store::DbGateway& gateway, Messages& messages, GroupSink lstgrup,
                 QObject* parent = nullptr);
    // Convenience: lstgrup must outlive this object.
    GroupPicking(store::DbGateway& gateway, Messages& messages, QStringList& lstgrup,
                 QObject* parent = nullptr);
    ~GroupPicking() override;

    // Lists every participant (id + "/" + name, in the order the database returns them),
    // nothing selected, when the answer comes (stateChanged). lstgrup is left as it is until
    // the next click. False (list left as it was, after the connection's message when it
    // could not be opened) when the database could not be read; true when it was, or the
    // answer is on its way.
    bool load();

    // Reads the list again after a registration made from this dialog: the entries still
    // listed keep their selection, Label1 counts them, lstgrup stays until the next click.
    bool reload();

    // Shows the given participants, for previews without a database.
    void setParticipants(const QList<store::Participant>& rows);

    const GroupPickingState& state() const { return state_; }

    // Marks which entries are selected (the widget calls this before klikList1()).
    void setSelected(int index, bool selected);
    void setSelectedRows(const QList<int>& rows);

    // Click on List1: lstgrup becomes the ids of the selected entries, from the first to the
    // last, Label1 their number; five or more give the announced-limit warning.
    void klikList1();

    // "Baru Daftar": asks for the registration screen in its group mode.
    void baruDaftar() { emit registrationRequested(); }
    // "Pilih": the selection was copied at each click; just close.
    void pilih() { emit closeRequested(); }

  signals:
    void stateChanged();
    void registrationRequested();
    void closeRequested();

  private:
    // Reads the list; keep: the ids whose selection stays.
    bool read(const QStringList& keep, bool counted);

    store::DbClient db_;
    PendingCommand<bool> pending_;
    Messages& messages_;
    GroupSink lstgrup_;
    GroupPickingState state_;
};

}  // namespace zun::registry
