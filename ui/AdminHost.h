#pragma once

#include <QObject>
#include <QTimer>
#include <array>
#include <memory>

#include "admin/AdminLogic.h"
#include "admin/AdminTimer.h"
#include "core/Random.h"

namespace zun::ui {

// The administrator's screen logic with its three one-second timers (model rotation, session
// clock, group watching). It outlives the screen's window: the window is closed while the
// race screen is shown, but the session clock and the rotation keep running. While a modal
// box is open the timers hold still, so a tick never stacks a second box.
class AdminHost : public QObject {
    Q_OBJECT
  public:
    explicit AdminHost(admin::AdminDeps deps, QObject* parent = nullptr);

    admin::AdminLogic& logic() { return logic_; }
    // Starts or stops each timer as the logic's state says.
    void syncTimers();
    bool timerActive(admin::AdminTimer which) const;

  private:
    admin::AdminLogic logic_;
    std::array<QTimer, admin::kAdminTimers.size()> timers_;  // in the order of AdminTimer
};

// A random source for the logic's deps that lives as long as the program.
std::function<double()> randomFunction(std::shared_ptr<Random> random);

}  // namespace zun::ui
