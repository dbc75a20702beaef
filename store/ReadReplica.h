#pragma once

#include <QSqlDatabase>
#include <QString>
#include <cstdint>
#include <memory>
#include <optional>
#include <utility>

#include "config/ConnectionSettings.h"
#include "core/Clock.h"
#include "store/Sql.h"

namespace zun::store {

// Where the reads that may trail the race by a moment go (the standings, the class view): a
// read replica of the race database when config.ini names one ("Replika"), else the primary.
// Every write and every other read stays on the primary.
//
// The replica is left for the primary, without a word to the pupil, while it cannot be
// reached, refuses a statement, or has not applied everything the primary had committed one
// check period (kFreshnessPeriodMs) earlier: the GTID positions of both servers are compared
// once per period (plain system variables, readable by any account). After each connection
// it serves only once a comparison has shown it fresh. An unreachable replica is tried again
// after a pause that doubles up to a limit.
//
// Its connection belongs to the thread that uses it, like every Qt connection.
class ReadReplica {
  public:
    static constexpr int kFreshnessPeriodMs = 1000;
    static constexpr int kFirstRetryMs = 5000;
    static constexpr int kLongestRetryMs = 80000;

    explicit ReadReplica(const Clock& clock);
    ~ReadReplica();
    ReadReplica(const ReadReplica&) = delete;
    ReadReplica& operator=(const ReadReplica&) = delete;

    // Runs read (a callable taking a QSqlDatabase) on the replica when it serves, else on
    // primary. A failure on the replica sends the same read to the primary; a failure on the
    // primary throws DbError as usual. settings: the primary's, whose "Replika" names the
    // replica (same database and account).
    template <typename Read>
    auto run(const QSqlDatabase& primary, const config::ConnectionSettings& settings, Read&& read)
        -> decltype(read(primary)) {
        if (const std::optional<QSqlDatabase> db = serving(primary, settings)) {
            try {
                auto result = read(*db);
                ++replicaReads_;
                return result;
            } catch (const DbError& e) {
                drop(e.what());
            }
        }
        ++primaryReads_;
        return read(primary);
    }

    // Reads the replica served and reads that went to the primary instead, since creation.
    uint64_t replicaReads() const { return replicaReads_; }
    uint64_t primaryReads() const { return primaryReads_; }

  private:
    std::optional<QSqlDatabase> serving(const QSqlDatabase& primary,
                                        const config::ConnectionSettings& settings);
    bool open(const config::ConnectionSettings& settings, const config::ReplicaAddress& at);
    void checkFreshness(const QSqlDatabase& primary, const QSqlDatabase& replica, qint64 now);
    void drop(const char* why);
    void close();
    qint64 nowMs() const;

    const Clock& clock_;
    QString name_;
    QString address_;  // the "Replika" text the connection was opened for
    bool open_ = false;
    std::unique_ptr<PreparedStatements> prepared_;
    qint64 retryAtMs_ = 0;  // no connection attempt before this
    int retryWaitMs_ = kFirstRetryMs;
    qint64 checkAtMs_ = 0;  // next freshness check
    bool stale_ = false;
    std::optional<std::pair<qint64, QString>> primaryPos_;  // when read, GTID position
    uint64_t replicaReads_ = 0;
    uint64_t primaryReads_ = 0;
};

// True when a replica at GTID position `replica` has applied everything of `primary`: for
// each replication domain of `primary` ("domain-server-sequence", comma-separated), the
// replica's sequence number of that domain is at least as high. An empty primary position
// (a server without a binary log) is covered by anything.
bool gtidCovers(const QString& replica, const QString& primary);

}  // namespace zun::store
