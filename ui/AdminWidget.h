#pragma once

#include <QWidget>

#include "admin/AdminLogic.h"
#include "ui/AdminHost.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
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
    QTableView* DataGrid1() const { return grid_; }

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
    void syncTimers() { host_.syncTimers(); }
    QLineEdit* numberBox(QWidget* parent);

    void nameElements();
    void openClassResults();
    void openProgress();
    void nameForScreenReaders();

    AdminHost& host_;
    admin::AdminLogic& logic_;
    bool rendering_ = false;

    QGroupBox* Frame2_ = nullptr;
    QLineEdit* Text2_ = nullptr;
    QComboBox* txt_sirkuit_ = nullptr;
    QLineEdit* txt_koderace_ = nullptr;
    QCheckBox* Check3_ = nullptr;
    QLineEdit* txt_durasi_ = nullptr;
    QLineEdit* txt_maxsalah_ = nullptr;
    QLineEdit* txt_maxbypass_ = nullptr;
    QPushButton* Command1_ = nullptr;
    QPushButton* Command2_ = nullptr;

    QLineEdit* Text1_ = nullptr;
    QPushButton* cmdload_ = nullptr;
    QListWidget* List1_ = nullptr;
    QLineEdit* Text3_ = nullptr;
    QCheckBox* Check1_ = nullptr;
    QCheckBox* chkserentak_ = nullptr;
    QCheckBox* chkacak_ = nullptr;
    QLineEdit* timelimit_ = nullptr;
    std::array<QLabel*, 6> info_{};

    QCheckBox* chkpantau_ = nullptr;
    QPushButton* pause_ = nullptr;
    QPushButton* resume_ = nullptr;
    QPushButton* stop_ = nullptr;
    QPushButton* rejoin_ = nullptr;
    QPushButton* showRace_ = nullptr;
    QLabel* lbl_pengguna_ = nullptr;
    QPushButton* classView_ = nullptr;

    QTableView* grid_ = nullptr;
    QCheckBox* Check2_ = nullptr;
    QPushButton* cmdHAPUS_ = nullptr;
    QPushButton* export_ = nullptr;
    QPushButton* classResults_ = nullptr;
    QPushButton* progress_ = nullptr;      // "Perkembangan Siswa..."
    QPushButton* reportFolder_ = nullptr;  // where the reports are written
    QLabel* lbalamat_ = nullptr;           // the machine's addresses
    QLabel* lbkodekelas_ = nullptr;        // the class's code, beside them
    QLabel* lbsidikjari_ = nullptr;        // the server certificate's short fingerprint
    QPushButton* participants_ = nullptr;  // "Daftar Peserta / Impor Kelas..."
};

}  // namespace zun::ui
