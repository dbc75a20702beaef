#include "config/Connection.h"

#include <QAtomicInt>
#include <QDir>
#include <QSqlError>

namespace zun {
namespace {

QString uniqueConnectionName() {
    static QAtomicInt counter;
    return QStringLiteral("zun-%1").arg(counter.fetchAndAddRelaxed(1));
}

// Fail fast when the server is gone instead of hanging the screen on the driver's defaults.
constexpr const char* kConnectOptions =
    "MYSQL_OPT_CONNECT_TIMEOUT=3;MYSQL_OPT_READ_TIMEOUT=10;MYSQL_OPT_WRITE_TIMEOUT=10";

// The server's codes for a refused account: wrong user or password, no right on the database.
bool isAccountRefusal(const QString& nativeCode) {
    return nativeCode == QStringLiteral("1045") || nativeCode == QStringLiteral("1044") ||
           nativeCode == QStringLiteral("1698");
}

}  // namespace

Connection::Connection(Messages& messages, QString home)
    : messages_(messages), home_(std::move(home)), name_(uniqueConnectionName()) {}

Connection::~Connection() {
    {
        QSqlDatabase db = QSqlDatabase::database(name_, false);
        if (db.isValid()) {
            db.close();
        }
    }
    if (QSqlDatabase::contains(name_)) {
        QSqlDatabase::removeDatabase(name_);
    }
}

QSqlDatabase Connection::database() const {
    return QSqlDatabase::database(name_, false);
}

bool Connection::open(const ConnectionSettings& s, QString* error) {
    if (!QSqlDatabase::contains(name_)) {
        QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"), name_);
    }
    QSqlDatabase db = QSqlDatabase::database(name_, false);
    if (db.isOpen()) {
        db.close();
    }
    bool portOk = false;
    const int port = s.port.toInt(&portOk);
    // An empty value makes the connection fail, as an empty field of the string would.
    if (s.server.isEmpty() || s.databaseName.isEmpty() || !portOk) {
        *error = QStringLiteral("incomplete connection settings");
        return false;
    }
    db.setHostName(s.server);
    db.setPort(port);
    db.setDatabaseName(s.databaseName);
    db.setUserName(s.user);
    db.setPassword(s.password);
    db.setConnectOptions(QString::fromLatin1(kConnectOptions));
    if (!db.open()) {
        *error = db.lastError().text();
        accountRefused_ = isAccountRefusal(db.lastError().nativeErrorCode());
        return false;
    }
    accountRefused_ = false;
    return true;
}

bool Connection::createConfigWhenMissing() {
    if (!createConfigIfMissing(home_)) {
        return false;
    }
    messages_.show(
        QStringLiteral("File Konfigurasi Berhasil Dibuat dengan Pengaturan ip 127.0.0.1"),
        QStringLiteral("Konfirmasi"), MessageIcon::Information);
    return true;
}

void Connection::bukakoneksi() {
    createConfigWhenMissing();
    settings_ = readConnectionSettings(home_).forAccount(account_);
    connectionString_ = settings_.maskedConnectionString();
    accountRefused_ = false;
    const QStringList missing = missingConnectionKeys(home_);
    if (!missing.isEmpty()) {
        // The server is not to blame: say which setting to fill in, and where.
        tutupkoneksi();
        messages_.show(
            QStringLiteral("Pengaturan koneksi tidak lengkap: %1 tidak ada di %2")
                .arg(QLatin1Char('"') + missing.join(QStringLiteral("\", \"")) + QLatin1Char('"'),
                     QDir::toNativeSeparators(configIniPath(home_))),
            QStringLiteral("Cek Server"), MessageIcon::Information);
        return;
    }
    QString error;
    if (open(settings_, &error)) {
        status_ = kConnected;
        return;
    }
    status_ = kDisconnected;
    if (accountRefused_) {
        // The server runs and answered: telling the user to start it would mislead.
        const bool pupils = account_ == DbAccount::Pupils;
        messages_.show(QStringLiteral("Server menolak akun database. Periksa \"%1\" dan "
                                      "\"%2\" di config.ini !")
                           .arg(QString::fromLatin1(pupils ? kKeyPupilUser : kKeyUser),
                                QString::fromLatin1(pupils ? kKeyPupilPassword : kKeyPassword)),
                       QStringLiteral("Cek Akun"), MessageIcon::Critical);
        return;
    }
    messages_.show(
        QStringLiteral("Ada kesalahan dengan server, periksa apakah server sudah berjalan !"),
        QStringLiteral("Cek Server"), MessageIcon::Information);
}

void Connection::tutupkoneksi() {
    QSqlDatabase db = database();
    if (db.isValid() && db.isOpen()) {
        db.close();
    }
    status_ = kDisconnected;
}

bool Connection::reopenQuietly() {
    if (settings_.server.isEmpty()) {
        settings_ = readConnectionSettings(home_).forAccount(account_);
    }
    QString error;
    if (open(settings_, &error)) {
        status_ = kConnected;
        return true;
    }
    status_ = kDisconnected;
    return false;
}

}  // namespace zun
