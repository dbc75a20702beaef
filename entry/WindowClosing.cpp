/*
 * Decides what closing a window does from the user's role and the screen closed.
 */
#include "entry/WindowClosing.h"

namespace zun::entry {

CloseOutcome closeOutcome(Role role, ClosedScreen screen) {
    if (!administers(role) || screen == ClosedScreen::Other) {
        return CloseOutcome::Quit;
    }
    // An administering role's own administration screen refuses to close.
    return screen == ClosedScreen::Race ? CloseOutcome::BackToAdministration : CloseOutcome::Stay;
}

}  // namespace zun::entry
