#pragma once

#include <QString>
#include <cstdint>
#include <optional>

#include "core/Role.h"

namespace zun::admin {

// Which controls of the administrator's screen a role may use, and when history may be
// deleted. Plain rules over values: the screen logic feeds them, the widget renders them.

// The greeting above the administrator's screen: "Hi, " + id + "#Tunggal" or "#Server";
// empty for any other role.
QString greeting(Role role, const QString& userId);

// On the teacher's machine the race view opens as a window of its own beside the
// administrator's screen, which stays on show so the race controls stay in reach. On a
// single machine the race screen takes the administrator's place.
bool raceBesideAdministration(Role role);

// The controls that only make sense for a group race.
struct GroupControls {
    bool watching = false;     // "Pantau Race Kelompok "
    bool raceControl = false;  // pause, resume, stop
    bool rejoin = false;       // "Izinkan Login Ulang"
    bool showRace = false;     // reopens the race view of the running race
};

GroupControls groupControls(Role role, bool groupRaceRunning);

// Whether a race code names a group race: group codes begin with "G", a single machine's with
// "R" (compared as the database compares text). Only a group race has pupils on other machines
// whose clock another program may take over or a new race must stop first.
bool isGroupRaceCode(const QString& raceCode);

// What the session row says about the race it holds.
struct SessionSnapshot {
    QString raceCode;
    QString kendali;      // control code
    int32_t sisawkt = 0;  // remaining seconds
};

// The group race under way, or an empty text. A race runs from its enrolment until its time
// is up or it is stopped; a pause does not end it. The clock of this program decides for
// the session it runs itself (it stops at time-up); any other session is judged by its
// stored row. Only the teacher's role runs group races.
QString runningGroupRace(Role role, const QString& clockRaceCode, bool clockRunning,
                         const std::optional<SessionSnapshot>& stored);

// "Hapus Semua" removes every race whose code begins with the kind's letter; it is refused
// while history is watched or while a race it would remove is under way.
bool deleteAllAllowed(const QString& kindLetter, bool watching, const QString& runningRace);
// Deleting one race is refused while that race is under way.
bool deleteRowAllowed(const QString& rowRaceCode, const QString& runningRace);

}  // namespace zun::admin
