#pragma once

#include <QPointer>
#include <QWidget>

#include "core/Messages.h"

namespace zun::ui {

// The message service of the desktop program: modal QMessageBox and QInputDialog windows
// with the exact texts, titles and icons the screens pass. It knows whether one of its boxes
// is open, so that screen timers can hold still meanwhile instead of stacking boxes.
class BoxMessages final : public Messages {
  public:
    void show(const QString& text, const QString& title, MessageIcon icon) override;
    bool askYesNo(const QString& text, const QString& title, MessageIcon icon) override;
    std::optional<QString> inputBox(const QString& prompt, const QString& title,
                                    const QString& defaultText) override;

    // True while a box of this service is open.
    bool modalOpen() const { return open_ > 0; }

    // The window boxes are centred on (the active window when none is set).
    void setParentWindow(QWidget* w) { parent_ = w; }

  private:
    QWidget* parentWindow() const;

    int open_ = 0;
    QPointer<QWidget> parent_;
};

}  // namespace zun::ui
