/*
 * Judges by the connection's user name alone whether it is a pupil's own account, and which
 * race-function token follows from that.
 */
#include "store/OwnAccount.h"

#include "config/PupilAccountName.h"

namespace zun::store {

bool isOwnAccount(const QSqlDatabase& db) {
    return config::isPupilAccountName(db.userName());
}

std::optional<QString> ownAccountToken(const QSqlDatabase& db) {
    if (isOwnAccount(db)) {
        return QStringLiteral("");
    }
    return std::nullopt;
}

}  // namespace zun::store
