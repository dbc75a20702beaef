#pragma once

#include <QDialog>

#include "admin/ClassResultsLogic.h"

class QComboBox;
class QPushButton;
class QTextBrowser;

namespace zun::ui {

// "Hasil Kelas": the class results document of one race, shown as it will print, with its
// race chosen from a list, saved as PDF or CSV, or printed.
class ClassResultsDialog : public QDialog {
    Q_OBJECT
  public:
    // Lists the races of the kind and shows raceCode's document (the newest race when
    // raceCode is empty or unknown).
    ClassResultsDialog(admin::ClassResultsDeps deps, const QString& raceCode,
                       QWidget* parent = nullptr);
    // Without a database: shows the given race only.
    ClassResultsDialog(admin::ClassResultsDeps deps, const store::ClassRaceData& data,
                       QWidget* parent = nullptr);

    admin::ClassResultsLogic& logic() { return logic_; }

  private:
    void build();
    void render();
    void savePdf();
    void saveCsv();

    admin::ClassResultsLogic logic_;
    QComboBox* race_ = nullptr;
    QTextBrowser* preview_ = nullptr;
    QPushButton* pdf_ = nullptr;
    QPushButton* csv_ = nullptr;
    QPushButton* print_ = nullptr;
    QPushButton* close_ = nullptr;
};

// The desktop's PDF writer for the class results.
std::function<bool(const QString&, const QString&)> classResultsPdfWriter();

}  // namespace zun::ui
