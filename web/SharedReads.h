#pragma once

#include <QString>
#include <cstdint>
#include <map>
#include <memory>

#include "store/DbGateway.h"
#include "web/SessionRead.h"

namespace zun::web {

// The service's shared reads, one per race session with a browser pupil in it, all over one
// gateway of the viewer account. A read starts with the session's first pupil and stops when
// its last one leaves.
class SharedReads {
  public:
    explicit SharedReads(std::unique_ptr<store::DbGateway> gateway);
    ~SharedReads();

    // The read of raceCode for one more pupil (started for the first).
    SessionRead& join(const QString& raceCode);
    // One pupil of raceCode left; the read stops with the last.
    void leave(const QString& raceCode);

    // Takes up what was read and asks what is due.
    void advance(int64_t nowMs);

    store::DbGateway& gateway() { return *gateway_; }
    // --- For tests and measurements.
    SessionRead* readOf(const QString& raceCode);
    int count() const { return static_cast<int>(reads_.size()); }

  private:
    struct Read {
        std::unique_ptr<SessionRead> read;
        int pupils = 0;
    };
    std::unique_ptr<store::DbGateway> gateway_;
    std::map<QString, Read> reads_;
};

}  // namespace zun::web
