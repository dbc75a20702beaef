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

// simpanini_temp: writes the user id as typed and the scrambled password to temp.ini (an
// empty password when remembersPassword is off). Returns false when the file could not be
// written.
bool simpanini_temp(const QString& home, const QString& user, const QString& password);

}  // namespace zun::entry
