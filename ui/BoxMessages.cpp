/*
 * Shows the screens' messages as modal Qt dialogs over a chosen window, or over the active window.
 * Each of the three calls builds its dialog while an OpenBox guard keeps it counted in open_ until
 * exec returns, then maps the result: Yes to true, and a cancelled input dialog to std::nullopt.
 */
#include "ui/BoxMessages.h"

#include <QApplication>
#include <QInputDialog>
#include <QMessageBox>

namespace zun::ui {
namespace {

// Exclamation maps to Qt's Warning icon; None, and any value the switch does not list, gives no
// icon.
QMessageBox::Icon boxIcon(MessageIcon icon) {
    switch (icon) {
        case MessageIcon::Information:
            return QMessageBox::Information;
        case MessageIcon::Critical:
            return QMessageBox::Critical;
        case MessageIcon::Question:
            return QMessageBox::Question;
        case MessageIcon::Exclamation:
            return QMessageBox::Warning;
        case MessageIcon::None:
            break;
    }
    return QMessageBox::NoIcon;
}

// A null title stands for the application's title; an empty one stays empty.
QString titleOf(const QString& title) {
    return title.isNull() ? applicationTitle() : title;
}

// Counts an open box for as long as it lives.
struct OpenBox {
    // Holds a reference, so the counter must outlive the guard; nested boxes raise it to 2 and
    // more, and it drops back as each one closes, even if exec is left by an exception.
    explicit OpenBox(int& n) : n_(n) { ++n_; }
    ~OpenBox() { --n_; }
    int& n_;
};

}  // namespace

QWidget* BoxMessages::parentWindow() const {
    // A parent that was set but has since been destroyed reads as null through QPointer, and the
    // active window is used instead.
    return parent_ ? parent_.data() : QApplication::activeWindow();
}

void BoxMessages::show(const QString& text, const QString& title, MessageIcon icon) {
    const OpenBox counted(open_);
    QMessageBox box(boxIcon(icon), titleOf(title), text, QMessageBox::Ok, parentWindow());
    box.exec();
}

bool BoxMessages::askYesNo(const QString& text, const QString& title, MessageIcon icon) {
    const OpenBox counted(open_);
    QMessageBox box(boxIcon(icon), titleOf(title), text, QMessageBox::Yes | QMessageBox::No,
                    parentWindow());
    // No is the default button, so pressing Return does not confirm.
    box.setDefaultButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

std::optional<QString> BoxMessages::inputBox(const QString& prompt, const QString& title,
                                             const QString& defaultText) {
    const OpenBox counted(open_);
    bool ok = false;
    const QString answer = QInputDialog::getText(parentWindow(), titleOf(title), prompt,
                                                 QLineEdit::Normal, defaultText, &ok);
    // Cancel or closing the dialog leaves ok false; an accepted empty entry still returns an empty
    // string, unlike cancel.
    if (!ok) {
        return std::nullopt;
    }
    return answer;
}

}  // namespace zun::ui
