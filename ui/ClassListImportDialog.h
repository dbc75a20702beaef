#pragma once

#include <QDialog>

#include "registry/ClassListImport.h"

class QLabel;
class QListWidget;
class QPushButton;
class QTableWidget;

namespace zun::ui {

// "Impor Daftar Kelas": the preview of a class list file (rows and problems per line),
// "Impor" for all rows at once, then the sheet of the new logins to print or save as PDF.
class ClassListImportDialog : public QDialog {
    Q_OBJECT
  public:
    static inline const QString kTitle = QStringLiteral("Impor Daftar Kelas");

    ClassListImportDialog(registry::ClassListImport& logic, Messages& messages,
                          QWidget* parent = nullptr);

    // Asks for a CSV file, previews it and runs the dialog. True when participants were
    // imported.
    static bool run(store::DbGateway& gateway, Messages& messages, QWidget* parent);

    void render();

    // The login sheet of the last import as a PDF file. False when it cannot be written.
    bool saveSheetPdf(const QString& path) const;

  private:
    void importRows();
    void printSheet();
    void saveSheet();

    registry::ClassListImport& logic_;
    Messages& messages_;
    QLabel* fileName_;
    QTableWidget* rows_;
    QListWidget* problems_;
    QLabel* summary_;
    QPushButton* import_;
    QPushButton* print_;
    QPushButton* savePdf_;
    QPushButton* close_;
};

}  // namespace zun::ui
