#include "entry/WindowClosing.h"

namespace zun {

CloseOutcome closeOutcome(const QString& roleCode, ClosedScreen screen) {
    const bool administers =
        roleCode == QStringLiteral("tunggal") || roleCode == QStringLiteral("server");
    if (!administers || screen == ClosedScreen::Other) {
        return CloseOutcome::Quit;
    }
    return screen == ClosedScreen::Race ? CloseOutcome::BackToAdministration : CloseOutcome::Stay;
}

}  // namespace zun
