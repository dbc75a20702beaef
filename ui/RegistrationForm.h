#pragma once

#include <QDialog>
#include <QMap>

#include "config/Connection.h"
#include "core/Messages.h"
#include "core/Random.h"
#include "registry/Registration.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace zun::ui {

// The registration screen "Registrasi Pengguna Baru". Owns its logic; the navigation connects
// logic().registered (fill the entry screen's boxes) and logic().closeToEntry /
// closeToGroupPicking (show that screen). The form closes itself on either close signal.
class RegistrationForm : public QDialog {
    Q_OBJECT
  public:
    RegistrationForm(Connection& connection, Messages& messages, Random& random,
                     registry::RegistrationMode mode, QWidget* parent = nullptr);

    registry::Registration& logic() { return logic_; }

    // The element of the given name (txt_nama ... Command3), for focus and tests.
    QWidget* element(const QString& name) const { return elements_.value(name); }

    // Leaving by Escape or the window's close button works like the leave button.
    void reject() override;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void render();
    void updateSwatch();
    void openParticipantList();

    Connection& connection_;
    Messages& messages_;
    registry::Registration logic_;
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
