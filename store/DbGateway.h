#pragma once

#include <QSqlDatabase>
#include <QString>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "config/ConnectionSettings.h"
#include "store/Outcome.h"

namespace zun {
class Clock;
}  // namespace zun

namespace zun::config {
class Connection;
}  // namespace zun::config

namespace zun::store {

// The one way the screens reach the database. The gateway owns the connection, keeps the
// statements it sends prepared and reconnects by one policy: after a lost connection it tries
// again after 250 ms, then 500 ms, then every second, and until then tells at once that the
// connection is lost, without touching the network. Every request ends as an Outcome value
// (done, connection lost, refused with the server's reason); nothing above the gateway sees
// the driver or its errors.
//
// Threaded (the programs): the statements run on a worker thread with a connection of its
// own and deadlines of a few seconds, so a silent network drop stalls only the worker. What
// a request produced waits until the asking screen's thread calls deliver() (its timer ticks
// do); the screen's thread never waits on the network.
// Synchronous (tests, simulations, screenshots): each request runs at once on the caller's
// thread over the caller's connection, and its answer is handed over before ask() returns.
class DbGateway {
  public:
    // The waits of the reconnect policy: the first after a failed attempt, doubling up to
    // the longest.
    struct Backoff {
        qint64 firstMs = 250;
        qint64 longestMs = 1000;
    };

    // Runs statements on the caller's thread over conn (reopened quietly when lost). The
    // backoff follows clock, so tests with a simulated clock never wait.
    static std::unique_ptr<DbGateway> synchronous(config::Connection& conn, const Clock& clock);
    // The same, its backoff following the system's clock.
    static std::unique_ptr<DbGateway> synchronous(config::Connection& conn);
    static std::unique_ptr<DbGateway> synchronous(config::Connection& conn, const Clock& clock,
                                                  Backoff backoff);
    // Runs statements on a worker thread over its own connection, opened from the config.ini
    // in home when first needed.
    static std::unique_ptr<DbGateway> threaded(const QString& home);

    // Lets the worker finish what was asked (bounded by a few seconds: the closing status of
    // a race must still reach the server), then closes the connection.
    virtual ~DbGateway();
    DbGateway(const DbGateway&) = delete;
    DbGateway& operator=(const DbGateway&) = delete;

    bool isSynchronous() const { return synchronous_; }
    // The database account of the connection (the teacher's until told): a client's screens
    // work with the own account of the pupil who logged in (pupil), so every write of the
    // race goes through the server's functions as that pupil (store/OwnAccount.h). A change
    // opens the connection anew at the next request; the synchronous gateway tells its
    // Connection.
    void useAccount(config::DbAccount account, const config::PupilLogin& pupil = {});
    // Whether config.ini names a read replica that may serve the reads asked of it.
    bool hasReplica() const;
    config::DbAccount account() const;
    // The folder of the config.ini the connection is opened from.
    QString home() const;
    // The connection values of config.ini may have changed (a screen saved them): the
    // connection is let go, and the next request opens it anew at once, without waiting for
    // the backoff.
    void reconnect();
    // False while the connection is known to be lost.
    bool online() const;
    // True while a connection is open (opened by an earlier request and not lost since).
    bool connected() const;
    // Requests asked and not yet run.
    int pending() const;

    // Hands finished requests' answers to their askers, on the calling (screen) thread.
    void deliver();
    // Waits up to ms for every request asked so far to finish, then delivers. For closing and
    // for tests of the threaded gateway; the screens never call it while running.
    bool waitIdle(int ms);

    // --- for DbClient
    using Work = std::function<void(const QSqlDatabase&)>;
    // Runs work with the connection and tells its outcome; the returned delivery is run by
    // deliver() (or at once when synchronous) if owner still lives. A request with a
    // non-empty key replaces one with the same key of the same owner not yet started.
    struct Request {
        std::weak_ptr<void> owner;
        QString key;
        bool replica = false;  // a read the read replica of config.ini may serve
        // Asked by a modal dialog: handed over even while another answer is being taken up
        // (the dialog may have been opened by it).
        bool dialog = false;
        std::function<std::function<void()>(const std::function<Outcome(const Work&)>&)> run;
    };
    void submit(Request request);
    qint64 nowMs() const;

    struct Core;

  protected:
    explicit DbGateway(std::unique_ptr<Core> core, bool synchronous);

  private:
    std::unique_ptr<Core> core_;
    bool synchronous_;
};

// What a screen holds to ask the gateway: answers reach the screen only while its client
// lives.
class DbClient {
  public:
    explicit DbClient(DbGateway& gateway) : gateway_(gateway), token_(std::make_shared<char>()) {}
    DbClient(const DbClient&) = delete;
    DbClient& operator=(const DbClient&) = delete;

    DbGateway& gateway() const { return gateway_; }

    // This client's screen is a modal dialog, which an answer to another screen may open
    // while it is being taken up: the dialog's answers are handed over even then.
    void forDialog() { dialog_ = true; }

    // Runs work(db) -> T through the gateway; then(answer) on this thread afterwards. A
    // non-empty key makes a newer request replace an older one still waiting (the latest
    // state is what counts).
    template <typename T, typename Work, typename Then>
    void ask(const QString& key, Work work, Then then, bool replica = false) {
        DbGateway::Request r;
        r.owner = token_;
        r.key = key;
        r.replica = replica;
        r.dialog = dialog_;
        r.run = [work = std::move(work), then = std::move(then)](
                    const std::function<Outcome(const DbGateway::Work&)>& attempt) mutable {
            auto answer = std::make_shared<Answer<T>>();
            answer->outcome = attempt([&](const QSqlDatabase& db) { answer->value = work(db); });
            return std::function<void()>([then, answer] { then(*answer); });
        };
        gateway_.submit(std::move(r));
    }

    // ask, for a read that may trail the race by a moment: the read replica of config.ini
    // serves it when it can, else the primary (store/ReadReplica).
    template <typename T, typename Work, typename Then>
    void askReplica(const QString& key, Work work, Then then) {
        ask<T>(key, std::move(work), std::move(then), true);
    }

  private:
    DbGateway& gateway_;
    std::shared_ptr<char> token_;
    bool dialog_ = false;
};

}  // namespace zun::store
