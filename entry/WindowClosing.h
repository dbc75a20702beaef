#pragma once

#include "core/Role.h"

namespace zun::entry {

// The screens whose window the user may close with the window's own close button.
enum class ClosedScreen {
    Administration,  // the administrator's screen
    Race,            // the race screen (or the race view beside the administrator's screen)
    Other,           // entry, participant login, waiting room, registration
};

// Where closing a window leads.
enum class CloseOutcome {
    Quit,                  // the program ends
    BackToAdministration,  // as the race screen's "X": back to the administrator's screen
    Stay,                  // refused: the window stays and says how to leave
};

// On the teacher's and on a single machine the session clock lives in the administrator's
// screen: closing a window of theirs must never end the program (the clock would stop with
// it and every pupil's time would freeze). The race screen leads where its "X" leads; the
// administrator's screen is left through "Logout". The program ends only from the entry
// screen or on a pupil's machine.
CloseOutcome closeOutcome(Role role, ClosedScreen screen);

}  // namespace zun::entry
