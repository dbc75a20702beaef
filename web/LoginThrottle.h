#pragma once

#include <QHash>
#include <QString>
#include <cstdint>
#include <deque>

namespace zun::web {

// Login attempts from browsers, limited per participant id and per browser address before
// the database is asked: the database server's own limit sees only this service's address, so
// without this one a single browser could spend every pupil's allowance. After kIdFailures
// failed logins of an id, or kAddressFailures from one address, within kWindowMs, further
// attempts are refused for 1 s, then 2, 4, ... up to 60 s per failure beyond the limit. A
// successful login clears its id's failures. Times are milliseconds of any steady clock.
class LoginThrottle {
  public:
    static constexpr int kIdFailures = 5;
    static constexpr int kAddressFailures = 20;
    static constexpr int64_t kWindowMs = 15 * 60 * 1000;
    static constexpr int kLongestWaitSeconds = 60;

    // Seconds to wait before an attempt of id from address may go on; 0 when it may now.
    int waitSeconds(const QString& id, const QString& address, int64_t nowMs);
    void failed(const QString& id, const QString& address, int64_t nowMs);
    void succeeded(const QString& id);

  private:
    struct Failures {
        std::deque<int64_t> at;
    };
    static int waitOf(Failures& f, int limit, int64_t nowMs);
    static QString idKey(const QString& id);

    QHash<QString, Failures> byId_;
    QHash<QString, Failures> byAddress_;
};

}  // namespace zun::web
