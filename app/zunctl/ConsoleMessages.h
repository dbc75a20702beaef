#pragma once

#include <QTextStream>
#include <functional>

#include "core/Messages.h"

namespace zun::ctl {

// Messages go to the terminal instead of boxes; questions are answered No.
class ConsoleMessages : public Messages {
  public:
    void show(const QString& text, const QString&, MessageIcon) override {
        QTextStream(stderr) << text << "\n";
    }
    bool askYesNo(const QString&, const QString&, MessageIcon) override { return false; }
    std::optional<QString> inputBox(const QString&, const QString&, const QString&) override {
        return std::nullopt;
    }
};

// Writes each line a long step says on out as it comes.
inline std::function<void(const QString&)> printLines(QTextStream& out) {
    return [&out](const QString& line) { out << line << "\n"; };
}

// Asks question on the terminal; true for "y" or "yes". False without a terminal.
bool confirmOnTerminal(const QString& question);

}  // namespace zun::ctl
