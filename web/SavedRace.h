#pragma once

#include <QString>
#include <optional>
#include <vector>

#include "core/AppState.h"

namespace zun::web {

// What the service keeps on disk of a browser pupil's race while it runs, so that a service
// restarted after a crash carries the race on once its browser comes back: the values the
// login gave the race screen, the pupil's password sealed with a key only the resume token
// gives (the service reconnects as the pupil's own account with it) and a hash of the resume
// token (never the token itself, so the file can neither take the race over nor give the
// password away). The answers themselves are in the pupil's answer journal beside it.
struct SavedRace {
    QString resumeHash;      // SHA-256 of the resume token, hexadecimal
    QString sealedPassword;  // base64 of nonce and secretbox of the password (sealPassword)
    AppState app;            // role, ids and the race context (never the password in clear)
};

// SHA-256 of a resume token, hexadecimal.
QString resumeHash(const QString& token);

// The password sealed with a key made from the resume token, and opened again with the same
// token; nullopt for another token or a damaged text.
QString sealPassword(const QString& password, const QString& token);
std::optional<QString> openPassword(const QString& sealed, const QString& token);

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
