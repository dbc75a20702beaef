#pragma once

#include <optional>

#include "store/RaceRound.h"

namespace zun::race {

// Where a race screen's polling rounds come from when many screens of one race share one read
// (the web service's browser pupils): the screen then reads the standings, session rows,
// package and its own record from here and uses its own connection only for what is its own
// to write (answers, its record, its sign of life). Without one the screen reads its rounds
// over its own connection.
class RoundSource {
  public:
    virtual ~RoundSource() = default;
    // What a round of `request` would read, from the last shared read; nullopt while nothing
    // has been read for that race yet (or, with request.rest, no session row and package).
    virtual std::optional<store::RaceRound> round(const store::RoundRequest& request) = 0;
};

}  // namespace zun::race
