#pragma once

#include <QString>
#include <optional>

#include "questions/Message.h"

namespace zun {

enum class MessageIcon { None, Information, Critical, Question, Exclamation };

// The icon of a message raised by the question engine.
inline MessageIcon messageIcon(questions::MessageIconKind k) {
    switch (k) {
        case questions::MessageIconKind::Critical:
            return MessageIcon::Critical;
        case questions::MessageIconKind::Exclamation:
            return MessageIcon::Exclamation;
        case questions::MessageIconKind::Information:
            return MessageIcon::Information;
    }
    return MessageIcon::None;
}

// The user-facing message service every screen logic talks through. The desktop program
// shows modal boxes; tests record what would have been shown and script the answers.
//
// Title convention: a null QString (QString()) means "the application's title", as a box
// shown without a title would have; an empty but non-null QString("") is an empty title.
class Messages {
  public:
    virtual ~Messages() = default;

    // A message with one OK button.
    virtual void show(const QString& text, const QString& title, MessageIcon icon) = 0;

    // A Yes/No question; true only for Yes.
    virtual bool askYesNo(const QString& text, const QString& title, MessageIcon icon) = 0;

    // An input box; std::nullopt when cancelled.
    virtual std::optional<QString> inputBox(const QString& prompt, const QString& title,
                                            const QString& defaultText) = 0;
};

// The application's title, used where a box is shown with the default title.
inline QString applicationTitle() {
    return QStringLiteral("ZUN");
}

}  // namespace zun
