#pragma once

#include <QComboBox>
#include <QWidget>
#include <functional>

#include "entry/ParticipantLogin.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace zun::ui {

// A drop-down that tells before its list opens, so the list can be reloaded first.
class RefreshingComboBox : public QComboBox {
    Q_OBJECT
  public:
    using QComboBox::QComboBox;
    std::function<void()> beforePopup;
    void showPopup() override;
};

// The participant login: renders FrmLogin's state and forwards the user's actions.
class ParticipantLoginWidget : public QWidget {
    Q_OBJECT
  public:
    ParticipantLoginWidget(entry::ParticipantLogin& logic, QWidget* parent = nullptr);

    entry::ParticipantLogin& logic() { return logic_; }
    void render();

  signals:
    void routed(zun::entry::Route route);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void follow(entry::Route route);

    entry::ParticipantLogin& logic_;
    RefreshingComboBox* raceCodes_;
    QComboBox* packageIndex_;
    QLineEdit* userName_;
    QLineEdit* password_;
    QPushButton* logIn_;
    QPushButton* cancel_;
    QPushButton* connectButton_;
    QPushButton* settingsButton_;
    QGroupBox* settingsPanel_;
    QLineEdit* databaseName_;
    QLineEdit* server_;
    QLineEdit* port_;
    QLineEdit* dbUser_;
    QLineEdit* dbPassword_;
    QRadioButton* lan_;
    QRadioButton* local_;
    bool rendering_ = false;
};

}  // namespace zun::ui
