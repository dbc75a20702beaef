#pragma once

#include <QString>
#include <bitset>
#include <functional>
#include <optional>
#include <vector>

#include "core/AppState.h"
#include "race/RaceSnapshot.h"
#include "race/RoundSource.h"
#include "race/StandingsBoard.h"
#include "store/DbGateway.h"
#include "store/RaceRound.h"

namespace zun::race {

// What a snapshot round stores before it reads: the remaining time and speed of the own
// record, and the sign of life.
struct RoundWrites {
    int64_t recordId = 0;  // 0: no remaining time to store
    std::optional<int> sisaWkt;
    std::optional<double> kecepatan;
    bool presence = false;
};

// The race screen's reads. Its only regular read is its round (every 100 ms): every round
// brings what changed in the standings, which feed the board; every eighth round (counted)
// also brings the snapshot the 800 ms steps work on. While the rounds do not run, a step that
// has used the last snapshot already has one read for it (one read serves every step waiting).
class RaceRounds {
  public:
    // The 800 ms steps that work on the snapshot.
    enum Step { kCounts, kRemainingTime, kControl, kPackage, kSteps };
    using Then = std::function<void(const store::Answer<store::RaceRound>& answer, bool full)>;

    // ok: notes what an outcome says about the connection, true when it is Done; nowMs: the
    // screen's clock.
    RaceRounds(store::DbClient& db, StandingsBoard& board, const AppState& app,
               std::function<bool(const store::Outcome&)> ok, std::function<qint64()> nowMs)
        : db_(db), board_(board), app_(app), ok_(std::move(ok)), nowMs_(std::move(nowMs)) {}

    // Runs then(done) with snapshot() to work on (roundsRunning: the standings rounds run).
    void withSnapshot(Step who, bool roundsRunning, std::function<void(bool)> then);
    std::optional<RaceSnapshot>& snapshot() { return snapshot_; }
    // Whatever was read may be stale (the connection came back, the control code was written).
    void forget() { snapshot_.reset(); }

    // Whether the next round reads the snapshot too.
    bool snapshotDue();
    // Plays one round, storing `writes` first (only a snapshot round stores anything); then
    // gets the answer, and the round's reads are taken up by take() or given up by missed().
    void play(bool snapshotRound, const RoundWrites& writes, Then then);
    void take(bool full, const store::RaceRound& round);
    // A round that did not come back: the next one reads the snapshot.
    void missed();

    // Rounds read from source (shared by the screens of one race) instead of over the own
    // connection; null: the own connection again.
    void useSource(RoundSource* source) { source_ = source; }
    bool shared() const { return source_ != nullptr; }
    // The shared read's round, taken up by the board and the snapshot; false while nothing
    // has been read for the race yet.
    bool takeShared(bool snapshotRound);

  private:
    void takeSnapshot(const store::RaceRound& round);
    store::RoundRequest request(bool snapshotRound, bool full) const;

    // Every this many standings rounds (100 ms each) one also reads the snapshot.
    static constexpr int kRoundsPerSnapshot = 8;
    // Every this many rounds the whole session is read again (rows that went away, names
    // that changed).
    static constexpr int kFullStandingsEvery = 50;

    store::DbClient& db_;
    StandingsBoard& board_;
    const AppState& app_;
    std::function<bool(const store::Outcome&)> ok_;
    std::function<qint64()> nowMs_;

    std::optional<RaceSnapshot> snapshot_;
    std::bitset<kSteps> used_;     // the steps that worked on snapshot_ already
    int roundsSinceSnapshot_ = 0;  // standings rounds since the last snapshot round
    int roundsTaken_ = 0;
    bool asked_ = false;  // a step's own snapshot read is on its way
    std::vector<std::function<void(bool)>> waiters_;
    RoundSource* source_ = nullptr;
};

}  // namespace zun::race
