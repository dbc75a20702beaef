#pragma once

#include <QString>

namespace zun::config {

// The pupils' database password as the teacher reads it out to the class: the "Kode Kelas".
// The server's set-up makes it from an alphabet without characters that look alike (no 0/O,
// 1/I/L, 2/Z, 5/S, 8/B, 6/G), shown in two groups of five ("KMR7P-X3DHA"); pupils may type
// it in either case, with or without the dash and blanks.

inline constexpr const char* kClassCodeName = "Kode Kelas";
inline constexpr int kClassCodeLength = 10;

// A new random class code, ungrouped: what "Password Peserta" stores.
QString newClassCode();

// The password as the teacher sees it: grouped when it has the class code's shape, else
// as it is (a password the teacher chose).
QString classCodeShown(const QString& pupilPassword);

// What a pupil typed, as the password to store: the class code's characters without blanks,
// dashes and in capitals when the text has its shape, else the text trimmed (a password the
// teacher chose). Empty when nothing was typed.
QString pupilPasswordFromTyped(const QString& typed);

// The pupils' password earlier releases had built in. No server open to the class may accept
// it: the set-up replaces it and db-server --lan refuses it.
bool isBuiltInPupilPassword(const QString& password);

// The set-up generates a class code for a missing or built-in pupils' password.
bool needsNewClassCode(const QString& configuredPupilPassword);

// The class's code as the teacher's screen shows it, from "Password Peserta" of config.ini in
// home; empty when none is configured (the machine is not the class's server yet).
QString classCodeOf(const QString& home);

// Stores the pupils' password as "Password Peserta" in config.ini of home, readable by its
// owner only. False when the file could not be written.
bool storePupilPassword(const QString& home, const QString& password);

}  // namespace zun::config
