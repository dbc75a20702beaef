#pragma once

#include <array>
#include <cstddef>

#include "admin/AdminLogic.h"
#include "admin/AdminState.h"
#include "core/TimerTable.h"

namespace zun::admin {

// The administrator's screen's timers, by the names the screen gives them.
enum class AdminTimer {
    Timer1,  // the model rotation
    Timer2,  // the session clock
    Timer3   // the group watching's results refresh
};

// One row of the administrator's screen's timer table (see TimerSpec): the host's QTimers
// take it from here.
using AdminTimerSpec = TimerSpec<AdminTimer, AdminState, AdminLogic>;

// Every timer of the administrator's screen, in the order of AdminTimer.
inline constexpr std::array<AdminTimerSpec, 3> kAdminTimers{{
    {AdminTimer::Timer1, "Timer1", 1000, &AdminState::rotationTicking, &AdminLogic::tickTimer1},
    {AdminTimer::Timer2, "Timer2", 1000, &AdminState::clockTicking, &AdminLogic::tickTimer2},
    {AdminTimer::Timer3, "Timer3", 1000, &AdminState::watchTicking, &AdminLogic::tickTimer3},
}};

constexpr const AdminTimerSpec& adminTimer(AdminTimer t) {
    return kAdminTimers[static_cast<std::size_t>(t)];
}

// adminTimer() finds a row by its index: the rows follow the order of AdminTimer.
static_assert(followsTimerOrder(kAdminTimers));

}  // namespace zun::admin
