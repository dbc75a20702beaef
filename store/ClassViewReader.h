#pragma once

#include <QSqlDatabase>
#include <QString>
#include <optional>
#include <vector>

#include "store/SessionStore.h"
#include "store/Sql.h"
#include "store/StandingsStore.h"

namespace zun::store {

// What the class view reads: the active session, the session row, the standings of the
// session and its circuit's track, through the statements the race screens send. It offers
// no write, so opening or closing the class view cannot change a race. Its statements stay
// prepared on the connection while it lives; destroy it before its connection closes for good.
class ClassViewReader {
  public:
    explicit ClassViewReader(const QSqlDatabase& db) : db_(db), prepared_(db) {}

    const QString& connectionName() const { return prepared_.connectionName(); }

    // The race code of the first active session row; nullopt when none is active. Throws
    // DbError.
    std::optional<ActiveSession> activeSession() const { return lookupActiveSession(db_); }

    // The session rows carrying the race code, in stored order (the first holds the control
    // code). Throws DbError.
    std::vector<SessionRow> sessionRows(const QString& raceCode) const {
        return sessionRowsOf(db_, raceCode);
    }

    // The session's race records changed after the change counter value `afterChange`
    // (every record when nullopt). Throws DbError.
    std::vector<StandingsRow> standings(const QString& raceCode,
                                        std::optional<int64_t> afterChange) const {
        return standingsChangedAfter(db_, raceCode, afterChange);
    }

    // The circuit's points in driving order. Throws DbError.
    Track track(const QString& circuitCode) const { return circuitTrack(db_, circuitCode); }

  private:
    QSqlDatabase db_;
    PreparedStatements prepared_;
};

}  // namespace zun::store
