#pragma once

#include <QDialog>

#include "admin/ProgressLogic.h"

class QComboBox;
class QDateEdit;
class QLabel;
class QListWidget;
class QPushButton;
class QTableWidget;
class QTabWidget;

namespace zun::ui {

class ProgressChartsView;

// "Perkembangan Siswa": a pupil's small charts and table across races, and the class (or a
// chosen group) view with the hardest kinds, the pupils who need help and the question
// shapes answered wrong most often; CSV and parents' PDF, and "Paket Latihan".
class ProgressDialog : public QDialog {
    Q_OBJECT
  public:
    // Reads the classes and the views from the database.
    explicit ProgressDialog(admin::ProgressDeps deps, QWidget* parent = nullptr);
    // Without a database: shows the data given (screenshots).
    ProgressDialog(admin::ProgressDeps deps, const store::ProgressData& classData,
                   const store::ProgressData& pupilData, const QString& pupilId,
                   QWidget* parent = nullptr);

    admin::ProgressLogic& logic() { return logic_; }
    // The tab shown: 0 the pupil, 1 the class.
    void showTab(int index);

  private:
    void build();
    void render();
    void renderPupil();
    void renderClass();
    void savePupilCsv();
    void saveClassCsv();
    void savePdf();
    void saveClassPdf();
    void savePractice(admin::ProgressLogic::PracticeFor who);

    admin::ProgressLogic logic_;
    QComboBox* school_ = nullptr;
    QDateEdit* from_ = nullptr;
    QDateEdit* to_ = nullptr;
    QPushButton* group_ = nullptr;
    QPushButton* wholeClass_ = nullptr;
    QTabWidget* tabs_ = nullptr;
    QListWidget* pupils_ = nullptr;
    QLabel* pupilSummary_ = nullptr;
    ProgressChartsView* charts_ = nullptr;
    QTableWidget* kinds_ = nullptr;
    QLabel* classSummary_ = nullptr;
    QTableWidget* hardest_ = nullptr;
    QTableWidget* help_ = nullptr;
    QTableWidget* shapes_ = nullptr;
};

}  // namespace zun::ui
