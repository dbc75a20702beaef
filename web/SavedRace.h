#pragma once

#include <QString>
#include <optional>
#include <vector>

#include "core/AppState.h"

namespace zun::web {

// What the service keeps on disk of a browser pupil's race while it runs, so that a service
// restarted after a crash carries the race on: the values the login gave the race screen, the
// pupil's claim on the record (the database's token of that login) and a hash of the resume
// token (never the token itself, so the file cannot be used to take the race over). The
// answers themselves are in the pupil's answer journal beside it.
struct SavedRace {
    QString resumeHash;  // SHA-256 of the resume token, hexadecimal
    QString claim;       // the login's claim token
    AppState app;        // role, ids and the race context (never the password)
};

// SHA-256 of a resume token, hexadecimal.
QString resumeHash(const QString& token);

// Writes the race's file in dir (owner-only), replacing it; false when it could not be written.
bool saveRace(const QString& dir, const SavedRace& race);
// Every race file in dir that can be read; unreadable ones are left alone.
std::vector<SavedRace> loadRaces(const QString& dir);
// Removes the file of the participant's race.
void forgetRace(const QString& dir, const QString& participantId);

// The name of a participant's files in the service's folder: the id's bytes in hexadecimal, so
// no id can name a path outside the folder.
QString participantFileStem(const QString& participantId);

}  // namespace zun::web
