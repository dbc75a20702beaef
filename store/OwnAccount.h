#pragma once

#include <QSqlDatabase>
#include <QString>
#include <optional>

// Which way a race write goes follows the account of the connection it runs on, chosen where
// the connection is made (config::Connection, the gateway's worker): a pupil's own account
// (store/PupilAccounts.h) reaches its record only through the server's definer-rights
// functions, which know the pupil from the account itself; any other account (the
// teacher's) writes its own tables directly.
namespace zun::store {

// The first argument of the race functions on a pupil's own account ("": the account itself
// names the pupil, no claim token is needed); std::nullopt on any other account, whose
// writes are plain statements.
std::optional<QString> ownAccountToken(const QSqlDatabase& db);

// True when the connection is a pupil's own account.
bool isOwnAccount(const QSqlDatabase& db);

}  // namespace zun::store
