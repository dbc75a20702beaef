#pragma once

#include <QDialog>
#include <QMap>
#include <memory>

#include "core/Messages.h"
#include "core/Random.h"
#include "registry/Registration.h"
#include "store/DbGateway.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace zun::ui {

// What the registration screen needs from outside.
struct RegistrationDeps {
    // Made by the caller: the program's gateway, or a test's synchronous one.
    store::DbGateway& gateway;
    Messages& messages;
    registry::RegistrationMode mode;
    // Gives the initial colour code; the form seeds its own when none is given.
    Random* random = nullptr;
};

// The registration screen "Registrasi Pengguna Baru". Owns its logic. Opened from the entry
// screen, the navigation connects returnToEntry (show the entry screen, with the new
// credentials in its boxes when a participant was saved). The form closes itself when it
// leaves; logic() offers the finer signals (registered, closeToGroupPicking).
class RegistrationForm : public QDialog {
    Q_OBJECT
  public:
    explicit RegistrationForm(RegistrationDeps deps, QWidget* parent = nullptr);

    registry::Registration& logic() { return logic_; }

    // The element of the given name (txt_nama ... Command3), for focus and tests.
    QWidget* element(const QString& name) const { return elements_.value(name); }

    // Leaving by Escape or the window's close button works like the leave button.
    void reject() override;

  signals:
    // Leaving for the entry screen: after a save from the entry screen with the new user id
    // and password (for its boxes), after "TUTUP" with null strings (boxes left as they are).
    void returnToEntry(const QString& userId, const QString& password);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void render();
    void updateSwatch();
    void openParticipantList();

    store::DbGateway& gateway_;
    Messages& messages_;
    std::unique_ptr<Random> ownRandom_;  // set when no random source was given
    registry::Registration logic_;
    QString savedId_;  // credentials of the last save, for returnToEntry
    QString savedPassword_;
    QLineEdit* fullName_;
    QLineEdit* userId_;
    QLineEdit* password_;
    QLineEdit* className_;
    QComboBox* colour_;
    QLabel* swatch_;
    QComboBox* category_;
    QPushButton* save_;
    QPushButton* leave_;
    QPushButton* registered_;
    QMap<QString, QWidget*> elements_;
    bool rendering_ = false;
};

}  // namespace zun::ui
