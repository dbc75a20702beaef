/*
 * Keeps the entry screen's remembered login in temp.ini: the user id in plain text, the password
 * scrambled with a key from config.ini or a built-in default. The rememberAfter functions decide
 * what to keep by seat and by outcome. Every save path ends in writeRememberedLogin, which writes
 * exactly the values it is given.
 */
#include "entry/RememberedCredentials.h"

#include "config/ConnectionSettings.h"
#include "config/Home.h"
#include "config/Ini.h"
#include "entry/Cryptosystem.h"

namespace zun::entry {
namespace {

const QString kSection = QStringLiteral("Data");
const QString kUserKey = QStringLiteral("user");
const QString kPassKey = QStringLiteral("pass");

}  // namespace

QString tempIniPath(const QString& home) {
    return config::joinPath(home, QStringLiteral("temp.ini"));
}

QString scramblingKey(const QString& home) {
    const QString key = config::bacaini(QStringLiteral("Sandi"), QStringLiteral("Kunci"),
                                        config::configIniPath(home));
    // An empty or missing Kunci falls back to the default, so files written without the setting
    // can still be unscrambled.
    return key.isEmpty() ? QString::fromLatin1(kDefaultScramblingKey) : key;
}

RememberedLogin readRememberedLogin(const QString& home) {
    const QString path = tempIniPath(home);
    RememberedLogin r;
    r.user = config::bacaini(kSection, kUserKey, path);
    r.password = dekripsi(config::bacaini(kSection, kPassKey, path), scramblingKey(home));
    return r;
}

bool remembersPassword(const QString& home) {
    // Only an exact 0 after trimming turns remembering off; a missing key reads empty and leaves
    // it on.
    return config::bacaini(QStringLiteral("Koneksi"), QStringLiteral("Simpan Password"),
                           config::configIniPath(home))
               .trimmed() != QStringLiteral("0");
}

RememberedLogin rememberAfterLogin(Seat seat, const RememberedLogin& typed, bool keepIdAsked,
                                   bool keepsPassword, bool admitted) {
    if (seat == Seat::Pupil) {
        // A pupil never keeps a password, whatever keepsPassword and admitted say.
        return {keepIdAsked ? typed.user : QString(), QString()};
    }
    return {typed.user, admitted && keepsPassword ? typed.password : QString()};
}

RememberedLogin rememberAfterLogout(Seat seat, const RememberedLogin& stored) {
    if (seat == Seat::Pupil) {
        return {stored.user, QString()};
    }
    return stored;
}

bool writeRememberedLogin(const QString& home, const RememberedLogin& kept) {
    const QString path = tempIniPath(home);
    const bool userSaved = config::tulisini(kSection, kUserKey, kept.user, path);
    // An empty password is written empty, which clears an earlier one as well.
    const QString scrambled =
        kept.password.isEmpty() ? QString() : enkripsi(kept.password, scramblingKey(home));
    const bool passSaved = config::tulisini(kSection, kPassKey, scrambled, path);
    // Both writes are tried even when the first one fails.
    return userSaved && passSaved;
}

bool simpanini_temp(const QString& home, const QString& user, const QString& password) {
    return writeRememberedLogin(home, {user, remembersPassword(home) ? password : QString()});
}

bool forgetPupilLogin(const QString& home) {
    // The user id is read as stored; the password need not be unscrambled to be dropped.
    const RememberedLogin stored{config::bacaini(kSection, kUserKey, tempIniPath(home)), QString()};
    return writeRememberedLogin(home, rememberAfterLogout(Seat::Pupil, stored));
}

}  // namespace zun::entry
