#pragma once

#include <QWidget>
#include <memory>

#include "config/Connection.h"
#include "core/Clock.h"
#include "core/Messages.h"
#include "race/ClassViewLogic.h"
#include "ui/ClassView.h"

namespace zun::ui {

// The class view in a window of its own, reading through a threaded gateway of its own (the
// connection settings of config.ini in `home`), so it never shares a connection with the
// race screen of this machine and never waits on the network. It deletes itself when closed.
class ClassViewWindow : public QWidget {
    Q_OBJECT
  public:
    ClassViewWindow(Messages& messages, const Clock& clock, const QString& home,
                    const QString& raceCode, QWidget* parent = nullptr);
    ~ClassViewWindow() override;

    ClassView& view() { return *view_; }
    race::ClassViewLogic& logic() { return *logic_; }

  private:
    std::unique_ptr<race::ClassViewLogic> logic_;
    ClassView* view_ = nullptr;
};

// Opens the class view full screen for the session of raceCode (it then follows the active
// session), or raises the one already open. It fills the screen `near` is shown on (the
// teacher's window), else the one under the pointer.
ClassViewWindow* openClassView(Messages& messages, const Clock& clock, const QString& home,
                               const QString& raceCode, const QWidget* near = nullptr);

}  // namespace zun::ui
