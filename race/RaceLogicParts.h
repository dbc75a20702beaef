#pragma once

// What the files of the race screen's logic (RaceLogic*.cpp, RaceAnswerDesk.cpp,
// RaceProgress.cpp, RaceStandingsView.cpp, RacePresence.cpp) share: its constants and text
// conversions. Only they include it.

#include <QString>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace zun::race {
namespace {

// Answer sums read from the database serve at most this many more countings (800 ms each)
// while no answer was stored.
constexpr int kSumsReusedAtMost = 7;
// Every this many standings ticks the whole session is read again (rows that went away,
// names that changed).
constexpr int kFullStandingsEvery = 50;
// The record is signed as alive every this many package ticks (800 ms each): well within
// the time after which the administrator may take the screen as gone.
constexpr int kPresenceEvery = 4;
// Every this many standings rounds (100 ms each) one also reads the snapshot the 800 ms steps
// work on, and stores the remaining time and the sign of life waiting for it.
constexpr int kRoundsPerSnapshot = 8;

const QString kNormal = QStringLiteral("normal");
const QString kEnded = QStringLiteral("wkthabis");
const QString kInformasi = QStringLiteral("Informasi");

inline QString q(const std::string& s) {
    return QString::fromStdString(s);
}
inline std::string s(const QString& q) {
    return q.toStdString();
}

// A value held in single precision, shown as the platform shows one (7 significant digits).
inline double asShownSingle(float f) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.7g", static_cast<double>(f));
    return std::strtod(buf, nullptr);
}

}  // namespace
}  // namespace zun::race
