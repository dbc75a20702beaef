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
    return config::bacaini(QStringLiteral("Koneksi"), QStringLiteral("Simpan Password"),
                           config::configIniPath(home))
               .trimmed() != QStringLiteral("0");
}

bool simpanini_temp(const QString& home, const QString& user, const QString& password) {
    const QString path = tempIniPath(home);
    const bool userSaved = config::tulisini(kSection, kUserKey, user, path);
    // On a shared machine the password is not kept: an earlier one is cleared as well.
    const QString kept =
        remembersPassword(home) ? enkripsi(password, scramblingKey(home)) : QString();
    const bool passSaved = config::tulisini(kSection, kPassKey, kept, path);
    return userSaved && passSaved;
}

}  // namespace zun::entry
