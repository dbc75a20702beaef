#pragma once

#include <QString>

namespace zun::registry {

// Who opened the registration screen, and so where it goes back to.
enum class RegistrationMode {
    FromEntry,         // "DAFTAR" / "TUTUP": back to the entry screen
    FromGroupPicking,  // "REGISTRASI" / "KEMBALI": back to the group picking dialog
};

// What the registration screen shows; the widget renders it and sends the typed texts back.
struct RegistrationState {
    QString txt_nama;      // name
    QString txt_user;      // user id
    QString txt_pass;      // password
    QString txt_kls;       // class or school
    QString cmb_warna;     // typed or chosen colour code, as text
    QString cmb_kategori;  // typed or chosen category
    QString Command1;      // save button: "DAFTAR" or "REGISTRASI"
    QString Command2;      // leave button: "TUTUP" or "KEMBALI"
    QString focus;         // name of the element that should have the focus
};

// How a press of the save button ended.
enum class SaveOutcome {
    Saved,          // the participant row was written
    Duplicate,      // the user id is taken (exactly, or as the database compares)
    Empty,          // user id, password or name missing
    Invalid,        // a value the table cannot hold (colour code, length)
    NotConnected,   // no connection to the server (its message was shown); nothing written
    DatabaseError,  // a statement failed; nothing was written
    Pending,        // the answer is on its way: the screen hears of it through its signals
};

}  // namespace zun::registry
