#pragma once

#include <QWidget>

#include "admin/AdminLogic.h"
#include "ui/AdminHost.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLayout;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTableView;

namespace zun::ui {

// The desktop's services for the administrator's screen: the file dialog, the desktop's file
// opener, the report folders (the user's documents, else the program's home) and the
// rejoin question. The other members are the caller's.
admin::AdminDeps desktopAdminDeps(Messages& messages, const Clock& clock, store::DbGateway& gateway,
                                  AppState& app, const QString& home,
                                  std::function<double()> random, QWidget* dialogParent = nullptr);

// FrmPaket: the administrator's screen "Kontrol Paket" (object name "frmPaket"): renders the
// logic's state and forwards the user's actions to it; the host runs the timers.
class AdminWidget : public QWidget {
    Q_OBJECT
  public:
    explicit AdminWidget(AdminHost& host, QWidget* parent = nullptr);

    // Shows the logic's state.
    void render();

    // Opens the class results window for a race (the newest race when code is empty).
    void openClassResultsOf(const QString& code);

    admin::AdminLogic& logic() { return logic_; }
    QTableView* resultsGrid() const { return resultsGrid_; }

  signals:
    // "Tampilan Kelas": the class view of the running session should open.
    void classViewRequested();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    QWidget* buildSession();
    QWidget* buildPackage();
    QWidget* buildInfo();
    QWidget* buildControl();
    QWidget* buildResults();
    QLayout* buildServerLine();
    void syncTimers() { host_.syncTimers(); }
    QLineEdit* numberBox(QWidget* parent);

    void nameElements();
    void openClassResults();
    void openProgress();
    void nameForScreenReaders();

    AdminHost& host_;
    admin::AdminLogic& logic_;
    bool rendering_ = false;

    QGroupBox* sessionBox_ = nullptr;
    QLineEdit* raceDate_ = nullptr;
    QComboBox* circuit_ = nullptr;
    QLineEdit* raceCode_ = nullptr;
    QCheckBox* autoRaceCode_ = nullptr;
    QLineEdit* minutes_ = nullptr;
    QLineEdit* maxWrong_ = nullptr;
    QLineEdit* maxSkipped_ = nullptr;
    QPushButton* startRace_ = nullptr;
    QPushButton* logout_ = nullptr;

    QLineEdit* modelListFile_ = nullptr;
    QPushButton* chooseModelList_ = nullptr;
    QListWidget* modelCodes_ = nullptr;
    QLineEdit* modelCount_ = nullptr;
    QCheckBox* autoRotation_ = nullptr;
    QCheckBox* sameTimeForAll_ = nullptr;
    QCheckBox* shuffledRotation_ = nullptr;
    QLineEdit* modelMinutes_ = nullptr;
    std::array<QLabel*, 6> questionInfo_{};

    QCheckBox* watchGroup_ = nullptr;
    QPushButton* pause_ = nullptr;
    QPushButton* resume_ = nullptr;
    QPushButton* stop_ = nullptr;
    QPushButton* rejoin_ = nullptr;
    QPushButton* showRace_ = nullptr;
    QLabel* greeting_ = nullptr;
    QPushButton* classView_ = nullptr;

    QTableView* resultsGrid_ = nullptr;
    QCheckBox* deleteChosenRow_ = nullptr;
    QPushButton* deleteAll_ = nullptr;
    QPushButton* export_ = nullptr;
    QPushButton* classResults_ = nullptr;
    QPushButton* progress_ = nullptr;      // "Perkembangan Siswa..."
    QPushButton* reportFolder_ = nullptr;  // where the reports are written
    QLabel* addresses_ = nullptr;          // the machine's addresses
    QLabel* classCode_ = nullptr;          // the class's code, beside them
    QLabel* fingerprint_ = nullptr;        // the server certificate's short fingerprint
    QPushButton* participants_ = nullptr;  // "Daftar Peserta / Impor Kelas..."
    QPushButton* classServer_ = nullptr;   // sets up this computer's database server
};

}  // namespace zun::ui
