#pragma once

#include <QString>
#include <map>
#include <optional>
#include <unordered_map>
#include <vector>

#include "race/RaceState.h"
#include "store/StandingsStore.h"

namespace zun {

// The ranking rule of the standings: finishers first, in the order they reached the finish
// (the database server's time), then those still racing by higher skor, then higher
// sisa_wkt; stored order last.
bool ranksAbove(const store::StandingsRow& a, const store::StandingsRow& b);

// The standings of one race session kept on the client. The race screen reads only the
// records written since its previous read and merges them here; the ranking is the one of
// ranksAbove.
class StandingsBoard {
  public:
    // One ranked participant with the circuit point of its score. The row is the board's
    // own, valid until the next replaceAll or merge.
    struct Line {
        const store::StandingsRow* row = nullptr;
        CircuitPoint at;
    };

    // Forgets everything and takes the rows of a complete read of the session.
    void replaceAll(std::vector<store::StandingsRow> rows);

    // Merges rows read since the watermark (a row read twice replaces itself). Returns
    // whether anything the standings show changed; a new remaining time that leaves the
    // ranked order as it was changes nothing shown (version() stays).
    bool merge(std::vector<store::StandingsRow> rows);

    // The highest change counter seen, for the next read; nullopt before the first read.
    std::optional<int64_t> watermark() const { return watermark_; }

    // Bumped whenever the ranked lines may have changed, so a screen lays out only then.
    uint64_t version() const { return version_; }

    // The circuit's points by score (the first point of each score), and whether the circuit
    // exists; set once the track is known.
    void setTrack(const store::Track& track);
    bool hasTrack() const { return hasTrack_; }

    // The ranked lines of the participants on the circuit: records allowed to race (ijin 1)
    // on `circuitCode` (compared as the database compares text) whose score has a point on
    // the circuit, and the finishers (at the circuit's last point).
    const std::vector<Line>& ranked(const QString& circuitCode);

    // Records currently held (all circuits), for measurements.
    size_t size() const { return rows_.size(); }

  private:
    void noteWatermark(int64_t change);
    // Whether r, a new read of a ranked record, keeps its place among the ranked lines.
    bool staysInPlace(const store::StandingsRow& r) const;
    void touch() {
        dirty_ = true;
        ++version_;
    }

    std::unordered_map<int64_t, store::StandingsRow> rows_;
    std::optional<int64_t> watermark_;
    uint64_t version_ = 0;
    std::map<int, CircuitPoint> pointOfScore_;
    std::optional<CircuitPoint> finishPoint_;  // the last point in driving order
    int finishScore_ = 0;                      // number of points
    bool circuitExists_ = false;
    bool hasTrack_ = false;
    bool dirty_ = true;
    QString rankedFor_;
    std::vector<Line> ranked_;
    std::unordered_map<int64_t, size_t> positionOf_;  // record id -> index in ranked_
};

}  // namespace zun
