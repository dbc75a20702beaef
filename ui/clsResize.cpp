/*
 * Remembers a screen and its size; on each resize resizeFactors derives factors from the new and
 * remembered sizes and a ScreenScaler applies them.
 */
#include "ui/clsResize.h"

#include <QWidget>

namespace zun::ui {

void clsResize::FormInitialize(QWidget* screen) {
    screen_ = screen;
    size_ = screen != nullptr ? screen->size() : QSize();
    scaler_ = std::make_unique<ScreenScaler>(screen);
}

void clsResize::FormResize() {
    if (!screen_ || !scaler_) {
        return;
    }
    const QSize now = screen_->size();
    const std::optional<ScaleFactors> f = resizeFactors(now, size_);
    if (!f) {
        return;
    }
    scaler_->scale(*f, false, false);
    // Remembering the new size makes the next ratio relative to this one, so successive resizes
    // build on each other.
    size_ = now;
}

}  // namespace zun::ui
