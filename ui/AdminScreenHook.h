#pragma once

#include "ui/Navigation.h"

namespace zun::ui {

// The administrator's screen for the navigation: made with its logic on the first arrival
// (which opens the package files and the circuits), shown again with a fresh race code and
// results after each race, and released at "Logout".
QWidget* showAdminScreen(Navigation& nav);

// Sets navigation.hooks().adminScreen.
void installAdminScreen(Navigation& navigation);

}  // namespace zun::ui
