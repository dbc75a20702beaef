#pragma once

#include <QString>
#include <optional>

#include "core/Messages.h"

namespace zun::entry {

// Why the participant login refuses, as its message box tells it.
struct LoginRefusal {
    QString text;
    QString title;  // null: the application's title
    MessageIcon icon = MessageIcon::None;
};

// The checks of "OK" before the server is asked: a session and a package index are chosen
// and the connection stands.
std::optional<LoginRefusal> loginPrecheck(const QString& session, const QString& packageIndex,
                                          bool connected);

// The refusal for the status of the participant's record in the chosen session; nullopt for
// "M" (may race).
std::optional<LoginRefusal> refusalForStatus(const QString& status);

// The message of a login the server refuses for a while after too many failures.
QString tooManyAttemptsText(int waitSeconds);

}  // namespace zun::entry
