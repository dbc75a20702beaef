#pragma once

#include "ui/Navigation.h"

namespace zun::ui {

// The program's own screens before a race (entry, participant login, waiting room), and
// stand-ins for the screens a test does not build: each route still without a screen gets a
// plain window (object name "placeholder") whose one button leads back to the entry screen.
void installPlaceholders(Navigation& navigation);

}  // namespace zun::ui
