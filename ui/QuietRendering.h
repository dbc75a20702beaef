#pragma once

#include <QString>

class QLineEdit;
class QWidget;

namespace zun::ui {

// A view copying its logic's state into its widgets sets its flag for the time of one
// render, so the widgets' change signals are not sent back to the logic as typing:
//     QuietRendering quiet(rendering_);
class QuietRendering {
  public:
    explicit QuietRendering(bool& rendering) : rendering_(rendering), before_(rendering) {
        rendering_ = true;
    }
    ~QuietRendering() { rendering_ = before_; }
    QuietRendering(const QuietRendering&) = delete;
    QuietRendering& operator=(const QuietRendering&) = delete;

  private:
    bool& rendering_;
    bool before_;
};

// Shows text in a box, leaving the box (cursor, selection, undo) alone when it already does.
void setTextQuietly(QLineEdit* box, const QString& text);

// Gives the focus the logic asked for: to widget, unless there is none or it is hidden.
void moveFocus(QWidget* widget);

}  // namespace zun::ui
