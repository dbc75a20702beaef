/*
 * Opens the program's MariaDB connection through Qt's QMYSQL driver, under a name unique to each
 * Connection object. It adds TLS options when the host is reached over the network, and turns each
 * kind of open failure into a message for the user. bukakoneksi reads config.ini for the current
 * account, stops with a message when keys are missing, and otherwise calls open, which checks the
 * settings and then openSecured. reopenQuietly does the same without messages. lastFailure_ keeps
 * why the last open failed and status_ whether it is connected; the destructor closes and removes
 * the named connection.
 */
#include "config/Connection.h"

#include <QAtomicInt>
#include <QDir>
#include <QSqlError>

#include "config/Home.h"
#include "config/TlsTrust.h"

namespace zun::config {
namespace {

// Fail fast when the server is gone instead of hanging the screen on the driver's defaults.
constexpr const char* kConnectOptions =
    "MYSQL_OPT_CONNECT_TIMEOUT=3;MYSQL_OPT_READ_TIMEOUT=10;MYSQL_OPT_WRITE_TIMEOUT=10";

}  // namespace

QString uniqueConnectionName(const QString& prefix) {
    static QAtomicInt counter;
    // The shared atomic counter gives "zun-0", "zun-1" and so on, even across threads, so two
    // objects never share a Qt connection.
    return QStringLiteral("%1-%2").arg(prefix).arg(counter.fetchAndAddRelaxed(1));
}

QSqlDatabase mariadbConnection(const QString& name, const QString& host, int port,
                               const ConnectionSettings& settings, const QString& options) {
    // The connection is added only when absent, so a name can be reconfigured and reused.
    // database(name, false) does not open it.
    if (!QSqlDatabase::contains(name)) {
        QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"), name);
    }
    QSqlDatabase db = QSqlDatabase::database(name, false);
    db.setHostName(host);
    db.setPort(port);
    db.setDatabaseName(settings.databaseName);
    db.setUserName(settings.user);
    db.setPassword(settings.password);
    QString all = options;
    if (reachedOverNetwork(host)) {
        const QString home = settings.home.isEmpty() ? homeFolder() : settings.home;
        // Driver options are joined with ';'. TLS options follow the timeouts only for networked
        // hosts, found under settings.home or else the home folder.
        all +=
            (all.isEmpty() ? QString() : QStringLiteral(";")) + tlsConnectOptions(home, host, port);
    }
    db.setConnectOptions(all);
    return db;
}

void removeConnection(const QString& name) {
    {
        QSqlDatabase db = QSqlDatabase::database(name, false);
        if (db.isValid()) {
            db.close();
        }
    }
    if (QSqlDatabase::contains(name)) {
        QSqlDatabase::removeDatabase(name);
    }
}

Connection::Connection(Messages& messages, QString home)
    : messages_(messages),
      home_(std::move(home)),
      name_(uniqueConnectionName(QStringLiteral("zun"))) {}

Connection::~Connection() {
    removeConnection(name_);
}

QSqlDatabase Connection::database() const {
    return QSqlDatabase::database(name_, false);
}

bool Connection::open(const ConnectionSettings& s, QString* error) {
    // Any open connection under this name is closed first, so the new settings take effect.
    if (QSqlDatabase db = QSqlDatabase::database(name_, false); db.isOpen()) {
        db.close();
    }
    bool portOk = false;
    // A port such as "3306x" fails toInt and is treated as missing settings.
    const int port = s.port.toInt(&portOk);
    // An empty value makes the connection fail, as an empty field of the string would.
    if (s.server.isEmpty() || s.databaseName.isEmpty() || !portOk) {
        *error = QStringLiteral("incomplete connection settings");
        lastFailure_ = OpenFailure::MissingSettings;
        return false;
    }
    // The teacher's account is checked before any contact with the server.
    if (account_ == DbAccount::Teacher && !s.hasTeacherAccount()) {
        *error = QStringLiteral("no teacher's account in config.ini");
        lastFailure_ = OpenFailure::NoTeacherAccount;
        return false;
    }
    QSqlDatabase db =
        mariadbConnection(name_, s.server, port, s, QString::fromLatin1(kConnectOptions));
    // openSecured names the kind of failure; the error text comes from the driver.
    if (const OpenFailure failure = openSecured(db); failure != OpenFailure::None) {
        *error = db.lastError().text();
        lastFailure_ = failure;
        return false;
    }
    lastFailure_ = OpenFailure::None;
    return true;
}

bool Connection::createConfigWhenMissing() {
    return zun::config::createConfigWhenMissing(messages_, home_);
}

bool createConfigWhenMissing(Messages& messages, const QString& home) {
    if (!createConfigIfMissing(home)) {
        return false;
    }
    messages.show(QStringLiteral("File Konfigurasi Berhasil Dibuat dengan Pengaturan ip 127.0.0.1"),
                  QStringLiteral("Konfirmasi"), MessageIcon::Information);
    return true;
}

void Connection::bukakoneksi() {
    createConfigWhenMissing();
    settings_ = readConnectionSettings(home_).forAccount(account_, pupil_);
    connectionString_ = settings_.maskedConnectionString();
    // The keys are checked in the file itself, after the settings were read, so the message can
    // name the keys.
    if (!missingConnectionKeys(home_).isEmpty()) {
        // The server is not to blame: say which setting to fill in, and where.
        tutupkoneksi();
        lastFailure_ = OpenFailure::MissingSettings;
        tellOpenFailure(messages_, home_, account_, lastFailure_);
        return;
    }
    QString error;
    if (open(settings_, &error)) {
        status_ = kConnected;
        return;
    }
    status_ = kDisconnected;
    tellOpenFailure(messages_, home_, account_, lastFailure_);
}

void tellOpenFailure(Messages& messages, const QString& home, DbAccount account,
                     OpenFailure failure) {
    // A MissingSettings failure with no missing key falls through to the general server message at
    // the end; a port that is not a number leads there.
    if (failure == OpenFailure::MissingSettings) {
        const QStringList missing = missingConnectionKeys(home);
        if (!missing.isEmpty()) {
            messages.show(QStringLiteral("Pengaturan koneksi tidak lengkap: %1 tidak ada di %2")
                              .arg(QLatin1Char('"') + missing.join(QStringLiteral("\", \"")) +
                                       QLatin1Char('"'),
                                   QDir::toNativeSeparators(configIniPath(home))),
                          QStringLiteral("Cek Server"), MessageIcon::Information);
            return;
        }
    }
    if (failure == OpenFailure::NoTeacherAccount) {
        // No built-in teacher's account: only a machine set up as the class's server (or given
        // that server's teacher's account) opens the teacher's roles.
        messages.show(QStringLiteral("Akun guru (\"%1\" / \"%2\") belum ada di %3: komputer "
                                     "ini belum menjadi server kelas. Di komputer guru pilih "
                                     "\"%4\" (atau jalankan \"zunctl server setup\").")
                          .arg(QString::fromLatin1(kKeyUser), QString::fromLatin1(kKeyPassword),
                               QDir::toNativeSeparators(configIniPath(home)),
                               QString::fromLatin1(kSetUpClassServer)),
                      QStringLiteral("Cek Akun"), MessageIcon::Critical);
        return;
    }
    if (failure == OpenFailure::CertificateRefused) {
        // The file is read again for the server and port; a port that is not a number becomes 0
        // through toInt.
        const ConnectionSettings s = readConnectionSettings(home);
        messages.show(certificateRefusalText(home, s.server, s.port.toInt()),
                      QString::fromLatin1(kCertificateRefusalTitle), MessageIcon::Critical);
        return;
    }
    if (failure == OpenFailure::ServerFull) {
        messages.show(QStringLiteral("Server penuh: semua koneksi yang diizinkan server database "
                                     "(max_connections, atau max_user_connections untuk satu "
                                     "akun) sudah terpakai. Di komputer server naikkan batasnya "
                                     "dengan \"zunctl server setup --class-size N\" (N: jumlah "
                                     "peserta), lalu coba lagi."),
                      QStringLiteral("Server Penuh"), MessageIcon::Critical);
        return;
    }
    if (failure == OpenFailure::AccountBlocked) {
        messages.show(kAccountBlockedText, QStringLiteral("Login"), MessageIcon::Critical);
        return;
    }
    if (failure == OpenFailure::AccountRefused) {
        // The server runs and answered: telling the user to start it would mislead.
        if (account == DbAccount::Pupils) {
            // A pupil's own account: a wrong password, or a pupil the teacher removed or
            // registered before pupils had their own accounts.
            messages.show(QStringLiteral("Server menolak akun peserta: ID atau password salah, "
                                         "atau akun peserta belum ada di server. Peserta yang "
                                         "terdaftar sebelum tiap peserta punya akun sendiri "
                                         "login sekali di komputer guru; peserta yang dihapus "
                                         "didaftarkan lagi oleh guru."),
                          QStringLiteral("Cek Akun"), MessageIcon::Critical);
            return;
        }
        messages.show(QStringLiteral("Server menolak akun database. Periksa \"%1\" dan "
                                     "\"%2\" di config.ini ! Di komputer server, \"%3\" "
                                     "memperbaiki akun guru.")
                          .arg(QString::fromLatin1(kKeyUser), QString::fromLatin1(kKeyPassword),
                               QString::fromLatin1(kSetUpClassServer)),
                      QStringLiteral("Cek Akun"), MessageIcon::Critical);
        return;
    }
    messages.show(
        QStringLiteral("Ada kesalahan dengan server, periksa apakah server sudah berjalan !"),
        QStringLiteral("Cek Server"), MessageIcon::Information);
}

void Connection::tutupkoneksi() {
    QSqlDatabase db = database();
    if (db.isValid() && db.isOpen()) {
        db.close();
    }
    // status_ becomes disconnected even when nothing was open.
    status_ = kDisconnected;
}

bool Connection::reopenQuietly() {
    // The settings are read only when none were read yet, so a later change to config.ini is not
    // seen while settings_ holds a server.
    if (settings_.server.isEmpty()) {
        settings_ = readConnectionSettings(home_).forAccount(account_, pupil_);
        connectionString_ = settings_.maskedConnectionString();
    }
    QString error;
    if (open(settings_, &error)) {
        status_ = kConnected;
        return true;
    }
    status_ = kDisconnected;
    return false;
}

}  // namespace zun::config
