#pragma once

#include <QString>
#include <optional>
#include <vector>

#include "registry/RegistrationState.h"

namespace zun::registry {

// What the database holds for a typed user id.
struct IdTaken {
    bool exactly = false;  // the id exactly, letter case counted
    // An id the database considers equal (letter case and trailing blanks ignored).
    std::optional<QString> asDatabaseCompares;
};

// A message of the checks (shown with the critical icon) and the element that gets the
// focus after it; an empty focus leaves the focus where it is.
struct RegistrationWarning {
    QString text;
    QString title;
    QString focus;
};

struct RegistrationVerdict {
    std::optional<SaveOutcome> refused;         // nullopt: the values may be stored
    std::vector<RegistrationWarning> warnings;  // in the order they are shown
};

// Longest text a participant column holds.
constexpr int kMaxParticipantText = 255;

// The checks of the save button over the typed values, in their order: a taken id is told
// at once; then empty id, password or name; a taken id; an id the database considers equal;
// a text longer than a column; a password shorter than shortestPassword; a colour code that
// is no whole number or names no colour (0 to 9).
RegistrationVerdict checkRegistration(const RegistrationState& typed, const IdTaken& taken,
                                      int shortestPassword);

// The message for a whole colour code outside 0 to 9.
QString colourCodeRange();

// The message for an id taken exactly (also told as soon as the id box is left).
QString takenExactly(const QString& userId);

// The message for an id the database holds as existingId, which it considers equal to userId
// (also told when another machine registered it between the check and the insert).
QString takenAsDatabaseCompares(const QString& userId, const QString& existingId);

}  // namespace zun::registry
