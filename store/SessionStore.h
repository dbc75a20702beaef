#pragma once

#include <QSqlDatabase>
#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

#include "core/SessionTime.h"

namespace zun::store {

// One row of t_penyisihan, the race session. NULL numbers read as 0 and NULL texts as "".
// When the session's clock is stored (clock_start), wkt and sisawkt are derived from it and
// the database server's time of the read, and an empty wkt_mulai of a started race is the
// stored start's time of day: the figures hold whether or not a program still writes them.
struct SessionRow {
    QString raceCode;                  // id_race_det
    QString aktif;                     // "1" = the active session
    int lama = 0;                      // minutes
    int maxSalah = 0;                  // wrong-answer limit
    int maxBypass = 0;                 // skip limit
    QString hitMundur;                 // "yes": countdown before the start
    QString modeJawab;                 // "O": automatic answering
    int32_t wkt = 0;                   // elapsed seconds, negative during the countdown
    int32_t sisawkt = 0;               // remaining seconds
    QString wktMulai;                  // "hh:nn:ss" of the start
    QString currentTime;               // "hh:nn:ss" of the supervisor's last tick
    QString kendali;                   // race control code
    std::optional<StoredClock> clock;  // the stored clock, its start the origin
    qint64 clockNowUs = 0;             // the database server's time of the read, on that origin

    // aktif compared as the database compares text (case-insensitive, trailing blanks ignored).
    bool isActive() const;
};

class Rows;
// The session row at the current row of q (id_race_det, aktif, lama, max_salah, max_bypass,
// hit_mundur, mode_jawab, wkt, sisawkt, wkt_mulai, currenttime, kendali, then the stored
// clock: microseconds from clock_start to NOW(3) and to paused_at, paused_ms, and
// clock_start as "hh:mm:ss").
SessionRow sessionRowOf(const Rows& q);

// Every session row carrying the race code, in stored order. The race screen reads them once
// and derives both its session parameters (the first active row) and the control code (the
// first row), so one statement serves the ticks of the same 800 ms. Throws DbError.
std::vector<SessionRow> sessionRowsOf(const QSqlDatabase& db, const QString& raceCode);

// The first row of sessionRowsOf that is active, if any.
std::optional<SessionRow> firstActive(const std::vector<SessionRow>& rows);

// The session parameters of the race screen: the first row whose aktif is "1" and whose race
// code is raceCode; nullopt when there is none. Throws DbError.
std::optional<SessionRow> activeSessionRow(const QSqlDatabase& db, const QString& raceCode);

// The result of the active-session lookup: race code and elapsed seconds of the first active
// session row (from its stored clock, as SessionRow).
struct ActiveSession {
    QString raceCode;
    int32_t wkt = 0;
};

// The shared active-session lookup. nullopt when no row is active (the caller keeps what it
// had). Throws DbError.
std::optional<ActiveSession> lookupActiveSession(const QSqlDatabase& db);

// kontrollomba: stores the control code in kendali of the first session row with the race
// code. Returns the rows changed (0 when no such row, or when it already held the code).
// Throws DbError.
int writeKendali(const QSqlDatabase& db, const QString& raceCode, const QString& code);

// The supervision clock's writes on the first session row with the race code: wkt and
// sisawkt always, wkt_mulai and currenttime when given. Throws DbError.
int writeSessionClock(const QSqlDatabase& db, const QString& raceCode, int32_t wkt, int32_t sisawkt,
                      const std::optional<QString>& wktMulai,
                      const std::optional<QString>& currentTime);

// The session clock as stored, read with the database server's time.
struct SessionClockRow {
    int lama = 0;     // minutes
    int32_t wkt = 0;  // elapsed seconds last written
    QString kendali;  // race control code
    // The raced microseconds on the database server's clock (sessionTime of the stored
    // clock: negative during the start countdown, held while paused); nullopt when the clock
    // was never started on the server's time.
    std::optional<qint64> elapsedUs;
    bool paused = false;  // paused_at is set
};

// The clock of the first session row with the race code; nullopt when there is none.
// Throws DbError.
std::optional<SessionClockRow> readSessionClock(const QSqlDatabase& db, const QString& raceCode);

// Starts the stored clock so that its elapsed count is `counter` now (negative: the start lies
// that many seconds ahead), not paused. Throws DbError.
int startSessionClock(const QSqlDatabase& db, const QString& raceCode, int32_t counter);

// Pause ("P"): stores the control code and the moment the pause began, so the clock's elapsed
// time stands still from then on. A second pause keeps the first moment. Throws DbError.
int pauseSession(const QSqlDatabase& db, const QString& raceCode);

// Resume ("R"): stores the control code and adds the pause's length to the paused total
// (paused_ms), so the race continues from the remaining time it was paused at. Throws DbError.
int resumeSession(const QSqlDatabase& db, const QString& raceCode);

// Stop ("S"): stores the control code and ends every race record of the session: Status "S",
// and keterangan "Dihentikan" unless the record had already ended ("Finish", "Out",
// "Game Over"); the clock stands still from then on, as in a pause. Two statements: run it
// inside a transaction. Returns the records ended.
// Throws DbError.
int stopSession(const QSqlDatabase& db, const QString& raceCode);

}  // namespace zun::store
