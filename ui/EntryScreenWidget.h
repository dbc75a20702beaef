#pragma once

#include <QWidget>

#include "entry/EntryScreen.h"

class QCheckBox;
class QComboBox;
class QFormLayout;
class QLabel;
class QLineEdit;
class QPushButton;

namespace zun::ui {

// The entry screen "LOGIN": renders Form2's state and forwards the user's actions to it.
// Every element carries its name as objectName, so tests and tools can find it.
class EntryScreenWidget : public QWidget {
    Q_OBJECT
  public:
    EntryScreenWidget(entry::EntryScreen& logic, QWidget* parent = nullptr);

    entry::EntryScreen& logic() { return logic_; }

    // Shows the state of the logic.
    void render();

    // Lists the servers announcing themselves on this UDP port (see ServerListener). False
    // when the port cannot be bound; typing an address still works then.
    bool listenForServers(quint16 port);

  signals:
    // Where an action of the user leads (never Route::None).
    void routed(zun::entry::Route route);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void follow(entry::Route route);

    entry::EntryScreen& logic_;
    QFormLayout* form_;
    QLineEdit* userId_;
    QLineEdit* password_;
    QComboBox* raceMode_;
    QLabel* roleCaption_;
    QComboBox* role_;
    QLabel* serverAddressCaption_;
    QLineEdit* serverAddress_;
    QLabel* serversHeardCaption_;
    QComboBox* serversHeard_;
    QCheckBox* keepId_;       // "Ingat ID saya"
    QPushButton* forgetPin_;  // "Lupakan Sertifikat" of the address in the box
    QPushButton* logIn_;
    QPushButton* cancel_;
    QLabel* newUser_;
    bool rendering_ = false;
};

}  // namespace zun::ui
