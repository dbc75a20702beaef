/*
 * Runs every database request through one reconnect policy, Core::attempt, which two cores share.
 * SynchronousCore runs each request at once over the caller's Connection. ThreadedCore queues
 * requests for a worker thread that has its own named connection. A request goes through submit,
 * then runner, then attempt or attemptReplica, then its Work. Request::run turns the Outcome into
 * a delivery, which runs only while the request's owner lives.
 */
#include "store/DbGateway.h"

#include <QElapsedTimer>
#include <QMetaObject>
#include <QObject>
#include <QSqlError>
#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <iterator>
#include <mutex>
#include <optional>
#include <thread>

#include "config/Connection.h"
#include "config/ConnectionSettings.h"
#include "config/TlsTrust.h"
#include "core/Clock.h"
#include "store/ReadReplica.h"
#include "store/Sql.h"

namespace zun::store {

using config::Connection;
using config::ConnectionSettings;
using config::DbAccount;
using config::mariadbConnection;
using config::OpenFailure;
using config::openFailureOf;
using config::readConnectionSettings;
using config::removeConnection;
using config::uniqueConnectionName;

namespace {

// Deadlines of the worker's connection: a silent drop costs the worker a few seconds, never
// the screen.
constexpr const char* kWorkerOptions =
    "MYSQL_OPT_CONNECT_TIMEOUT=3;MYSQL_OPT_READ_TIMEOUT=2;MYSQL_OPT_WRITE_TIMEOUT=2";
// How long a closing program lets the worker finish what was asked.
constexpr int kClosingMs = 4000;

QString withoutStatement(const QString& what) {
    // DbError texts end with the statement they failed on; the reason is what comes before.
    const int cut = what.lastIndexOf(QStringLiteral(" ["));
    // Cuts at the last " [": "Table missing [SELECT 1]" gives "Table missing". A text without " ["
    // is only trimmed.
    return (cut >= 0 ? what.left(cut) : what).trimmed();
}

bool sameOwner(const std::weak_ptr<void>& a, const std::weak_ptr<void>& b) {
    // Neither being owner_before the other means both share one control block, so copies of one
    // client's token match even after it expired.
    return !a.owner_before(b) && !b.owner_before(a);
}

}  // namespace

// The connection and the reconnect policy, used by one thread at a time.
struct DbGateway::Core {
    virtual ~Core() = default;
    virtual bool isOpen() = 0;
    virtual bool reopen() = 0;
    virtual QSqlDatabase db() = 0;
    virtual qint64 nowMs() const = 0;
    virtual ConnectionSettings settings() = 0;
    // Whether config.ini names a read replica.
    virtual bool hasReplica() = 0;
    virtual const Clock& clock() const = 0;
    virtual void submit(Request r) = 0;
    // The synchronous core hands each answer over inside submit, so nothing waits for deliver and
    // it is always idle.
    virtual void deliver() {}
    virtual bool waitIdle(int) { return true; }
    virtual int pending() const { return 0; }
    virtual void useAccount(DbAccount, const config::PupilLogin&) {}
    virtual DbAccount account() const = 0;
    virtual QString home() const = 0;
    // Lets the connection go (see DbGateway::reconnect); the caller's thread.
    virtual void letGo() {}

    // Trace with the default Backoff: a failed reopen sets retryMs to 250. Requests within 250 ms
    // of that try return ConnectionLost without touching the network. The next failed try sets
    // 500, then 1000, where it stays.
    Outcome attempt(const Work& work) {
        bool anew = false;
        // Consumes the flag that reconnect() set, so one attempt reopens without the backoff, even
        // while isOpen() still reports open.
        if (freshStart.exchange(false)) {
            down = false;
            retryMs = 0;
            anew = true;
        }
        if (anew || down || !isOpen()) {
            const qint64 now = nowMs();
            // A clock reading earlier than the last try drops the wait and tries at once.
            if (down && now >= lastTryMs && now - lastTryMs < retryMs) {
                return {OutcomeKind::ConnectionLost, QStringLiteral("not connected"), lastFailure};
            }
            lastTryMs = now;
            opened = false;
            if (!reopen()) {
                down = true;
                online = false;
                retryMs = retryMs == 0 ? backoff.firstMs : std::min(retryMs * 2, backoff.longestMs);
                return {OutcomeKind::ConnectionLost, QStringLiteral("not connected"), lastFailure};
            }
            lastFailure = OpenFailure::None;
            down = false;
            retryMs = 0;
            online = true;
        }
        opened = true;
        try {
            work(db());
            return {};
        } catch (const DbError& e) {
            const QString reason = withoutStatement(QString::fromUtf8(e.what()));
            if (e.connectionLost()) {
                // The next request tries to reconnect at once; failures after it back off.
                down = true;
                online = false;
                opened = false;
                retryMs = 0;
                return {OutcomeKind::ConnectionLost, reason};
            }
            return {OutcomeKind::Refused, reason, config::OpenFailure::None, e.serverCode()};
        } catch (const std::exception& e) {
            return {OutcomeKind::Refused, QString::fromUtf8(e.what())};
        }
    }

    // Runs a request as it asks: on the primary, or through the read replica.
    std::function<std::function<void()>()> runner(Request& r) {
        // The returned function holds r by reference, so it must run while r lives; both submits
        // call it at once.
        return [this, &r] {
            if (r.replica) {
                return r.run([this](const Work& w) { return attemptReplica(w); });
            }
            return r.run([this](const Work& w) { return attempt(w); });
        };
    }

    Outcome attemptReplica(const Work& work) {
        if (!replica) {
            replica = std::make_unique<ReadReplica>(clock());
        }
        const ConnectionSettings s = settings();
        // The read still goes through attempt, so the primary must open and the backoff applies
        // even when the replica serves. The ReadReplica picks the connection that work gets. The 0
        // gives the callable a result, which is dropped.
        return attempt([&](const QSqlDatabase& primary) {
            replica->run(primary, s, [&](const QSqlDatabase& db) {
                work(db);
                return 0;
            });
        });
    }

    Backoff backoff;
    bool down = false;
    qint64 lastTryMs = 0;
    qint64 retryMs = 0;
    // Atomic because the worker writes these while the screen's thread reads them through online()
    // and connected().
    std::atomic<bool> online{true};
    std::atomic<bool> opened{false};
    // Set by reconnect(): the next attempt opens anew without waiting.
    std::atomic<bool> freshStart{false};
    // Why the last opening failed; the thread that runs the requests only.
    OpenFailure lastFailure = OpenFailure::None;
    std::optional<PreparedStatements> prepared;
    // Its connection belongs to the thread that runs the requests.
    std::unique_ptr<ReadReplica> replica;
};

namespace {

// Borrows the caller's Connection and Clock by reference, so both must outlive the gateway.
class SynchronousCore final : public DbGateway::Core {
  public:
    SynchronousCore(Connection& conn, const Clock& clock) : conn_(conn), clock_(clock) {
        keepPrepared();
    }
    ~SynchronousCore() override {
        replica.reset();
        prepared.reset();
    }

    bool isOpen() override { return conn_.isConnected(); }
    // On failure, keeps the Connection's reason for the ConnectionLost outcomes.
    bool reopen() override {
        if (!conn_.reopenQuietly()) {
            lastFailure = conn_.lastFailure();
            return false;
        }
        keepPrepared();
        return true;
    }
    QSqlDatabase db() override { return conn_.database(); }
    qint64 nowMs() const override { return clock_.now().toMSecsSinceEpoch(); }
    ConnectionSettings settings() override { return conn_.settings(); }
    bool hasReplica() override { return !conn_.settings().replica.trimmed().isEmpty(); }
    const Clock& clock() const override { return clock_; }
    DbAccount account() const override { return conn_.account(); }
    QString home() const override { return conn_.home(); }
    // The Connection opens with the account it is told; a change reopens it.
    void useAccount(DbAccount account, const config::PupilLogin& pupil) override {
        // Only a different account or pupil tells the Connection and lets the connection go.
        if (conn_.account() != account || conn_.pupil() != pupil) {
            conn_.useAccount(account, pupil);
            letGo();
        }
    }
    void letGo() override {
        conn_.tutupkoneksi();
        conn_.forgetSettings();
        opened = false;
    }

    void submit(DbGateway::Request r) override {
        // The answer is handed over before submit returns, and dropped when its owner is gone.
        auto delivery = runner(r)();
        if (!r.owner.expired()) {
            delivery();
        }
    }

  private:
    void keepPrepared() {
        const QSqlDatabase d = conn_.database();
        // A new set is prepared only when none exists or the connection name differs; an invalid
        // database leaves the set as it is.
        if (d.isValid() && (!prepared || prepared->connectionName() != d.connectionName())) {
            prepared.emplace(d);
        }
    }

    Connection& conn_;
    const Clock& clock_;
};

class ThreadedCore final : public DbGateway::Core {
  public:
    explicit ThreadedCore(QString home)
        : home_(std::move(home)), name_(uniqueConnectionName(QStringLiteral("zun-gateway"))) {
        steady_.start();
        hasReplica_ = !readConnectionSettings(home_).replica.trimmed().isEmpty();
        // Answers are also handed over by the creating thread's event loop, so a screen whose
        // timers wait for an answer (loading) is not stuck.
        notifier_ = std::make_unique<QObject>();
        // The worker starts after notifier_ exists, because each finished request posts to it.
        worker_ = std::thread([this] { work(); });
    }

    // The worker keeps running queued requests until the queue is empty, the connection is down or
    // kClosingMs has passed. A request already running finishes first.
    ~ThreadedCore() override {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
            closingBy_ = steady_.elapsed() + kClosingMs;
        }
        wake_.notify_all();
        worker_.join();
    }

    // A changed account takes effect at the next request: the connection opens anew.
    bool isOpen() override {
        // Passing false only looks up the named connection. A pending account change counts as
        // closed, so attempt reopens.
        return !accountChanged_.load() && QSqlDatabase::database(name_, false).isOpen();
    }
    DbAccount account() const override { return account_.load(); }
    QString home() const override { return home_; }
    // The worker closes the connection when it takes the next request.
    void letGo() override {
        // Only marks the connection as not opened. The worker closes and reopens it because
        // reconnect() also raises freshStart.
        opened = false;
        hasReplica_ = !readConnectionSettings(home_).replica.trimmed().isEmpty();
    }

    void useAccount(DbAccount account, const config::PupilLogin& pupil) override {
        // pupilMutex_ guards pupil_ against reopen() reading it on the worker.
        std::lock_guard lock(pupilMutex_);
        if (account_.exchange(account) != account || pupil_ != pupil) {
            pupil_ = pupil;
            accountChanged_ = true;
        }
    }

    bool reopen() override {
        // Drops statements of the old connection. The flag is cleared before the account is read,
        // so a change made meanwhile raises it again and forces another reopen.
        prepared.reset();
        accountChanged_ = false;
        {
            std::lock_guard lock(pupilMutex_);
            // config.ini is read anew on every reopen, so values saved since then take effect.
            settings_ = readConnectionSettings(home_).forAccount(account_.load(), pupil_);
        }
        const ConnectionSettings& s = settings_;
        if (QSqlDatabase d = QSqlDatabase::database(name_, false); d.isOpen()) {
            d.close();
        }
        bool portOk = false;
        // An empty port fails toInt and gives MissingSettings, as an empty server or database name
        // does.
        const int port = s.port.toInt(&portOk);
        if (s.server.isEmpty() || s.databaseName.isEmpty() || !portOk) {
            lastFailure = OpenFailure::MissingSettings;
            return false;
        }
        if (account_.load() == DbAccount::Teacher && !s.hasTeacherAccount()) {
            lastFailure = OpenFailure::NoTeacherAccount;
            return false;
        }
        QSqlDatabase d =
            mariadbConnection(name_, s.server, port, s, QString::fromLatin1(kWorkerOptions));
        lastFailure = config::openSecured(d);
        if (lastFailure != OpenFailure::None) {
            return false;
        }
        prepared.emplace(d);
        return true;
    }

    QSqlDatabase db() override { return QSqlDatabase::database(name_, false); }
    // Milliseconds since the core was made, on a steady timer, so wall-clock changes neither
    // stretch nor skip the backoff.
    qint64 nowMs() const override { return steady_.elapsed(); }
    ConnectionSettings settings() override { return settings_; }
    bool hasReplica() override { return hasReplica_; }
    const Clock& clock() const override { return systemClock_; }

    void submit(DbGateway::Request r) override {
        {
            std::lock_guard lock(mutex_);
            // A keyed request from the same owner that is still queued is replaced in place. Two
            // requests with one key from one screen run once, as the newer, at the older's
            // position. A request already taken by the worker is not replaced.
            if (!r.key.isEmpty()) {
                for (auto& waiting : queue_) {
                    if (waiting.key == r.key && sameOwner(waiting.owner, r.owner)) {
                        waiting = std::move(r);  // the newer state replaces the older
                        return;
                    }
                }
            }
            queue_.push_back(std::move(r));
        }
        wake_.notify_all();
    }

    void deliver() override {
        // A delivery that opens a modal dialog spins an event loop, which can run the queued
        // deliver() inside this call. The nested call hands over only dialog answers.
        if (delivering_) {
            // An answer being taken up opened a message box or a dialog: the rest wait for
            // it, except the answers to that dialog's own questions.
            deliverToDialogs();
            return;
        }
        delivering_ = true;
        // Answers that finished while a message box was open wait for nothing else: their
        // own wake-up was spent while this delivery ran.
        for (;;) {
            std::vector<Ready> ready;
            {
                std::lock_guard lock(mutex_);
                ready.swap(ready_);
            }
            if (ready.empty()) {
                break;
            }
            for (auto& r : ready) {
                if (!r.owner.expired()) {
                    r.delivery();
                }
            }
        }
        delivering_ = false;
    }

    void deliverToDialogs() {
        std::vector<Ready> ready;
        {
            std::lock_guard lock(mutex_);
            // stable_partition keeps the other answers in order at the front for the outer
            // delivery and moves the dialog answers out, also in order.
            const auto dialogs = std::stable_partition(ready_.begin(), ready_.end(),
                                                       [](const Ready& r) { return !r.dialog; });
            std::move(dialogs, ready_.end(), std::back_inserter(ready));
            ready_.erase(dialogs, ready_.end());
        }
        for (auto& r : ready) {
            if (!r.owner.expired()) {
                r.delivery();
            }
        }
    }

    bool waitIdle(int ms) override {
        bool idle = false;
        {
            std::unique_lock lock(mutex_);
            // deliver() runs even after a timeout; the result tells whether nothing was queued or
            // running.
            idle = idle_.wait_for(lock, std::chrono::milliseconds(ms),
                                  [this] { return queue_.empty() && !running_; });
        }
        deliver();
        return idle;
    }

    int pending() const override {
        std::lock_guard lock(mutex_);
        return static_cast<int>(queue_.size()) + (running_ ? 1 : 0);
    }

  private:
    void work() {
        for (;;) {
            DbGateway::Request r;
            {
                std::unique_lock lock(mutex_);
                wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
                // A closing program waits for what was asked, not for a server that is gone.
                if (queue_.empty() || (stopping_ && (down || steady_.elapsed() > closingBy_))) {
                    queue_.clear();
                    idle_.notify_all();
                    if (stopping_) {
                        break;
                    }
                    continue;
                }
                r = std::move(queue_.front());
                queue_.pop_front();
                running_ = true;
            }
            // Runs outside the lock, so submit, pending and waitIdle never wait on the network.
            auto delivery = runner(r)();
            {
                std::lock_guard lock(mutex_);
                // The answer is queued and running_ cleared under one lock, so waitIdle sees a
                // finished request only once its answer is ready.
                ready_.push_back({std::move(r.owner), std::move(delivery), r.dialog});
                running_ = false;
            }
            idle_.notify_all();
            // The queued call runs deliver() through the event loop of the thread that made the
            // gateway.
            QMetaObject::invokeMethod(
                notifier_.get(), [this] { deliver(); }, Qt::QueuedConnection);
        }
        // Statements and the replica helper go before the named connection is removed, on the
        // thread that used them.
        replica.reset();
        prepared.reset();
        removeConnection(name_);
    }

    QString home_;
    QString name_;
    ConnectionSettings settings_;  // as last read, for the read replica
    bool hasReplica_ = false;      // config.ini as the gateway was made
    std::atomic<DbAccount> account_{DbAccount::Teacher};
    std::atomic<bool> accountChanged_{false};
    // The pupil whose own account the worker's connection is (set by the screen's thread).
    std::mutex pupilMutex_;
    config::PupilLogin pupil_;
    SystemClock systemClock_;
    QElapsedTimer steady_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::deque<DbGateway::Request> queue_;
    struct Ready {
        std::weak_ptr<void> owner;
        std::function<void()> delivery;
        bool dialog = false;
    };
    std::vector<Ready> ready_;
    bool running_ = false;
    bool stopping_ = false;
    qint64 closingBy_ = 0;
    bool delivering_ = false;  // the creating thread's only
    std::unique_ptr<QObject> notifier_;
    std::thread worker_;
};

}  // namespace

DbGateway::DbGateway(std::unique_ptr<Core> core, bool synchronous)
    : core_(std::move(core)), synchronous_(synchronous) {}

DbGateway::~DbGateway() = default;

std::unique_ptr<DbGateway> DbGateway::synchronous(Connection& conn, const Clock& clock) {
    return synchronous(conn, clock, Backoff{});
}

std::unique_ptr<DbGateway> DbGateway::synchronous(Connection& conn) {
    // A function-local static, so the clock the core holds by reference lives for the whole
    // program.
    static const SystemClock systemClock;
    return synchronous(conn, systemClock, Backoff{});
}

std::unique_ptr<DbGateway> DbGateway::synchronous(Connection& conn, const Clock& clock,
                                                  Backoff backoff) {
    auto core = std::make_unique<SynchronousCore>(conn, clock);
    core->backoff = backoff;
    return std::unique_ptr<DbGateway>(new DbGateway(std::move(core), true));
}

std::unique_ptr<DbGateway> DbGateway::threaded(const QString& home) {
    return std::unique_ptr<DbGateway>(new DbGateway(std::make_unique<ThreadedCore>(home), false));
}

bool DbGateway::hasReplica() const {
    return core_->hasReplica();
}

bool DbGateway::online() const {
    return core_->online;
}

bool DbGateway::connected() const {
    return core_->opened;
}

DbAccount DbGateway::account() const {
    return core_->account();
}

QString DbGateway::home() const {
    return core_->home();
}

void DbGateway::reconnect() {
    // The next attempt consumes freshStart and reopens without the backoff.
    core_->letGo();
    core_->freshStart = true;
}

void DbGateway::useAccount(DbAccount account, const config::PupilLogin& pupil) {
    core_->useAccount(account, pupil);
}

int DbGateway::pending() const {
    return core_->pending();
}

void DbGateway::deliver() {
    core_->deliver();
}

bool DbGateway::waitIdle(int ms) {
    return core_->waitIdle(ms);
}

void DbGateway::submit(Request request) {
    core_->submit(std::move(request));
}

qint64 DbGateway::nowMs() const {
    // Gives epoch milliseconds when synchronous and milliseconds since creation when threaded, so
    // only differences between readings mean anything.
    return core_->nowMs();
}

}  // namespace zun::store
