/*
 * Builds the registration screen for the navigation's table and connects its returnToEntry signal
 * so that leaving always shows the entry screen, filling its boxes only when a save supplied
 * credentials.
 */
#include "ui/RegistrationHook.h"

#include "ui/EntryScreenWidget.h"
#include "ui/RegistrationForm.h"

namespace zun::ui {

QWidget* makeRegistrationScreen(Navigation& nav) {
    Program& p = nav.program();
    auto* form =
        new RegistrationForm({p.gateway, p.messages, registry::RegistrationMode::FromEntry});
    QObject::connect(form, &RegistrationForm::returnToEntry, &nav,
                     [&nav](const QString& userId, const QString& password) {
                         nav.showEntry();
                         auto* entry = qobject_cast<EntryScreenWidget*>(nav.current());
                         // A null userId marks a leave by "TUTUP"; then, or when the current
                         // screen is no entry screen, the fresh entry screen stays as it is.
                         if (entry == nullptr || userId.isNull()) {
                             return;
                         }
                         entry->logic().setUserId(userId);
                         entry->logic().setPassword(password);
                         // Focus goes to cmd_masuk, and render() runs last so the view shows the
                         // new values.
                         entry->logic().setFocus(entry::EntryScreen::Element::cmd_masuk);
                         entry->render();
                     });
    return form;
}

}  // namespace zun::ui
