#pragma once

namespace zun::entry {

// Where a screen's event sends the user next; the desktop program's navigation carries it
// out. None: stay on the screen.
enum class Route {
    None,
    EntryScreen,       // the entry screen (login, play mode, role)
    AdminScreen,       // the administrator's screen, for the role "tunggal" or "server"
    ParticipantLogin,  // the participant login of a client
    Registration,      // registration of a new participant
    WaitingRoom,       // the waiting room before a group race with a countdown
    RaceScreen,        // the race screen
    Quit,              // the program ends
};

}  // namespace zun::entry
