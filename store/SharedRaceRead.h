#pragma once

#include <QSqlDatabase>
#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

#include "store/Operation.h"
#include "store/RaceStore.h"
#include "store/SessionStore.h"
#include "store/StandingsStore.h"

namespace zun::store {

// What one read for every race screen of a session brings, through the read-only views only
// (the web service's viewer account may read nothing else).

// A race record both as the standings show it and as its own screen keeps it.
struct SharedRaceRow {
    StandingsRow standings;  // with name, class and colour
    RaceRecord record;
};

// The session's records changed after the change counter `after` (every record when nullopt),
// in stored order. Throws DbError.
std::vector<SharedRaceRow> sharedRaceRows(const QSqlDatabase& db, const QString& raceCode,
                                          std::optional<int64_t> after);

// The session rows (as sessionRowsOf) and the current package, read together.
struct SharedSessionRead {
    std::vector<SessionRow> sessions;
    std::optional<CurrentPackage> package;
};
SharedSessionRead sharedSessionRead(const QSqlDatabase& db, const QString& raceCode);

Operation<std::vector<SharedRaceRow>> readSharedRaceRows(const QString& raceCode,
                                                         std::optional<int64_t> after);
Operation<SharedSessionRead> readSharedSession(const QString& raceCode);

}  // namespace zun::store
