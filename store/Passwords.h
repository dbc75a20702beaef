#pragma once

#include <QString>

namespace zun::store {

// Participants' passwords are kept as salted hashes of the password folded to upper case
// (logins are case-insensitive, and the remembered password comes back in upper case). The
// database server makes and checks them ("$sha2i$...", db/schema.sql). The functions here
// handle the earlier argon2id form ("$argon2..."), which only the teacher's program converts.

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

// True when the value is one of our hashes (either form), not a legacy plain password.
bool isPasswordHash(const QString& stored);

}  // namespace zun::store
