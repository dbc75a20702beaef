#pragma once

#include <QString>
#include <deque>

#include "core/Messages.h"

namespace zun::web {

// The message service of one browser pupil: a message the race or the login raises waits here
// until it is sent to the browser, which shows it as the desktop shows its box, with the same
// text and title. Questions are never asked of a browser pupil: they answer No.
class BrowserMessages final : public Messages {
  public:
    struct Shown {
        QString text;
        QString title;  // null: the application's title
        MessageIcon icon = MessageIcon::None;
    };

    void show(const QString& text, const QString& title, MessageIcon icon) override {
        queue_.push_back({text, title.isNull() ? applicationTitle() : title, icon});
    }
    bool askYesNo(const QString&, const QString&, MessageIcon) override { return false; }
    std::optional<QString> inputBox(const QString&, const QString&, const QString&) override {
        return std::nullopt;
    }

    bool empty() const { return queue_.empty(); }
    Shown take() {
        Shown m = queue_.front();
        queue_.pop_front();
        return m;
    }

  private:
    std::deque<Shown> queue_;
};

}  // namespace zun::web
