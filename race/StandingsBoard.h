#pragma once

#include <QString>
#include <map>
#include <optional>
#include <unordered_map>
#include <vector>

#include "race/RaceState.h"
#include "store/StandingsStore.h"

namespace zun::race {

// The ranking rule of the standings: finishers first, in the order they reached the finish
// (the database server's time), then those still racing by higher skor, then higher
// sisa_wkt; stored order last. A record still racing (Status "Race") takes `remaining`, the
// session's remaining seconds, as its sisa_wkt when it is known: that is what its own screen
// writes every 800 ms, and those writes do not count as changes of the standings (a screen
// would otherwise re-read every racing record every second). A record that stopped keeps the
// larger remaining time it stopped with, so it ranks above a racer that reaches its score later.
bool ranksAbove(const store::StandingsRow& a, const store::StandingsRow& b,
                std::optional<int> remaining = std::nullopt);

// What ranksAbove compares, taken from a row once (valid while the row is).
struct RankKey {
    const QString* finishAt = nullptr;  // the finish moment; null while not finished
    int skor = 0;
    int sisa = 0;  // the remaining time the rule ranks by
    int64_t recordId = 0;
    bool above(const RankKey& b) const;
};
RankKey rankKeyOf(const store::StandingsRow& r, std::optional<int> remaining);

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

    // Merges rows read since the watermark (a row read twice replaces itself). Such rows
    // carry no name, class or colour: a known record keeps its own, and a record not known
    // yet waits for the next complete read (completeReadDue()). Returns whether anything the
    // standings show changed; a new remaining time that leaves the ranked order as it was
    // changes nothing shown (version() stays).
    bool merge(std::vector<store::StandingsRow> rows);

    // Whether a merge met a record the board does not know: only replaceAll brings it.
    bool completeReadDue() const { return completeReadDue_; }

    // The session's remaining seconds as the screen last read them, for ranking the records
    // still racing (see ranksAbove). A new value lays out again only when it moves a line.
    void setRemaining(std::optional<int> seconds);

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
    // Where r's car stands on circuitCode; nullopt: not on the ranked lines.
    std::optional<CircuitPoint> pointOf(const store::StandingsRow& r,
                                        const QString& circuitCode) const;
    // Takes the lines of the records in moved_ out and puts them in again at their places.
    void placeMoved(const QString& circuitCode);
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
    bool completeReadDue_ = false;
    bool recheck_ = false;  // only the remaining time moved: rank again, bump if the order moved
    std::optional<int> remaining_;
    QString rankedFor_;
    std::vector<Line> ranked_;
    std::vector<int64_t> moved_;                   // records merged since the lines were ranked
    std::vector<std::pair<RankKey, Line>> keyed_;  // kept for its memory
    // Record id -> index in ranked_, built when a merge asks (most rankings never need it).
    mutable std::unordered_map<int64_t, size_t> positionOf_;
    mutable bool positionsKnown_ = false;
};

}  // namespace zun::race
