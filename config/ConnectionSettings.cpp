#include "config/ConnectionSettings.h"

#include <QFileInfo>

#include "config/Home.h"
#include "config/Ini.h"

namespace zun {

QString ConnectionSettings::maskedConnectionString() const {
    return QStringLiteral("Provider=MSDASQL;DRIVER={MySQL ODBC 5.1 Driver};SERVER=") + server +
           QStringLiteral(";DATABASE=") + databaseName + QStringLiteral(";UID=") + user +
           QStringLiteral(";PWD=") + QString(password.size(), QLatin1Char('*')) +
           QStringLiteral(";PORT=") + port + QStringLiteral(";OPTION=3");
}

ConnectionSettings ConnectionSettings::forAccount(DbAccount account) const {
    ConnectionSettings s = *this;
    if (account == DbAccount::Pupils) {
        s.user = pupilUser;
        s.password = pupilPassword;
    }
    return s;
}

QString configIniPath(const QString& home) {
    return joinPath(home, QStringLiteral("config.ini"));
}

bool createConfigIfMissing(const QString& home) {
    const QString path = configIniPath(home);
    if (QFileInfo::exists(path)) {
        return false;
    }
    const QString section = QString::fromLatin1(kIniSection);
    tulisini(section, QString::fromLatin1(kKeyDatabase), QString::fromLatin1(kDefaultDatabase),
             path);
    tulisini(section, QString::fromLatin1(kKeyServer), QString::fromLatin1(kDefaultServer), path);
    tulisini(section, QString::fromLatin1(kKeyPort), QString::fromLatin1(kDefaultPort), path);
    return true;
}

QStringList missingConnectionKeys(const QString& home) {
    const QString path = configIniPath(home);
    const QString section = QString::fromLatin1(kIniSection);
    QStringList missing;
    for (const char* key : {kKeyDatabase, kKeyServer, kKeyPort}) {
        if (bacaini(section, QString::fromLatin1(key), path).isEmpty()) {
            missing << QString::fromLatin1(key);
        }
    }
    return missing;
}

void writeConnectionSettings(const QString& home, const ConnectionSettings& s) {
    const QString ini = configIniPath(home);
    const QString section = QString::fromLatin1(kIniSection);
    tulisini(section, QString::fromLatin1(kKeyDatabase), s.databaseName, ini);
    tulisini(section, QString::fromLatin1(kKeyServer), s.server, ini);
    tulisini(section, QString::fromLatin1(kKeyPort), s.port, ini);
    tulisini(section, QString::fromLatin1(kKeyUser), s.user, ini);
    tulisini(section, QString::fromLatin1(kKeyPassword), s.password, ini);
}

ConnectionSettings readConnectionSettings(const QString& home) {
    const QString path = configIniPath(home);
    const QString section = QString::fromLatin1(kIniSection);
    ConnectionSettings s;
    s.databaseName = bacaini(section, QString::fromLatin1(kKeyDatabase), path);
    s.server = bacaini(section, QString::fromLatin1(kKeyServer), path);
    s.port = bacaini(section, QString::fromLatin1(kKeyPort), path);
    s.user = bacaini(section, QString::fromLatin1(kKeyUser), path);
    s.password = bacaini(section, QString::fromLatin1(kKeyPassword), path);
    if (s.user.isEmpty()) {
        s.user = QString::fromLatin1(kDefaultUser);
    }
    if (s.password.isEmpty()) {
        s.password = QString::fromLatin1(kDefaultPassword);
    }
    s.pupilUser = bacaini(section, QString::fromLatin1(kKeyPupilUser), path);
    s.pupilPassword = bacaini(section, QString::fromLatin1(kKeyPupilPassword), path);
    if (s.pupilUser.isEmpty()) {
        s.pupilUser = QString::fromLatin1(kDefaultPupilUser);
    }
    if (s.pupilPassword.isEmpty()) {
        s.pupilPassword = QString::fromLatin1(kDefaultPupilPassword);
    }
    return s;
}

}  // namespace zun
