#include "store/ReadReplica.h"

#include <QHash>
#include <QSqlError>
#include <QStringList>
#include <QtDebug>
#include <algorithm>

#include "config/Connection.h"
#include "config/TlsTrust.h"

namespace zun::store {

using config::ConnectionSettings;
using config::mariadbConnection;
using config::parseReplicaAddress;
using config::removeConnection;
using config::ReplicaAddress;
using config::uniqueConnectionName;

namespace {

// Short deadlines: a replica that went silent must not hold a standings tick for long, the
// primary answers instead.
constexpr const char* kConnectOptions =
    "MYSQL_OPT_CONNECT_TIMEOUT=1;MYSQL_OPT_READ_TIMEOUT=1;MYSQL_OPT_WRITE_TIMEOUT=1";

// domain -> highest sequence number of a GTID position text.
QHash<QString, quint64> positions(const QString& text) {
    QHash<QString, quint64> out;
    for (const QString& gtid : text.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QStringList parts = gtid.trimmed().split(QLatin1Char('-'));
        if (parts.size() != 3) {
            continue;
        }
        bool ok = false;
        const quint64 seq = parts[2].toULongLong(&ok);
        if (ok) {
            quint64& slot = out[parts[0]];
            slot = std::max(slot, seq);
        }
    }
    return out;
}

}  // namespace

bool gtidCovers(const QString& replica, const QString& primary) {
    const QHash<QString, quint64> have = positions(replica);
    const QHash<QString, quint64> need = positions(primary);
    for (auto it = need.cbegin(); it != need.cend(); ++it) {
        if (have.value(it.key(), 0) < it.value()) {
            return false;
        }
    }
    return true;
}

ReadReplica::ReadReplica(const Clock& clock)
    : clock_(clock), name_(uniqueConnectionName(QStringLiteral("zun-replica"))) {}

ReadReplica::~ReadReplica() {
    close();
    removeConnection(name_);
}

qint64 ReadReplica::nowMs() const {
    return clock_.now().toMSecsSinceEpoch();
}

void ReadReplica::close() {
    prepared_.reset();
    {
        QSqlDatabase db = QSqlDatabase::database(name_, false);
        if (db.isValid() && db.isOpen()) {
            db.close();
        }
    }
    open_ = false;
    stale_ = false;
    primaryPos_.reset();
}

bool ReadReplica::open(const ConnectionSettings& s, const ReplicaAddress& at) {
    QSqlDatabase db =
        mariadbConnection(name_, at.host, at.port, s, QString::fromLatin1(kConnectOptions));
    if (config::openSecured(db) != config::OpenFailure::None) {
        qWarning().noquote() << "read replica" << s.replica << "not used:" << db.lastError().text();
        return false;
    }
    prepared_ = std::make_unique<PreparedStatements>(db);
    open_ = true;
    return true;
}

void ReadReplica::drop(const char* why) {
    qWarning().noquote() << "read replica left for the primary:" << QString::fromUtf8(why);
    close();
    retryAtMs_ = nowMs() + retryWaitMs_;
    retryWaitMs_ = std::min(kLongestRetryMs, retryWaitMs_ * 2);
}

void ReadReplica::checkFreshness(const QSqlDatabase& primary, const QSqlDatabase& replica,
                                 qint64 now) {
    checkAtMs_ = now + kFreshnessPeriodMs;
    // Throws on the replica: the caller leaves it.
    const QString applied = text(scalar(replica, QStringLiteral("SELECT @@global.gtid_slave_pos")));
    // A comparison holds only against a position read about one period ago; an older one (the
    // tick did not run) says nothing about the lag.
    if (primaryPos_ && now - primaryPos_->first <= 3 * kFreshnessPeriodMs) {
        stale_ = !gtidCovers(applied, primaryPos_->second);
    }
    try {
        primaryPos_.emplace(
            now, text(scalar(primary, QStringLiteral("SELECT @@global.gtid_binlog_pos"))));
    } catch (const DbError&) {
        // The primary is away: the replica keeps serving what it has.
        primaryPos_.reset();
    }
}

std::optional<QSqlDatabase> ReadReplica::serving(const QSqlDatabase& primary,
                                                 const ConnectionSettings& settings) {
    if (settings.replica != address_) {
        close();
        address_ = settings.replica;
        retryAtMs_ = 0;
        retryWaitMs_ = kFirstRetryMs;
    }
    if (address_.isEmpty()) {
        return std::nullopt;
    }
    const ReplicaAddress at = parseReplicaAddress(address_, settings.port.toInt());
    if (at.host.isEmpty()) {
        return std::nullopt;
    }
    const qint64 now = nowMs();
    if (!open_) {
        if (now < retryAtMs_ && now >= retryAtMs_ - kLongestRetryMs) {
            return std::nullopt;
        }
        if (!open(settings, at)) {
            retryAtMs_ = now + retryWaitMs_;
            retryWaitMs_ = std::min(kLongestRetryMs, retryWaitMs_ * 2);
            return std::nullopt;
        }
        retryWaitMs_ = kFirstRetryMs;
        checkAtMs_ = now;
        // Until a comparison shows it fresh: a replica that was away may have much to catch up
        // on, and standings that jump back would be noticed.
        stale_ = true;
    }
    const QSqlDatabase db = QSqlDatabase::database(name_, false);
    // A clock set back makes the check due at once rather than never.
    if (now >= checkAtMs_ || checkAtMs_ - now > kFreshnessPeriodMs) {
        try {
            checkFreshness(primary, db, now);
        } catch (const DbError& e) {
            drop(e.what());
            return std::nullopt;
        }
    }
    if (stale_) {
        return std::nullopt;
    }
    return db;
}

}  // namespace zun::store
