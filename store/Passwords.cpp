/*
 * Makes and checks libsodium password hashes in their crypt-style string form, over the UTF-8
 * bytes of the password folded to upper case, so hashing and verifying agree whatever letter case
 * was typed. Each entry point that hashes or verifies initialises the library first, and a value
 * without a known hash prefix is never handed to it for verification.
 */
#include "store/Passwords.h"

#include <sodium.h>

#include <QByteArray>
#include <stdexcept>

namespace zun::store {
namespace {

void ensureSodium() {
    // Runs sodium_init once per process through a function-local static; a failure is kept, so
    // every later call throws again.
    static const bool ready = sodium_init() >= 0;
    if (!ready) {
        throw std::runtime_error("libsodium cannot be initialised");
    }
}

QByteArray folded(const QString& plain) {
    // Hashing and verifying both go through this fold; changing it would make every stored hash
    // stop matching.
    return plain.toUpper().toUtf8();
}

QString withoutTrailingBlanks(QString s) {
    // Only spaces are trimmed, so "abc  " hashes as "abc" while tabs stay.
    while (s.endsWith(QLatin1Char(' '))) {
        s.chop(1);
    }
    return s;
}

}  // namespace

bool isPasswordHash(const QString& stored) {
    return stored.startsWith(QStringLiteral("$sha2i$")) ||
           stored.startsWith(QStringLiteral("$argon2"));
}

QString hashPassword(const QString& plain) {
    ensureSodium();
    const QByteArray p = folded(plain);
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(out, p.constData(), static_cast<unsigned long long>(p.size()),
                          crypto_pwhash_OPSLIMIT_INTERACTIVE,
                          crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0) {
        throw std::runtime_error("password hashing ran out of memory");
    }
    return QString::fromLatin1(out);
}

bool verifyPassword(const QString& stored, const QString& plain, bool* needsRehash) {
    if (needsRehash) {
        *needsRehash = false;
    }
    // A plain-text row is never a password: `zunctl db init` hashes what is left of them.
    if (!isPasswordHash(stored)) {
        return false;
    }
    ensureSodium();
    const QByteArray h = stored.toLatin1();
    const QByteArray p = folded(plain);
    const bool ok = crypto_pwhash_str_verify(h.constData(), p.constData(),
                                             static_cast<unsigned long long>(p.size())) == 0;
    if (ok && needsRehash) {
        *needsRehash =
            crypto_pwhash_str_needs_rehash(h.constData(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                                           crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0;
    }
    return ok;
}

QString hashOfLegacyPassword(const QString& stored) {
    return hashPassword(withoutTrailingBlanks(stored));
}

}  // namespace zun::store
