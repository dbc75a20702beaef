#pragma once

#include <QSqlDatabase>
#include <QString>
#include <optional>
#include <utility>
#include <vector>

#include "config/ConnectionSettings.h"
#include "core/Clock.h"
#include "store/ReadReplica.h"
#include "store/SessionStore.h"
#include "store/Sql.h"
#include "store/StandingsStore.h"

namespace zun::store {

// What the class view reads: the active session, the session row, the standings of the
// session and its circuit's track, through the statements the race screens send. It offers
// no write, so opening or closing the class view cannot change a race. Every read goes to the
// read replica of the settings when one serves (a projector tolerates a moment's lag), else to
// db. Its statements stay
// prepared on the connection while it lives; destroy it before its connection closes for good.
class ClassViewReader {
  public:
    ClassViewReader(const QSqlDatabase& db, ConnectionSettings settings, const Clock& clock)
        : db_(db), settings_(std::move(settings)), prepared_(db), replica_(clock) {}

    const QString& connectionName() const { return prepared_.connectionName(); }

    // The race code of the first active session row; nullopt when none is active. Throws
    // DbError.
    std::optional<ActiveSession> activeSession() const {
        return read([](const QSqlDatabase& db) { return lookupActiveSession(db); });
    }

    // The session rows carrying the race code, in stored order (the first holds the control
    // code). Throws DbError.
    std::vector<SessionRow> sessionRows(const QString& raceCode) const {
        return read([&](const QSqlDatabase& db) { return sessionRowsOf(db, raceCode); });
    }

    // The session's race records written after `since` less the overlap (every record when
    // `since` is empty). Throws DbError.
    std::vector<StandingsRow> standings(const QString& raceCode, const QString& since,
                                        int overlapMicroseconds) const {
        return read([&](const QSqlDatabase& db) {
            return standingsChangedSince(db, raceCode, since, overlapMicroseconds);
        });
    }

    // The circuit's points in driving order. Throws DbError.
    Track track(const QString& circuitCode) const {
        return read([&](const QSqlDatabase& db) { return circuitTrack(db, circuitCode); });
    }

  private:
    template <typename Read>
    auto read(Read&& r) const -> decltype(r(std::declval<const QSqlDatabase&>())) {
        return replica_.run(db_, settings_, std::forward<Read>(r));
    }

    QSqlDatabase db_;
    ConnectionSettings settings_;
    PreparedStatements prepared_;
    mutable ReadReplica replica_;
};

}  // namespace zun::store
