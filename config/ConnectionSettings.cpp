/*
 * Reads and writes the connection values of config.ini through bacaini and tulisini, derives the
 * account a connection opens with, and maps the server's native error codes to an OpenFailure. On
 * a machine's first start the file is created with three defaults. It can be checked for the keys
 * a connection cannot do without, and a full write leaves it owner-only. The "Replika" text is
 * parsed on its own, so a malformed address yields no replica rather than an error.
 */
#include "config/ConnectionSettings.h"

#include <QFile>
#include <QFileInfo>

#include "config/Home.h"
#include "config/Ini.h"
#include "config/PupilAccountName.h"

namespace zun::config {

// The password becomes as many '*' as it has characters, so its length still shows: "abc" gives
// "PWD=***". The port goes in as the text read from the file.
QString ConnectionSettings::maskedConnectionString() const {
    return QStringLiteral("Provider=MSDASQL;DRIVER={MySQL ODBC 5.1 Driver};SERVER=") + server +
           QStringLiteral(";DATABASE=") + databaseName + QStringLiteral(";UID=") + user +
           QStringLiteral(";PWD=") + QString(password.size(), QLatin1Char('*')) +
           QStringLiteral(";PORT=") + port + QStringLiteral(";OPTION=3");
}

ConnectionSettings ConnectionSettings::forAccount(DbAccount account,
                                                  const PupilLogin& pupil) const {
    // Works on a copy, so the stored settings keep the shared accounts. The teacher's account
    // needs no change, because user and password already hold it.
    ConnectionSettings s = *this;
    // A pupil who logged in gets their own account, derived from the database name and their id,
    // ahead of the shared pupils' account.
    if (account == DbAccount::Pupils && !pupil.empty()) {
        s.user = pupilAccountName(databaseName, pupil.id);
        s.password = pupilAccountPassword(pupil.password);
    } else if (account == DbAccount::Pupils) {
        s.user = pupilUser;
        s.password = pupilPassword;
    } else if (account == DbAccount::Viewer) {
        s.user = viewerUser;
        s.password = viewerPassword;
    }
    return s;
}

bool isAccountRefusal(const QString& nativeCode) {
    return nativeCode == QStringLiteral("1045") || nativeCode == QStringLiteral("1044") ||
           nativeCode == QStringLiteral("1698");
}

bool isServerFull(const QString& nativeCode) {
    // 1226: an account's own MAX_USER_CONNECTIONS (a pupil's 5) are taken.
    return nativeCode == QStringLiteral("1040") || nativeCode == QStringLiteral("1203") ||
           nativeCode == QStringLiteral("1226");
}

// Checked in this order; an empty code (nothing answered) and any code not listed fall through to
// ServerUnreachable.
OpenFailure openFailureOf(const QString& nativeCode) {
    if (isAccountRefusal(nativeCode)) {
        return OpenFailure::AccountRefused;
    }
    if (isServerFull(nativeCode)) {
        return OpenFailure::ServerFull;
    }
    // ER_USER_IS_BLOCKED: max_password_errors wrong passwords in a row.
    if (nativeCode == QStringLiteral("4150")) {
        return OpenFailure::AccountBlocked;
    }
    // CR_SSL_CONNECTION_ERROR: the handshake, before the account was sent.
    if (nativeCode == QLatin1String("2026")) {
        return OpenFailure::CertificateRefused;
    }
    return OpenFailure::ServerUnreachable;
}

QString configIniPath(const QString& home) {
    return joinPath(home, QStringLiteral("config.ini"));
}

bool createConfigIfMissing(const QString& home) {
    const QString path = configIniPath(home);
    // An existing file is left untouched even when it lacks keys; missingConnectionKeys reports
    // those.
    if (QFileInfo::exists(path)) {
        return false;
    }
    const QString section = QString::fromLatin1(kIniSection);
    // The first call creates the file owner-only; each later call loads it again and adds one key.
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
        // A missing file reads every key as empty, so all three keys are reported.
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
    // With an empty pupils' password both pupils' keys stay as they were in the file, so writing
    // the teacher's values cannot wipe a class code.
    if (!s.pupilPassword.isEmpty()) {
        tulisini(section, QString::fromLatin1(kKeyPupilUser), s.pupilUser, ini);
        tulisini(section, QString::fromLatin1(kKeyPupilPassword), s.pupilPassword, ini);
    }
    const QString replicaKey = QString::fromLatin1(kKeyReplica);
    // Writing when a value was there before lets an empty replica clear the old one; with neither,
    // no empty key is added.
    if (!s.replica.isEmpty() || !bacaini(section, replicaKey, ini).isEmpty()) {
        tulisini(section, replicaKey, s.replica, ini);
    }
    protectConfigFile(home);
}

void protectConfigFile(const QString& home) {
    QFile::setPermissions(configIniPath(home), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

ReplicaAddress parseReplicaAddress(const QString& text, int defaultPort) {
    const QString t = text.trimmed();
    QString host = t;
    QString port;
    bool hasPort = false;
    // "[::1]:3307" gives host "::1" and port 3307; "[::1]" uses the default port; "[::1]x" or a
    // missing ']' is rejected.
    if (t.startsWith(QLatin1Char('['))) {
        const qsizetype close = t.indexOf(QLatin1Char(']'));
        if (close < 0) {
            return {};
        }
        host = t.mid(1, close - 1);
        const QString rest = t.mid(close + 1);
        if (!rest.isEmpty()) {
            if (!rest.startsWith(QLatin1Char(':'))) {
                return {};
            }
            port = rest.mid(1);
            hasPort = true;
        }
    } else if (t.count(QLatin1Char(':')) == 1) {
        // More than one colon without brackets is a bare IPv6 address.
        host = t.section(QLatin1Char(':'), 0, 0);
        // "db:3307" gives host "db" and port "3307"; "fe80::1" skips this branch and keeps the
        // whole text as host with the default port.
        port = t.section(QLatin1Char(':'), 1);
        hasPort = true;
    }
    if (host.isEmpty() || host.contains(QLatin1Char(' '))) {
        return {};
    }
    int p = defaultPort;
    if (hasPort) {
        bool ok = false;
        p = port.toInt(&ok);
        // A sign is rejected explicitly because toInt accepts "+5"; an empty port, as in "db:",
        // fails toInt.
        if (!ok || port.startsWith(QLatin1Char('+')) || port.startsWith(QLatin1Char('-'))) {
            return {};
        }
    }
    // This also checks defaultPort, so an out-of-range default with no port given means no
    // replica.
    if (p < 1 || p > 65535) {
        return {};
    }
    return {host, p};
}

ConnectionSettings readConnectionSettings(const QString& home) {
    const QString path = configIniPath(home);
    const QString section = QString::fromLatin1(kIniSection);
    ConnectionSettings s;
    s.home = home;
    s.databaseName = bacaini(section, QString::fromLatin1(kKeyDatabase), path);
    s.server = bacaini(section, QString::fromLatin1(kKeyServer), path);
    s.port = bacaini(section, QString::fromLatin1(kKeyPort), path);
    s.user = bacaini(section, QString::fromLatin1(kKeyUser), path);
    s.password = bacaini(section, QString::fromLatin1(kKeyPassword), path);
    // Trimmed so that an all-blank value reads as no replica.
    s.replica = bacaini(section, QString::fromLatin1(kKeyReplica), path).trimmed();
    s.pupilUser = bacaini(section, QString::fromLatin1(kKeyPupilUser), path);
    s.pupilPassword = bacaini(section, QString::fromLatin1(kKeyPupilPassword), path);
    // Only the user names get defaults; the passwords stay empty when absent.
    if (s.pupilUser.isEmpty()) {
        s.pupilUser = QString::fromLatin1(kDefaultPupilUser);
    }
    const QString web = QString::fromLatin1(kWebSection);
    // The viewer's account is read from a different section of the same file and falls back to its
    // default name.
    s.viewerUser = bacaini(web, QString::fromLatin1(kKeyViewerUser), path);
    s.viewerPassword = bacaini(web, QString::fromLatin1(kKeyViewerPassword), path);
    if (s.viewerUser.isEmpty()) {
        s.viewerUser = QString::fromLatin1(kDefaultViewerUser);
    }
    return s;
}

}  // namespace zun::config
