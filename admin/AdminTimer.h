#pragma once

#include <array>
#include <cstddef>

#include "admin/AdminLogic.h"
#include "admin/AdminState.h"
#include "core/TimerTable.h"

namespace zun::admin {

// The administrator's screen's timers, named for what they time; the table below keeps the
// screen's own timer names as their object names.
enum class AdminTimer {
    Rotation,      // the model rotation
    SessionClock,  // the session clock
    GroupWatch     // the group watching's results refresh
};

// One row of the administrator's screen's timer table (see TimerSpec): the host's QTimers
// take it from here.
using AdminTimerSpec = TimerSpec<AdminTimer, AdminState, AdminLogic>;

// Every timer of the administrator's screen, in the order of AdminTimer.
inline constexpr std::array<AdminTimerSpec, 3> kAdminTimers{{
    {AdminTimer::Rotation, "Timer1", 1000, &AdminState::rotationTicking, &AdminLogic::tickRotation},
    {AdminTimer::SessionClock, "Timer2", 1000, &AdminState::clockTicking,
     &AdminLogic::tickSessionClock},
    {AdminTimer::GroupWatch, "Timer3", 1000, &AdminState::watchTicking,
     &AdminLogic::tickGroupWatch},
}};

constexpr const AdminTimerSpec& adminTimer(AdminTimer t) {
    return kAdminTimers[static_cast<std::size_t>(t)];
}

// adminTimer() finds a row by its index: the rows follow the order of AdminTimer.
static_assert(followsTimerOrder(kAdminTimers));

}  // namespace zun::admin
