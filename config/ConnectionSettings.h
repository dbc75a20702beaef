#pragma once

#include <QString>
#include <QStringList>

namespace zun::config {

// Which database account a connection uses: the teacher's ("User"/"Password", for the server
// and single-machine roles and the operator's commands) or a pupil's (a client's machine).
enum class DbAccount { Teacher, Pupils };

// The login a pupil typed: on a client's machine the connection is that pupil's own database
// account (config/PupilAccountName.h), with the typed password. Held in memory only, to open
// the connection again after an outage; never written anywhere.
struct PupilLogin {
    QString id;
    QString password;
    bool empty() const { return id.isEmpty(); }
    bool operator==(const PupilLogin&) const = default;
};

// Why a connection could not be opened.
enum class OpenFailure {
    None,               // it opened, or it was lost after opening
    MissingSettings,    // config.ini lacks a connection value
    AccountRefused,     // the server answered and refused the account
    ServerUnreachable,  // no server answered
    ServerFull,         // the server answered but has no connection left (1040, 1203)
    AccountBlocked,     // the server blocked the account after too many wrong passwords
    NoTeacherAccount,   // config.ini names no teacher's account: this machine is not set up
    // The TLS handshake failed: the server's certificate is not the one pinned here, or it
    // offers no TLS. Nothing of the login was sent.
    CertificateRefused,
};

// The server's error codes for a refused account (wrong user or password, no right on the
// database): opening failed with the account, not with the server.
bool isAccountRefusal(const QString& nativeCode);

// The server's error codes for a full server: every connection it allows is taken
// (max_connections, 1040) or the account's own limit is (max_user_connections, 1203).
bool isServerFull(const QString& nativeCode);

// Why opening failed, from the server's error code (empty: nothing answered).
OpenFailure openFailureOf(const QString& nativeCode);

// The connection values of config.ini, section "Koneksi".
struct ConnectionSettings {
    QString databaseName;  // "NAMA DATABASE"
    QString server;        // "IPserver"
    QString port;          // "Port", kept as text
    // The teacher's account ("User", "Password"): empty when absent. There is no built-in
    // teacher's account: a machine gets one from the class server's set-up, so a pupil's
    // machine holding only the connection values can never open the teacher's roles.
    QString user;
    QString password;
    // The pupils' account ("User Peserta", "Password Peserta"): what a client's machine uses.
    // It may only call the server's race functions and read views without passwords. Its
    // password is the class's code, made by the server's set-up.
    QString pupilUser;
    QString pupilPassword;

    // These settings with the account of the given kind in "user" and "password": for the
    // pupils, the own account of pupil when given, else the shared pupils' account of
    // config.ini that servers set up before pupils had their own accounts still hold.
    ConnectionSettings forAccount(DbAccount account, const PupilLogin& pupil = {}) const;
    bool hasTeacherAccount() const { return !user.isEmpty(); }
    QString replica;  // "Replika": "host:port" of a read replica; empty: none
    // The folder these values were read from: the servers' pinned certificates are kept
    // beside config.ini. Empty: the program's home folder.
    QString home;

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

// The teacher's one step that makes a machine the class's database server (a button of the
// teacher's screen, the first-start choice and `zunctl server setup`).
inline constexpr const char* kSetUpClassServer = "Jadikan Komputer Ini Server Kelas";

inline constexpr const char* kDefaultDatabase = "vnkzgwp3561";
inline constexpr const char* kDefaultServer = "127.0.0.1";
inline constexpr const char* kDefaultPort = "3306";
inline constexpr const char* kDefaultPupilUser = "zun_peserta";
// The pupils' password earlier releases had built in: recognised only to be replaced (see
// config/ClassCode.h); never a fallback.
inline constexpr const char* kBuiltInPupilPassword = "peserta";

// Path of config.ini in the given folder.
QString configIniPath(const QString& home);

// True when config.ini was missing and has been written with the three defaults.
bool createConfigIfMissing(const QString& home);

// The keys among "NAMA DATABASE", "IPserver" and "Port" that config.ini of that folder lacks
// or leaves empty, in that order.
QStringList missingConnectionKeys(const QString& home);

// Writes the five values of the teacher's connection into config.ini of that folder (a test home, a
// simulated machine), the pupils' account when its password is set, and "Replika" when it is
// set or was set before.
void writeConnectionSettings(const QString& home, const ConnectionSettings& s);

// Makes config.ini of that folder readable and writable by its owner only: it may hold the
// teacher's password.
void protectConfigFile(const QString& home);

// A read replica's address as "Replika" gives it: "host:port", "host" (the primary's port),
// "[v6 address]:port". Empty host when the text is empty or malformed (no replica).
struct ReplicaAddress {
    QString host;
    int port = 0;
};
ReplicaAddress parseReplicaAddress(const QString& text, int defaultPort);

// Reads the values; missing keys read as empty text, except the pupils' user, which falls back
// to its default name. Neither account has a built-in password: a pupil's machine without
// "Password Peserta" asks for the class's code.
ConnectionSettings readConnectionSettings(const QString& home);

}  // namespace zun::config
