#pragma once

#include <QTimer>
#include <QWidget>

#include "entry/WaitingRoom.h"
#include "ui/BoxMessages.h"

namespace zun::ui {

// The waiting room: a full-screen picture with the countdown clock and five start lamps.
// The poll timer (object name "Timer1") asks once a second, holding still while a message box
// is open.
// A double click on the picture leaves the program.
class WaitingRoomWidget : public QWidget {
    Q_OBJECT
  public:
    WaitingRoomWidget(entry::WaitingRoom& logic, BoxMessages* messages, QWidget* parent = nullptr);

    entry::WaitingRoom& logic() { return logic_; }

    // One tick of the poll timer, as the timer calls it.
    void tick();

    QTimer& timer() { return pollTimer_; }

  signals:
    void routed(zun::entry::Route route);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

  private:
    entry::WaitingRoom& logic_;
    BoxMessages* messages_;
    QTimer pollTimer_;
};

}  // namespace zun::ui
