/*
 * Decides which group-race controls the administrator's screen offers and whether race history may
 * be deleted, using the role, this program's clock and a stored session row. Every race-code
 * comparison goes through comparable, so differences of case or trailing blanks never make one
 * race look like two. runningGroupRace gives the code of the race under way, and the two delete
 * checks test against that code. An empty result lets every deletion through.
 */
#include "admin/RaceControls.h"

namespace zun::admin {
namespace {

// Race codes compare as the database compares them: case-insensitive, trailing blanks
// ignored.
QString comparable(const QString& code) {
    // Only trailing blanks are dropped. A leading blank stays, so " G1" and "G1" compare unequal
    // here.
    QString c = code;
    while (c.endsWith(QLatin1Char(' '))) {
        c.chop(1);
    }
    return c.toUpper();
}

bool stopped(const QString& kendali) {
    const QString k = comparable(kendali);
    // "S" and "W" are the only codes that end a race. Any other control code counts as still
    // going.
    return k == QStringLiteral("S") || k == QStringLiteral("W");
}

}  // namespace

bool isGroupRaceCode(const QString& raceCode) {
    // trimmed also removes leading blanks, so " g12" still counts as a group code.
    return comparable(raceCode).trimmed().startsWith(QLatin1Char('G'));
}

QString greeting(Role role, const QString& userId) {
    if (role == Role::Single) {
        return QStringLiteral("Hi, ") + userId + QStringLiteral("#Tunggal");
    }
    if (role == Role::Server) {
        return QStringLiteral("Hi, ") + userId + QStringLiteral("#Server");
    }
    return {};
}

bool raceBesideAdministration(Role role) {
    return role == Role::Server;
}

GroupControls groupControls(Role role, bool groupRaceRunning) {
    if (role != Role::Server) {
        return {};
    }
    // showRace follows groupRaceRunning. The other three controls are on for every server.
    return GroupControls{true, true, true, groupRaceRunning};
}

QString runningGroupRace(Role role, const QString& clockRaceCode, bool clockRunning,
                         const std::optional<SessionSnapshot>& stored) {
    if (role != Role::Server) {
        return {};
    }
    // This is false whenever the clock holds no race, even if stored holds one.
    const bool storedIsOwn = stored && !clockRaceCode.isEmpty() &&
                             comparable(stored->raceCode) == comparable(clockRaceCode);
    if (clockRunning && !clockRaceCode.isEmpty()) {
        // A row read before this race was enrolled says nothing about it.
        return storedIsOwn && stopped(stored->kendali) ? QString() : clockRaceCode;
    }
    if (storedIsOwn) {
        return {};  // this program's clock for it has ended
    }
    // Another program's row counts only if it is a group race, is not stopped and has seconds
    // left. sisawkt 0 means its time is up.
    if (stored && isGroupRaceCode(stored->raceCode) && !stopped(stored->kendali) &&
        stored->sisawkt > 0) {
        return stored->raceCode;
    }
    return {};
}

bool deleteAllAllowed(const QString& kindLetter, bool watching, const QString& runningRace) {
    if (watching) {
        return false;
    }
    // Example: kindLetter "g" and runningRace "G5 " compare as "G5" starting with "G", so the
    // deletion is refused. With kindLetter "R" it is allowed.
    return runningRace.isEmpty() || !comparable(runningRace).startsWith(comparable(kindLetter));
}

bool deleteRowAllowed(const QString& rowRaceCode, const QString& runningRace) {
    return runningRace.isEmpty() || comparable(rowRaceCode) != comparable(runningRace);
}

}  // namespace zun::admin
