#pragma once

#include "ui/Navigation.h"

namespace zun::ui {

// The administrator's screen for the navigation: made with its logic on the first arrival
// (which opens the package files and the circuits), shown again with a fresh race code and
// results after each race, and released at "Logout".
QWidget* showAdminScreen(Navigation& nav);

// The administrator's screen on show again after the race view beside it closed: a fresh
// race code and results.
void refreshAdminScreen(Navigation& nav);

}  // namespace zun::ui
