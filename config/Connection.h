#pragma once

#include <QSqlDatabase>
#include <QString>

#include "config/ConnectionSettings.h"
#include "core/Messages.h"

namespace zun::config {

// The one database connection of a running program (a simulation holds one per simulated
// machine). Opened by bukakoneksi, closed by tutupkoneksi; the status text tells screens
// whether they may query.
class Connection {
  public:
    static inline const QString kConnected = QStringLiteral("Connected");
    static inline const QString kDisconnected = QStringLiteral("Disconnected");

    // home: the folder holding config.ini.
    Connection(Messages& messages, QString home);
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // Creates config.ini with the defaults when missing (and says so), reads it, closes the
    // connection when open and opens it anew. On any failure shows one message and sets the
    // status "Disconnected": the key missing from the file when one is, "Cek Akun" when the
    // server refused the account (naming the keys of the account in use), else "Cek Server".
    // It never throws.
    void bukakoneksi();

    // The first start of a machine: writes config.ini with the three defaults when it is
    // missing and says so. Called before anything else may write to the file, so that it
    // never starts without "Port". True when the file was created.
    bool createConfigWhenMissing();

    // The account the next bukakoneksi opens with (the teacher's until chosen otherwise); for
    // the pupils, the own account of the pupil who logged in (see ConnectionSettings).
    void useAccount(DbAccount account, PupilLogin pupil = {}) {
        account_ = account;
        pupil_ = std::move(pupil);
    }
    DbAccount account() const { return account_; }
    const PupilLogin& pupil() const { return pupil_; }

    // Closes the connection and sets the status "Disconnected".
    void tutupkoneksi();

    // Reopens without any message when the server went away; true when open afterwards.
    // For timer ticks, which must not raise a box every 800 ms while the server is down.
    bool reopenQuietly();
    // Why the last opening failed (OpenFailure::None after a success).
    OpenFailure lastFailure() const { return lastFailure_; }
    // config.ini may have changed: the next reopenQuietly reads it again.
    void forgetSettings() { settings_ = ConnectionSettings{}; }

    // "", "Connected" or "Disconnected".
    const QString& status() const { return status_; }
    bool isConnected() const { return status_ == kConnected; }

    // The open connection (invalid or closed when not connected).
    QSqlDatabase database() const;

    // The connection string of the last attempt, password masked.
    const QString& connectionString() const { return connectionString_; }
    const ConnectionSettings& settings() const { return settings_; }
    const QString& home() const { return home_; }
    Messages& messages() const { return messages_; }

  private:
    bool open(const ConnectionSettings& settings, QString* error);
    OpenFailure lastFailure_ = OpenFailure::None;
    DbAccount account_ = DbAccount::Teacher;
    PupilLogin pupil_;

    Messages& messages_;
    QString home_;
    QString name_;
    QString status_;
    QString connectionString_;
    ConnectionSettings settings_;
};

// A connection name no other connection of this process has: "prefix-N".
QString uniqueConnectionName(const QString& prefix);

// The named MariaDB connection (added when missing) pointed at host:port with the database
// and account of settings and the driver's options (deadlines); the caller opens it.
QSqlDatabase mariadbConnection(const QString& name, const QString& host, int port,
                               const ConnectionSettings& settings, const QString& options);

// Closes the named connection when open and lets go of it.
void removeConnection(const QString& name);

// The first start of a machine: writes config.ini in home with the three defaults when it is
// missing and says so. True when the file was created.
bool createConfigWhenMissing(Messages& messages, const QString& home);

// What a pupil reads when the server refuses their account after too many wrong passwords in
// a row (anyone may have typed them): the teacher lets it in again.
inline const QString kAccountBlockedText = QStringLiteral(
    "Akun ini ditolak server setelah terlalu banyak password salah berturut-turut. Minta guru "
    "menekan \"Izinkan Login Ulang\", lalu masuk lagi.");

// Shows the one message for a connection that could not be opened with account, as
// bukakoneksi does: the keys config.ini in home lacks, "Cek Akun" for a refused account, else
// "Cek Server" (also for a connection lost after opening).
void tellOpenFailure(Messages& messages, const QString& home, DbAccount account,
                     OpenFailure failure);

}  // namespace zun::config
