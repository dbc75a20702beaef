#pragma once

#include <QByteArray>
#include <QString>
#include <variant>

namespace zun::web {

// The largest message a browser may send, in bytes: a login with a long password fits many
// times over; anything larger is refused unread.
inline constexpr int kMaxMessageBytes = 2048;
// The longest text a field may hold, in characters.
inline constexpr int kMaxFieldChars = 128;

// What a browser asks of its pupil's screen, one message each.
struct LoginCommand {
    QString id;
    QString password;
    QString session;       // the race chosen when several run; empty: the only one
    QString packageIndex;  // empty: the only one, else "1"
};
struct ResumeCommand {
    QString token;
};
struct TextCommand {  // the answer box's text as typed
    QString text;
};
struct EnterCommand {  // Enter in the answer box, with its text
    QString text;
};
struct SkipCommand {};
struct CloseCommand {};        // the "X" button
struct AcknowledgeCommand {};  // the pupil closed the message shown
struct WatchClassCommand {};   // the projector page: the class view, read-only, no login

// A message that is no command: the refusal's text tells the browser why.
struct Refusal {
    QString text;
};

using BrowserCommand =
    std::variant<LoginCommand, ResumeCommand, TextCommand, EnterCommand, SkipCommand, CloseCommand,
                 AcknowledgeCommand, WatchClassCommand, Refusal>;

// Reads one message from a browser: a JSON object whose "t" names the command, with only the
// fields that command takes, each a string of at most kMaxFieldChars characters. Anything else
// (too large, not JSON, an unknown command, a missing, extra or mistyped field) is a Refusal.
BrowserCommand parseBrowserCommand(const QByteArray& message);

}  // namespace zun::web
