#pragma once

#include <QStringList>

#include "store/Operation.h"
#include "store/ProgressStore.h"

namespace zun::store {

// The reads of "Perkembangan Siswa", as units of work for the gateway.
// The classes to choose from.
Operation<QStringList> readProgressClasses();
// The class (or group) view over the scope, with the latest recentRaces races of each pupil.
Operation<ProgressData> readClassProgress(const ProgressScope& scope, int recentRaces);
// Races, per-kind tallies (with the seconds spent when asked) and the shapes answered wrong
// most often (at most shapeLimit) of the scope.
Operation<ProgressData> readProgress(const ProgressScope& scope, bool withTimes, int shapeLimit);

}  // namespace zun::store
