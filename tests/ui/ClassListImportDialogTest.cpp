/*
 * Drives the class-list import dialog over a test database. The logic gets a code generator that
 * always returns the same value, so the generated login can be predicted. Loading two CSV rows
 * enables import and disables the PDF button; a click stores both participants, swaps which button
 * is enabled and shows the generated login; saveSheetPdf then writes a file that starts with a PDF
 * header.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>

#include "store/Sql.h"
#include "support/TestDatabase.h"
#include "ui/ClassListImportDialog.h"

namespace zun::ui {
namespace {

class ClassListImportDialogDb : public testing::DbTest {};

TEST_F(ClassListImportDialogDb, afterTheImportTheSheetOfNewLoginsIsSavedAsPdf) {
    registry::ClassListImport logic(gatewayOver(*conn), messages,
                                    [] { return QStringLiteral("K7P2QMZX"); });
    ClassListImportDialog dialog(logic, messages);
    ASSERT_TRUE(logic.loadText("ani,Ani,5A\nbudi,Budi,5A,3,budi-pw\n", "5a.csv"));
    auto* impor = dialog.findChild<QPushButton*>("cmdimpor");
    auto* pdf = dialog.findChild<QPushButton*>("cmdpdf");
    auto* grid = dialog.findChild<QTableWidget*>("gridimpor");
    EXPECT_TRUE(impor->isEnabled());
    EXPECT_FALSE(pdf->isEnabled());
    // Row 0 gives no password of its own, unlike row 1, so it is the row that receives the
    // generated code.
    EXPECT_EQ(grid->item(0, 5)->text(), "(dibuat otomatis)");  // not shown before it is stored

    impor->click();
    EXPECT_EQ(store::scalar(db(), "SELECT COUNT(*) FROM t_peserta").toInt(), 2);
    EXPECT_FALSE(impor->isEnabled());
    EXPECT_TRUE(pdf->isEnabled());
    EXPECT_EQ(grid->item(0, 5)->text(), "K7P2QMZX");

    QTemporaryDir dir;
    const QString path = dir.filePath("login.pdf");
    ASSERT_TRUE(dialog.saveSheetPdf(path));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Only the first five bytes are checked, to confirm a PDF header was written.
    EXPECT_TRUE(f.read(5) == "%PDF-");
}

}  // namespace
}  // namespace zun::ui
