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

// The registration screen "Registrasi Pengguna Baru". Owns its logic. Opened from the entry
// screen, the navigation connects returnToEntry (show the entry screen, with the new
// credentials in its boxes when a participant was saved). The form closes itself when it
// leaves; logic() offers the finer signals (registered, closeToGroupPicking).
class RegistrationForm : public QDialog {
    Q_OBJECT
  public:
    // random gives the initial colour code; the form seeds its own when none is given.
    RegistrationForm(store::DbGateway& db, Messages& messages, Random& random,
                     registry::RegistrationMode mode, QWidget* parent = nullptr);
    RegistrationForm(store::DbGateway& db, Messages& messages, registry::RegistrationMode mode,
                     QWidget* parent = nullptr);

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
    RegistrationForm(store::DbGateway& db, Messages& messages, Random* random,
                     registry::RegistrationMode mode, QWidget* parent);
    void render();
    void updateSwatch();
    void openParticipantList();

    store::DbGateway& db_;
    Messages& messages_;
    std::unique_ptr<Random> ownRandom_;  // set when no random source was given
    registry::Registration logic_;
    QString savedId_;  // credentials of the last save, for returnToEntry
    QString savedPassword_;
    QLineEdit* txt_nama_;
    QLineEdit* txt_user_;
    QLineEdit* txt_pass_;
    QLineEdit* txt_kls_;
    QComboBox* cmb_warna_;
    QLabel* swatch_;
    QComboBox* cmb_kategori_;
    QPushButton* Command1_;
    QPushButton* Command2_;
    QPushButton* Command3_;
    QMap<QString, QWidget*> elements_;
    bool rendering_ = false;
};

}  // namespace zun::ui
