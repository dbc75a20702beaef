#pragma once

#include <QPointer>
#include <QSize>
#include <memory>

#include "ui/LayoutScaling.h"

class QWidget;

namespace zun::ui {

// Keeps the elements of a screen in proportion when its window changes size: positions and
// sizes follow the window, font sizes stay as they are.
class clsResize {
  public:
    // Remembers the screen and its current size.
    void FormInitialize(QWidget* screen);
    // Scales every element by the ratio of the screen's new size to the remembered one and
    // remembers the new size. Does nothing before FormInitialize or for an empty size.
    void FormResize();

  private:
    QPointer<QWidget> screen_;
    QSize size_;
    std::unique_ptr<ScreenScaler> scaler_;
};

}  // namespace zun::ui
