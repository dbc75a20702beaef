#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include "config/Connection.h"
#include "core/Messages.h"
#include "core/Random.h"

namespace zun::registry {

// Who opened the registration screen, and so where it goes back to.
enum class RegistrationMode {
    FromEntry,         // "DAFTAR" / "TUTUP": back to the entry screen
    FromGroupPicking,  // "REGISTRASI" / "KEMBALI": back to the group picking dialog
};

// What the registration screen shows; the widget renders it and writes the typed texts back.
struct RegistrationState {
    QString txt_nama;
    QString txt_user;
    QString txt_pass;
    QString txt_kls;
    QString cmb_warna;     // typed or chosen colour code, as text
    QString cmb_kategori;  // typed or chosen category
    QString Command1;      // "DAFTAR" or "REGISTRASI"
    QString Command2;      // "TUTUP" or "KEMBALI"
    QString focus;         // name of the element that should have the focus
};

// How a press of the save button ended.
enum class SaveOutcome {
    Saved,          // the participant row was written
    Duplicate,      // the user id is taken (exactly, or as the database compares)
    Empty,          // user id, password or name missing
    Invalid,        // a value the table cannot hold (colour code, length)
    NotConnected,   // the connection could not be opened ("Cek Server" was shown)
    DatabaseError,  // a statement failed; nothing was written
};

// The logic of frmRegistrasi ("Registrasi Pengguna Baru"): a new participant in t_peserta.
class Registration : public QObject {
    Q_OBJECT
  public:
    static inline const QString kTitle = QStringLiteral("Registrasi Pengguna Baru");
    // Longest text a participant column holds.
    static constexpr int kMaxTextLength = 255;

    Registration(Connection& connection, Messages& messages, Random& random,
                 QObject* parent = nullptr);

    // The items of the drop-downs.
    static QStringList colourItems();    // "1" to "10"
    static QStringList categoryItems();  // "SD", "SMP", "SMA", "UMUM"

    // The element Enter moves the focus to from `element` (txt_nama, txt_user, txt_pass,
    // txt_kls, cmb_warna, cmb_kategori, then Command1); empty when Enter does not move it.
    static QString nextFocus(const QString& element);

    // Prepares the screen for showing: empty boxes, the captions of the mode, category "SD"
    // and a pseudo-random colour code from -1 to 8 as the initial colour text.
    void load(RegistrationMode mode);

    RegistrationMode mode() const { return mode_; }
    const RegistrationState& state() const { return state_; }
    // The widget writes typed and chosen texts here.
    RegistrationState& editableState() { return state_; }

    // True when a participant's id equals userId exactly (letter case counted). Then shows
    // "User " + id + "Sudah Ada yang Menggunakan Cari User Lainnya" and moves the focus to
    // txt_user. Throws store::DbError.
    bool cekduplikat(const QString& userId);
    bool duplicateFlag() const { return duplicate_; }

    // Save button: checks the values and adds the participant with the password hashed. On
    // success emits registered(); from the entry screen then closeToEntry(), else the boxes
    // are emptied for the next participant. Never throws.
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
    void resetBoxes();
    void warn(const QString& text, const QString& title, const QString& focus);
    // True, after a message, when the database holds an id it considers equal to txt_user.
    bool reportTakenAsDatabaseCompares(const QSqlDatabase& db);
    // Lengths and the colour code; false after a message.
    bool valuesFit();

    Connection& connection_;
    Messages& messages_;
    Random& random_;
    RegistrationMode mode_ = RegistrationMode::FromEntry;
    RegistrationState state_;
    bool duplicate_ = false;
};

}  // namespace zun::registry
