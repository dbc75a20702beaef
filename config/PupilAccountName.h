#pragma once

#include <QString>

// A pupil's own database account: the name and password a pupil's machine logs in with, made
// from what the pupil types (the participant's id and password) and the race database's name.
namespace zun::config {

// The account of participant id in race database databaseName: "zp_" and the first 32 hex
// digits of the SHA-256 of the database's name, a newline and the id's canonical form. The
// canonical form follows how the database compares ids (utf8mb4_general_ci): trailing blanks
// dropped, accents dropped (Unicode decomposition without its combining marks), letters in
// upper case; so "budi", "BUDI " and "Búdi" give one account, whatever characters an id
// holds, and the name never holds a character an account name must not. The database's name
// keeps the pupils of two race databases on one server (a simulation's beside the real one)
// apart. Two ids the database tells apart but this folds together (rare letters such as "ß")
// would give one name: the participants' table refuses the second (unique key on `akun`).
QString pupilAccountName(const QString& databaseName, const QString& participantId);

// The password of the pupil's account for the password the pupil types: logins have always
// ignored letter case, so the account holds it in upper case.
QString pupilAccountPassword(const QString& typed);

// True when user is a name pupilAccountName makes: a connection of a pupil's own account.
bool isPupilAccountName(const QString& user);

}  // namespace zun::config
