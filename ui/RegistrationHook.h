#pragma once

#include "ui/Navigation.h"

namespace zun::ui {

// The registration screen opened from the entry screen, for the navigation's table: it goes
// back to a fresh entry screen ("TUTUP", or a save with the new user id and password in its
// boxes, so the participant can log in at once).
QWidget* makeRegistrationScreen(Navigation& nav);

}  // namespace zun::ui
