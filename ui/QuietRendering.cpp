/*
 * Helpers a view uses while copying its logic's state into widgets, leaving unchanged text and
 * hidden widgets alone.
 */
#include "ui/QuietRendering.h"

#include <QLineEdit>
#include <QWidget>

namespace zun::ui {

void setTextQuietly(QLineEdit* box, const QString& text) {
    if (box->text() != text) {
        box->setText(text);
    }
}

void moveFocus(QWidget* widget) {
    if (widget != nullptr && !widget->isHidden()) {
        widget->setFocus();
    }
}

}  // namespace zun::ui
