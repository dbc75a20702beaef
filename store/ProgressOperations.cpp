/*
 * Wraps the progress reads as gateway operations: each lambda copies its scope and limits, so the
 * work can run later on the gateway's connection, possibly off the caller's thread.
 */
#include "store/ProgressOperations.h"

namespace zun::store {

Operation<QStringList> readProgressClasses() {
    return [](const QSqlDatabase& db) { return progressClasses(db); };
}

Operation<ProgressData> readClassProgress(const ProgressScope& scope, int recentRaces) {
    return
        [scope, recentRaces](const QSqlDatabase& db) { return classData(db, scope, recentRaces); };
}

Operation<ProgressData> readProgress(const ProgressScope& scope, bool withTimes, int shapeLimit) {
    return [scope, withTimes, shapeLimit](const QSqlDatabase& db) {
        return progressData(db, scope, withTimes, shapeLimit);
    };
}

}  // namespace zun::store
