#pragma once

#include <QSqlDatabase>
#include <QString>
#include <optional>

namespace zun::store {

// The circuit of a race: kd_sirkuit of its first record; nullopt when the race has no
// record. Throws DbError.
std::optional<QString> circuitOfRace(const QSqlDatabase& db, const QString& raceCode);

}  // namespace zun::store
