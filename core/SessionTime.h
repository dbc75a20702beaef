#pragma once

#include <QtGlobal>
#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>

namespace zun {

// A race session's clock as the database stores it, every moment on the database server's
// clock in microseconds from any one origin: every screen derives the elapsed and remaining
// time from it, so the race runs on and ends on time whether or not a teacher's program
// writes the figures.
struct StoredClock {
    qint64 startUs = 0;                // the moment the elapsed count is 0 (ahead: countdown)
    std::optional<qint64> pausedAtUs;  // the moment the current pause began; none: running
    qint64 pausedUs = 0;               // the length of the pauses that ended
};

// The figures of a session clock at one moment.
struct SessionTime {
    qint64 elapsedUs = 0;   // raced time: negative while the start countdown runs
    int32_t elapsed = 0;    // wkt: whole seconds, rounded down (-0.5 s is still -1)
    int32_t remaining = 0;  // sisawkt: the session's seconds less the elapsed ones, never below 0
    bool paused = false;
};

// Whole seconds of a count in microseconds, rounded down (not towards zero), within 32 bits.
inline int32_t wholeSeconds(qint64 us) {
    qint64 seconds = us / 1000000;
    if (us % 1000000 < 0) {
        --seconds;
    }
    return static_cast<int32_t>(std::clamp<qint64>(seconds, std::numeric_limits<int32_t>::min(),
                                                   std::numeric_limits<int32_t>::max()));
}

// The rule every screen applies: the time since the start, less the pauses; a pause that
// runs holds the clock at its beginning. `minutes` is the session's length.
inline SessionTime sessionTime(const StoredClock& c, qint64 nowUs, int minutes) {
    SessionTime t;
    t.paused = c.pausedAtUs.has_value();
    const qint64 until = t.paused ? std::min(*c.pausedAtUs, nowUs) : nowUs;
    t.elapsedUs = until - c.startUs - std::max<qint64>(0, c.pausedUs);
    t.elapsed = wholeSeconds(t.elapsedUs);
    const qint64 left = static_cast<qint64>(minutes) * 60 - t.elapsed;
    t.remaining =
        static_cast<int32_t>(std::clamp<qint64>(left, 0, std::numeric_limits<int32_t>::max()));
    return t;
}

}  // namespace zun
