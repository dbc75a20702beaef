#pragma once

#include "ui/Navigation.h"

namespace zun::ui {

// Stand-ins for the screens a test does not build: each hook still empty gets a plain window
// (object name "placeholder") whose one button leads back to the entry screen.
void installPlaceholders(Navigation& navigation);

}  // namespace zun::ui
