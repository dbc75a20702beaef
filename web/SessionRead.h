#pragma once

#include <QString>
#include <cstdint>
#include <map>
#include <optional>

#include "race/RoundSource.h"
#include "store/DbGateway.h"
#include "store/SharedRaceRead.h"

namespace zun::web {

// One read of a race session for every browser pupil racing in it: the records changed since
// the last read every 100 ms, every record again every 50th read (records that went away),
// the session rows and the package every 800 ms, all over the service's viewer account. Each
// pupil's race screen takes its rounds from here (race::RoundSource), so its own connection
// only logs in, claims, stores answers and writes its own record. The service calls advance()
// every 10 ms; tests call it with the moments they choose.
class SessionRead final : public race::RoundSource {
  public:
    static constexpr int64_t kStandingsEveryMs = 100;
    static constexpr int64_t kSessionEveryMs = 800;
    static constexpr int kCompleteEvery = 50;

    SessionRead(store::DbGateway& gateway, QString raceCode);

    // Asks for the reads that are due (one of each kind at a time).
    void advance(int64_t nowMs);

    std::optional<store::RaceRound> round(const store::RoundRequest& request) override;

    const QString& raceCode() const { return raceCode_; }
    // Reads asked since the start: of the records, and of the session rows with the package.
    int recordReads() const { return recordReads_; }
    int sessionReads() const { return sessionReads_; }

  private:
    void takeRows(bool complete, std::vector<store::SharedRaceRow> rows);

    store::DbClient db_;
    QString raceCode_;
    std::map<int64_t, store::SharedRaceRow> rows_;  // by record id: stored order
    std::optional<int64_t> watermark_;              // the highest change counter read
    bool rowsRead_ = false;
    std::optional<store::SharedSessionRead> session_;
    int64_t recordsDue_ = 0;
    int64_t sessionDue_ = 0;
    bool recordsAsked_ = false;
    bool sessionAsked_ = false;
    int recordReads_ = 0;
    int sessionReads_ = 0;
};

}  // namespace zun::web
