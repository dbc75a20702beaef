#pragma once

#include <QString>
#include <QStringList>
#include <deque>
#include <functional>
#include <optional>
#include <vector>

#include "core/Messages.h"

namespace zun::testing {

// Records every message a screen logic shows and answers its questions from a script.
class FakeMessages : public Messages {
  public:
    struct Shown {
        QString kind;  // "show", "ask" or "input"
        QString text;
        QString title;  // null: application title
        MessageIcon icon = MessageIcon::None;
    };

    void show(const QString& text, const QString& title, MessageIcon icon) override {
        shown.push_back({QStringLiteral("show"), text, title, icon});
        if (whileShown) {
            whileShown();  // what happens while the box is open
        }
    }
    bool askYesNo(const QString& text, const QString& title, MessageIcon icon) override {
        shown.push_back({QStringLiteral("ask"), text, title, icon});
        if (yesNoAnswers.empty()) {
            return defaultYes;
        }
        const bool answer = yesNoAnswers.front();
        yesNoAnswers.pop_front();
        return answer;
    }
    std::optional<QString> inputBox(const QString& prompt, const QString& title,
                                    const QString&) override {
        shown.push_back({QStringLiteral("input"), prompt, title, MessageIcon::None});
        if (inputAnswers.empty()) {
            return std::nullopt;
        }
        const QString answer = inputAnswers.front();
        inputAnswers.pop_front();
        if (answer.isNull()) {
            return std::nullopt;
        }
        return answer;
    }

    // Texts of everything shown, in order.
    QStringList texts() const {
        QStringList out;
        for (const auto& s : shown)
            out << s.text;
        return out;
    }
    const Shown& last() const { return shown.back(); }
    void clear() { shown.clear(); }

    std::vector<Shown> shown;
    std::deque<bool> yesNoAnswers;
    std::deque<QString> inputAnswers;  // a null QString answers by cancelling
    bool defaultYes = true;
    // Runs while a shown message is open (before show returns).
    std::function<void()> whileShown;
};

}  // namespace zun::testing
