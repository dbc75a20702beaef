#pragma once

#include <QSqlDatabase>
#include <QString>
#include <optional>

namespace zun::store {

// The session row the supervision clock writes: its key and its minutes.
struct ClockSession {
    qint64 id = 0;
    int minutes = 0;  // lama
};

// The first session row with that race code; nullopt when there is none.
std::optional<ClockSession> clockSession(const QSqlDatabase& db, const QString& sessionId);

// wkt := elapsed seconds.
void writeElapsed(const QSqlDatabase& db, qint64 rowId, qint64 elapsed);

// sisawkt := remaining seconds (while waiting).
void writeRemaining(const QSqlDatabase& db, qint64 rowId, qint64 remaining);

// wkt_mulai := start time, sisawkt := remaining seconds (the tick the race starts).
void writeStart(const QSqlDatabase& db, qint64 rowId, const QString& startTime, qint64 remaining);

// currenttime := now, sisawkt := remaining seconds (running); returns sisawkt as read back.
qint64 writeRunning(const QSqlDatabase& db, qint64 rowId, const QString& now, qint64 remaining);

}  // namespace zun::store
