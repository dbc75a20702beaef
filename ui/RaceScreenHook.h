#pragma once

#include <QWidget>

namespace zun::ui {

class Navigation;

// The race screen for the navigation's table: it reads app().race, and leaves for the
// administrator's or the entry screen ("X"), or ends the program after the finish on a
// pupil's machine.
QWidget* makeRaceScreen(Navigation& nav);

}  // namespace zun::ui
