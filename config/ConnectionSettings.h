#pragma once

#include <QString>
#include <QStringList>

namespace zun::config {

// Which database account a connection uses: the teacher's ("User"/"Password", for the server
// and single-machine roles and the operator's commands) or the pupils' (a client's machine).
enum class DbAccount { Teacher, Pupils };

// Why a connection could not be opened.
enum class OpenFailure {
    None,               // it opened, or it was lost after opening
    MissingSettings,    // config.ini lacks a connection value
    AccountRefused,     // the server answered and refused the account
    ServerUnreachable,  // no server answered
};

// The server's error codes for a refused account (wrong user or password, no right on the
// database): opening failed with the account, not with the server.
bool isAccountRefusal(const QString& nativeCode);

// The connection values of config.ini, section "Koneksi".
struct ConnectionSettings {
    QString databaseName;  // "NAMA DATABASE"
    QString server;        // "IPserver"
    QString port;          // "Port", kept as text
    QString user;          // "User", "root" when absent
    QString password;      // "Password", "qvzt" when absent
    // The pupils' account ("User Peserta", "Password Peserta"): what a client's machine uses.
    // It may only call the server's race functions and read views without passwords.
    QString pupilUser;
    QString pupilPassword;

    // These settings with the account of the given kind in "user" and "password".
    ConnectionSettings forAccount(DbAccount account) const;
    QString replica;  // "Replika": "host:port" of a read replica; empty: none

    // The connection string as the system has always described it, with the password masked
    // so that it can be shown and logged.
    QString maskedConnectionString() const;
};

inline constexpr const char* kIniSection = "Koneksi";
inline constexpr const char* kKeyDatabase = "NAMA DATABASE";
inline constexpr const char* kKeyServer = "IPserver";
inline constexpr const char* kKeyPort = "Port";
inline constexpr const char* kKeyUser = "User";
inline constexpr const char* kKeyPassword = "Password";
inline constexpr const char* kKeyPupilUser = "User Peserta";
inline constexpr const char* kKeyPupilPassword = "Password Peserta";
inline constexpr const char* kKeyReplica = "Replika";

inline constexpr const char* kDefaultDatabase = "vnkzgwp3561";
inline constexpr const char* kDefaultServer = "127.0.0.1";
inline constexpr const char* kDefaultPort = "3306";
inline constexpr const char* kDefaultUser = "root";
inline constexpr const char* kDefaultPassword = "qvzt";
inline constexpr const char* kDefaultPupilUser = "zun_peserta";
inline constexpr const char* kDefaultPupilPassword = "peserta";

// Path of config.ini in the given folder.
QString configIniPath(const QString& home);

// True when config.ini was missing and has been written with the three defaults.
bool createConfigIfMissing(const QString& home);

// The keys among "NAMA DATABASE", "IPserver" and "Port" that config.ini of that folder lacks
// or leaves empty, in that order.
QStringList missingConnectionKeys(const QString& home);

// Writes the five values of the teacher's connection into config.ini of that folder (a test home, a
// simulated machine), and "Replika" when it is set or was set before.
void writeConnectionSettings(const QString& home, const ConnectionSettings& s);

// A read replica's address as "Replika" gives it: "host:port", "host" (the primary's port),
// "[v6 address]:port". Empty host when the text is empty or malformed (no replica).
struct ReplicaAddress {
    QString host;
    int port = 0;
};
ReplicaAddress parseReplicaAddress(const QString& text, int defaultPort);

// Reads the values; missing keys read as empty text, except the accounts, which fall back to
// their defaults.
ConnectionSettings readConnectionSettings(const QString& home);

}  // namespace zun::config
