#include "ui/AdminScreenHook.h"
#include "ui/Navigation.h"
#include "ui/RaceScreenHook.h"
#include "ui/RegistrationHook.h"

namespace zun::ui {

// The place where the screens built in their own files join the program. Each sets its
// factory on navigation.hooks(); a route to a hook left empty is not taken.
//
//   navigation.hooks().adminScreen  = [](Navigation& nav) -> QWidget* { ... };
//   navigation.hooks().raceScreen   = [](Navigation& nav) -> QWidget* { ... };
//   navigation.hooks().registration = [](Navigation& nav) -> QWidget* { ... };
//
// nav.program() gives the shared messages, connection, process-wide values, clock and home
// folder; nav.afterRace(), nav.showEntry() and nav.go(route) move on from a screen.
void installScreens(Navigation& navigation) {
    installAdminScreen(navigation);
    installRegistrationScreen(navigation);
    installRaceScreen(navigation);
}

}  // namespace zun::ui
