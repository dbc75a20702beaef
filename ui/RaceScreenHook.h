#pragma once

namespace zun::ui {

class Navigation;

// Plugs the race screen into the navigation: the screen reads app().race, and leaves for the
// administrator's or the entry screen ("X"), or ends the program after the finish on a
// pupil's machine.
void installRaceScreen(Navigation& navigation);

}  // namespace zun::ui
