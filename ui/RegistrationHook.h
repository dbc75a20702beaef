#pragma once

#include "ui/Navigation.h"

namespace zun::ui {

// Sets navigation.hooks().registration: the registration screen opened from the entry
// screen, which goes back to a fresh entry screen ("TUTUP", or a save with the new user id
// and password in its boxes, so the participant can log in at once).
void installRegistrationScreen(Navigation& navigation);

}  // namespace zun::ui
