#pragma once

#include <QTimer>
#include <QWidget>

#include "entry/WaitingRoom.h"
#include "ui/BoxMessages.h"

namespace zun::ui {

// The waiting room: a full-screen picture with the countdown clock lbwkt and five start
// lamps. Timer1 polls once a second, holding still while a message box is open.
// A double click on the picture leaves the program.
class WaitingRoomWidget : public QWidget {
    Q_OBJECT
  public:
    WaitingRoomWidget(entry::WaitingRoom& logic, BoxMessages* messages, QWidget* parent = nullptr);

    entry::WaitingRoom& logic() { return logic_; }

    // One tick of Timer1, as the timer calls it.
    void tick();

    QTimer& timer() { return Timer1_; }

  signals:
    void routed(zun::entry::Route route);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

  private:
    entry::WaitingRoom& logic_;
    BoxMessages* messages_;
    QTimer Timer1_;
};

}  // namespace zun::ui
