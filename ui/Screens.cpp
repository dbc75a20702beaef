#include "ui/AdminScreenHook.h"
#include "ui/EntryScreenHooks.h"
#include "ui/Navigation.h"
#include "ui/RaceScreenHook.h"
#include "ui/RegistrationHook.h"

namespace zun::ui {

// The one table of the program's screens: the route and the function that makes its screen.
// Each such function wires one screen the same way: it fills the dependencies of the screen's
// logic from nav.program() (the shared messages, connection, gateway, process-wide values,
// clock and home folder), makes the logic and the view over it (the view renders the logic's
// state and sends it the user's commands), and ties the screen's exits to nav.go(route),
// nav.afterRace() or nav.showEntry().
void installScreens(Navigation& navigation) {
    const std::pair<entry::Route, Navigation::ScreenFactory> screens[] = {
        {entry::Route::EntryScreen, makeEntryScreen},
        {entry::Route::ParticipantLogin, makeParticipantLogin},
        {entry::Route::WaitingRoom, makeWaitingRoom},
        {entry::Route::AdminScreen, showAdminScreen},
        {entry::Route::Registration, makeRegistrationScreen},
        {entry::Route::RaceScreen, makeRaceScreen},
    };
    for (const auto& [route, make] : screens) {
        navigation.setScreen(route, make);
    }
    navigation.setAdminAgain(refreshAdminScreen);
}

}  // namespace zun::ui
