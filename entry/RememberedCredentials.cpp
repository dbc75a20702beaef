#include "entry/RememberedCredentials.h"

#include "config/ConnectionSettings.h"
#include "config/Home.h"
#include "config/Ini.h"
#include "entry/Cryptosystem.h"

namespace zun {
namespace {

const QString kSection = QStringLiteral("Data");
const QString kUserKey = QStringLiteral("user");
const QString kPassKey = QStringLiteral("pass");

}  // namespace

QString tempIniPath(const QString& home) {
    return joinPath(home, QStringLiteral("temp.ini"));
}

QString scramblingKey(const QString& home) {
    const QString key =
        bacaini(QStringLiteral("Sandi"), QStringLiteral("Kunci"), configIniPath(home));
    return key.isEmpty() ? QString::fromLatin1(mCryptosystem::kDefaultKey) : key;
}

RememberedLogin readRememberedLogin(const QString& home) {
    const QString path = tempIniPath(home);
    RememberedLogin r;
    r.user = bacaini(kSection, kUserKey, path);
    r.password = mCryptosystem::dekripsi(bacaini(kSection, kPassKey, path), scramblingKey(home));
    return r;
}

bool remembersPassword(const QString& home) {
    return bacaini(QStringLiteral("Koneksi"), QStringLiteral("Simpan Password"),
                   configIniPath(home))
               .trimmed() != QStringLiteral("0");
}

bool simpanini_temp(const QString& home, const QString& user, const QString& password) {
    const QString path = tempIniPath(home);
    const bool userSaved = tulisini(kSection, kUserKey, user, path);
    // On a shared machine the password is not kept: an earlier one is cleared as well.
    const QString kept = remembersPassword(home)
                             ? mCryptosystem::enkripsi(password, scramblingKey(home))
                             : QString();
    const bool passSaved = tulisini(kSection, kPassKey, kept, path);
    return userSaved && passSaved;
}

}  // namespace zun
