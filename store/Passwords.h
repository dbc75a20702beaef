#pragma once

#include <QString>

namespace zun::store {

// Participants' passwords are kept as salted argon2id hashes of the password folded to upper
// case: logins are case-insensitive, and the remembered password comes back in upper case.

// A new hash of plain (folded to upper case first). Throws std::runtime_error when the
// hashing library cannot work (out of memory).
QString hashPassword(const QString& plain);

// True when stored was made from a hash of this password. A legacy plain-text value is never
// accepted (see hashOfLegacyPassword). needsRehash (optional) becomes true when the stored
// value should be replaced by a new hash of the current strength.
bool verifyPassword(const QString& stored, const QString& plain, bool* needsRehash = nullptr);

// The hash that replaces a legacy plain-text password, which compared without regard to
// letter case and trailing blanks, as the database compares.
QString hashOfLegacyPassword(const QString& stored);

// True when the value is one of our hashes, not a legacy plain password.
bool isPasswordHash(const QString& stored);

}  // namespace zun::store
