#pragma once

#include <QWidget>

namespace zun::ui {

class Navigation;

// The screens before a race, for the navigation's table (see installScreens): the entry
// screen, the participant login and the waiting room. Each makes its logic over the program's
// gateway, the view over the logic, and follows the view's routes.
QWidget* makeEntryScreen(Navigation& nav);
QWidget* makeParticipantLogin(Navigation& nav);
QWidget* makeWaitingRoom(Navigation& nav);

}  // namespace zun::ui
