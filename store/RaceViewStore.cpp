/*
 * Looks up a race's circuit code in v_race, taking the first record of the race by id.
 */
#include "store/RaceViewStore.h"

#include "store/Sql.h"

namespace zun::store {

std::optional<QString> circuitOfRace(const QSqlDatabase& db, const QString& raceCode) {
    Rows q = query(db,
                   QStringLiteral("SELECT kd_sirkuit FROM v_race WHERE id_race_det = ? "
                                  "ORDER BY id LIMIT 1"),
                   {raceCode});
    if (!q.next()) {
        return std::nullopt;
    }
    return text(q.value(0));
}

}  // namespace zun::store
