#pragma once

#include <QString>

namespace zun::entry {

// The user id and password the entry screen remembers between starts, in temp.ini of the
// home folder (section "Data": "user" in plain text, "pass" scrambled).
struct RememberedLogin {
    QString user;
    QString password;  // unscrambled: letters come back in upper case
};

// Path of temp.ini in the given folder.
QString tempIniPath(const QString& home);

// The key that scrambles the remembered password: config.ini section "Sandi", key "Kunci";
// the key every earlier temp.ini was written with when the setting is absent or empty.
QString scramblingKey(const QString& home);

// Reads temp.ini; a missing or unreadable file or key gives empty texts, without a message.
RememberedLogin readRememberedLogin(const QString& home);

// Whether temp.ini keeps the password: yes unless config.ini says "Simpan Password=0" in
// section "Koneksi" (for machines that pupils share).
bool remembersPassword(const QString& home);

// Who logs in on the entry screen, as far as remembering goes: the teacher on a machine of
// their own (single machine, server), or a pupil on a machine the next child uses after them
// (client, and a group login whose role is not chosen yet).
enum class Seat { Teacher, Pupil };

// What temp.ini keeps after a login attempt on the entry screen.
//  - Pupil: the id only when the pupil asked for it (keepIdAsked), never the password.
//  - Teacher: the id as typed; the password only once the login was admitted and the
//    setting keepsPassword (remembersPassword) is on. A refused attempt keeps none, so a
//    pupil trying the teacher's role on a lab machine leaves no password behind.
RememberedLogin rememberAfterLogin(Seat seat, const RememberedLogin& typed, bool keepIdAsked,
                                   bool keepsPassword, bool admitted);

// What temp.ini keeps once a session on this machine ends (logout): a pupil's password goes
// (also one an earlier version of the program left there); the id stays only as kept at
// login. The teacher's remembered login is left as it is.
RememberedLogin rememberAfterLogout(Seat seat, const RememberedLogin& stored);

// Writes exactly these values: the user id as it is, the password scrambled (an empty
// password stays empty). Returns false when the file could not be written.
bool writeRememberedLogin(const QString& home, const RememberedLogin& kept);

// simpanini_temp: the teacher's remembering: the user id as typed and the scrambled password
// (an empty password when remembersPassword is off). Returns false when the file could not
// be written.
bool simpanini_temp(const QString& home, const QString& user, const QString& password);

// A pupil's session on this machine ended: temp.ini keeps what rememberAfterLogout leaves.
bool forgetPupilLogin(const QString& home);

}  // namespace zun::entry
