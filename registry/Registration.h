#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <memory>

#include "config/Connection.h"
#include "core/Messages.h"
#include "core/PendingCommand.h"
#include "core/Random.h"
#include "registry/RegistrationChecks.h"
#include "registry/RegistrationState.h"
#include "store/DbGateway.h"
#include "store/RegistryOperations.h"

namespace zun::registry {

// The logic of frmRegistrasi ("Registrasi Pengguna Baru"): a new participant in t_peserta.
class Registration : public QObject {
    Q_OBJECT
  public:
    static inline const QString kTitle = QStringLiteral("Registrasi Pengguna Baru");
    // Longest text a participant column holds.
    static constexpr int kMaxTextLength = kMaxParticipantText;

    // Asks the program's gateway (tests give it a synchronous one over their connection).
    Registration(store::DbGateway& gateway, Messages& messages, Random& random,
                 QObject* parent = nullptr);
    ~Registration() override;

    // The items of the drop-downs.
    static QStringList colourItems();    // "0" to "9": the codes that name a colour
    static QStringList categoryItems();  // "SD", "SMP", "SMA", "UMUM"

    // The element Enter moves the focus to from `element` (txt_nama, txt_user, txt_pass,
    // txt_kls, cmb_warna, cmb_kategori, then Command1); empty when Enter does not move it.
    static QString nextFocus(const QString& element);

    // Prepares the screen for showing: empty boxes, the captions of the mode, category "SD"
    // and a pseudo-random colour code from 0 to 9 as the initial colour text.
    void load(RegistrationMode mode);

    RegistrationMode mode() const { return mode_; }
    const RegistrationState& state() const { return state_; }
    // A box or drop-down was typed in or chosen from (txt_nama, txt_user, txt_pass, txt_kls,
    // cmb_warna, cmb_kategori): keeps its text without rendering. False for another name.
    bool setText(const QString& element, const QString& text);

    // True when a participant's id equals userId exactly (letter case counted). Then shows
    // "User " + id + "Sudah Ada yang Menggunakan Cari User Lainnya" and moves the focus to
    // txt_user. With a threaded gateway the answer comes later: it returns the last known.
    bool cekduplikat(const QString& userId);
    bool duplicateFlag() const { return duplicate_; }

    // Save button: checks the values and adds the participant with the password hashed. On
    // success emits registered(); from the entry screen then closeToEntry(), else the boxes
    // are emptied for the next participant. SaveOutcome::Pending while the answer is on its
    // way (a press meanwhile is ignored).
    SaveOutcome simpan();

    // Leave button: closeToEntry() ("TUTUP") or closeToGroupPicking() (any other caption).
    void tutup();

    // "Lihat yang Sudah Daftar": asks for the participant list.
    void lihatDaftar() { emit participantListRequested(); }

  signals:
    // A participant was saved; the entry screen's user id and password boxes get these.
    void registered(const QString& userId, const QString& password);
    // Close this screen and show the entry screen.
    void closeToEntry();
    // Close this screen and show the group picking dialog again.
    void closeToGroupPicking();
    // Open the participant list modally.
    void participantListRequested();
    // The state changed in a way the widget must render (boxes emptied, focus moved).
    void stateChanged();

  private:
    using Taken = store::NewIdCheck;  // what the save reads before it writes
    void resetBoxes();
    void warn(const QString& text, const QString& title, const QString& focus);
    void warnDuplicate(const QString& userId);
    SaveOutcome afterChecks(const store::Answer<Taken>& answer, const RegistrationState& typed);
    void insert(const RegistrationState& typed);
    void afterRefusedInsert(const RegistrationState& typed);
    void saved(const RegistrationState& typed);
    SaveOutcome failed(const store::Outcome& outcome);

    store::DbClient db_;
    PendingCommand<SaveOutcome> pending_;
    Messages& messages_;
    Random& random_;
    RegistrationMode mode_ = RegistrationMode::FromEntry;
    RegistrationState state_;
    bool duplicate_ = false;
};

}  // namespace zun::registry
