#pragma once

#include <QSqlDatabase>
#include <QString>
#include <cstdint>
#include <optional>

// The claim tokens the database server issued to the logins of this program. A pupil's
// machine holds no right on any table: it reaches its own race record only through the
// server's definer-rights functions, each of which takes the token of its login. The store
// functions look the token up here by participant (or by race record) and fall back to plain
// statements when the participant has not logged in through this program (the teacher's
// program working on its own tables).
namespace zun::store {

// Remembers the token of a successful login (replacing an earlier one of the participant).
void rememberClaim(const QSqlDatabase& db, const QString& participantId, const QString& token);

// The token of the participant's login in this program, if any. Ids compare as the
// database compares them: without regard to letter case and trailing blanks. Tokens are kept
// per database (server, port and name of db).
std::optional<QString> claimOf(const QSqlDatabase& db, const QString& participantId);

// Notes that the race record recordId belongs to the participant, so that writes by record
// id find the token.
void noteRecordOwner(const QSqlDatabase& db, int64_t recordId, const QString& participantId);

// The token of the participant who owns the race record, if that participant logged in here.
std::optional<QString> claimOfRecord(const QSqlDatabase& db, int64_t recordId);

// Forgets every token (a new login screen, a test).
void forgetClaims();

}  // namespace zun::store
