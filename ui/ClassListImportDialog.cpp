/*
 * Shows a loaded class list and lets the user import it, then print the new logins or save them as
 * a PDF. The static run asks for a file and has a ClassListImport load it. It opens the dialog
 * only when loading succeeds, and the logic it creates outlives the dialog that references it.
 * Each stateChanged from the logic calls render, which rebuilds the table, the problem list, the
 * summary and the button states. Once imported() has rows, render shows those instead of the
 * preview. Import runs under a progress dialog, and printing and the PDF both build the login
 * sheet HTML from the imported rows.
 */
#include "ui/ClassListImportDialog.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrinter>
#include <QProgressDialog>
#include <QPushButton>
#include <QTableWidget>
#include <QTextDocument>
#include <QVBoxLayout>

#include "ui/ObjectNames.h"

namespace zun::ui {
namespace {

// Makes a dialog button whose accessible name is its text without the mnemonic ampersand and
// without a literal "...", so "Simpan &PDF..." is read as "Simpan PDF". Auto-default is turned off
// so focusing a button does not make it the dialog's default push button.
QPushButton* button(const QString& text) {
    auto* b = new QPushButton(text);
    b->setAccessibleName(QString(text).remove(QLatin1Char('&')).remove(QStringLiteral("...")));
    b->setAutoDefault(false);
    return b;
}

}  // namespace

// Builds and names the widgets, connects the buttons and the logic's stateChanged to this dialog,
// then renders once so the first view shows the preview the logic already loaded.
ClassListImportDialog::ClassListImportDialog(registry::ClassListImport& logic, Messages& messages,
                                             QWidget* parent)
    : QDialog(parent), logic_(logic), messages_(messages) {
    setWindowTitle(kTitle);
    setObjectName(QStringLiteral("frmImporKelas"));

    fileName_ = new QLabel;
    // Six columns, matching the six header labels and the six cells render fills for each row.
    rows_ = new QTableWidget(0, 6);
    rows_->setAccessibleName(QStringLiteral("Peserta yang akan diimpor"));
    rows_->setHorizontalHeaderLabels({QStringLiteral("BARIS"), QStringLiteral("USER ID"),
                                      QStringLiteral("NAMA PENGGUNA"), QStringLiteral("KELAS"),
                                      QStringLiteral("KODE WARNA"), QStringLiteral("PASSWORD")});
    // Read-only, since the table only mirrors the logic's rows and an edit here would never reach
    // the import.
    rows_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    rows_->setSelectionBehavior(QAbstractItemView::SelectRows);
    rows_->verticalHeader()->hide();
    rows_->verticalHeader()->setDefaultSectionSize(22);
    // Only the name column stretches; render sizes the other five columns to their contents after
    // each fill.
    rows_->horizontalHeader()->setSectionResizeMode(2, QHeaderView::Stretch);
    rows_->setMinimumSize(620, 220);
    auto* problemsCaption = new QLabel(QStringLiteral("Baris yang salah:"));
    problems_ = new QListWidget;
    problems_->setAccessibleName(QStringLiteral("Baris yang salah"));
    problems_->setMaximumHeight(110);
    // Ties the caption label to the problem list.
    problemsCaption->setBuddy(problems_);
    summary_ = new QLabel;
    summary_->setWordWrap(true);

    import_ = button(QStringLiteral("&Impor"));
    print_ = button(QStringLiteral("&Cetak Daftar Login..."));
    savePdf_ = button(QStringLiteral("Simpan &PDF..."));
    close_ = button(QStringLiteral("&Tutup"));
    // The screen's own names of its elements, kept as their object names.
    nameObjects({
        {fileName_, "lbfile"},
        {rows_, "gridimpor"},
        {problems_, "lstmasalah"},
        {summary_, "lbringkasan"},
        {import_, "cmdimpor"},
        {print_, "cmdcetak"},
        {savePdf_, "cmdpdf"},
        {close_, "cmdtutup"},
    });
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(import_);
    buttons->addStretch();
    buttons->addWidget(print_);
    buttons->addWidget(savePdf_);
    buttons->addWidget(close_);

    auto* root = new QVBoxLayout(this);
    root->addWidget(fileName_);
    root->addWidget(rows_, 1);
    root->addWidget(problemsCaption);
    root->addWidget(problems_);
    root->addWidget(summary_);
    root->addLayout(buttons);

    connect(import_, &QPushButton::clicked, this, &ClassListImportDialog::importRows);
    connect(print_, &QPushButton::clicked, this, &ClassListImportDialog::printSheet);
    connect(savePdf_, &QPushButton::clicked, this, &ClassListImportDialog::saveSheet);
    // Closing accepts the dialog, but run ignores the exec result and looks only at whether rows
    // were imported.
    connect(close_, &QPushButton::clicked, this, &QDialog::accept);
    connect(&logic_, &registry::ClassListImport::stateChanged, this,
            &ClassListImportDialog::render);
    render();
}

// Derives the whole view from the logic. done turns true once imported() is non-empty, and from
// then on the table lists the stored rows with their real passwords instead of the preview rows.
void ClassListImportDialog::render() {
    const bool done = !logic_.imported().isEmpty();
    const QList<registry::ClassListRow>& rows = done ? logic_.imported() : logic_.preview().rows;
    fileName_->setText(QStringLiteral("Berkas: ") +
                       (logic_.fileName().isEmpty() ? QStringLiteral("-") : logic_.fileName()));
    rows_->setRowCount(static_cast<int>(rows.size()));
    for (int r = 0; r < rows.size(); ++r) {
        const registry::ClassListRow& row = rows.at(r);
        // A null colour code shows as an empty cell; any other value shows as its integer.
        const QString warna = row.participant.warna.isNull()
                                  ? QString()
                                  : QString::number(row.participant.warna.toInt());
        // Passwords show only once stored, for the sheet; before that, where they come from.
        const QString pass = done                    ? row.password
                             : row.passwordGenerated ? QStringLiteral("(dibuat otomatis)")
                                                     : QStringLiteral("(dari berkas)");
        // Cell order follows the header labels: line, id, name, class, colour code, password.
        const QStringList cells = {QString::number(row.line),
                                   row.participant.id,
                                   row.participant.nama,
                                   row.participant.kelas,
                                   warna,
                                   pass};
        for (int c = 0; c < cells.size(); ++c) {
            // setRowCount above has already grown or trimmed the table to the current row count,
            // and setItem replaces whatever item the cell held.
            rows_->setItem(r, c, new QTableWidgetItem(cells.at(c)));
        }
    }
    // Column 2, the name, is left out because it stretches to fill the width.
    for (const int c : {0, 1, 3, 4, 5}) {
        rows_->resizeColumnToContents(c);
    }
    // Problems always come from the preview, also after the import.
    problems_->clear();
    for (const registry::ClassListProblem& p : logic_.preview().problems) {
        problems_->addItem(p.text);
    }
    // Three summaries: stored (with the warning that generated passwords are lost on close), ready
    // to import, or a count of the wrong lines when the preview is not importable.
    if (done) {
        summary_->setText(
            QStringLiteral("%1 peserta tersimpan. Cetak atau simpan daftar login untuk dibagikan; "
                           "password yang dibuat otomatis tidak dapat dilihat lagi setelah "
                           "jendela ini ditutup.")
                .arg(rows.size()));
    } else if (logic_.preview().importable()) {
        summary_->setText(QStringLiteral("%1 peserta siap diimpor.").arg(rows.size()));
    } else {
        summary_->setText(
            QStringLiteral("%1 baris salah: perbaiki berkasnya lalu buka lagi. Tidak ada peserta "
                           "yang diimpor sebelum semua baris benar.")
                .arg(logic_.preview().problems.size()));
    }
    // Import is offered only before any import, only for an importable preview and not while the
    // logic is busy. Print and PDF need the imported rows.
    import_->setEnabled(!done && logic_.preview().importable() && !logic_.busy());
    print_->setEnabled(done);
    savePdf_->setEnabled(done);
}

// Runs the whole import under a window-modal progress dialog. A null cancel text means there is no
// cancel button, and the dialog appears only when the work lasts over 500 ms.
void ClassListImportDialog::importRows() {
    QProgressDialog progress(QStringLiteral("Menyimpan peserta..."), QString(), 0,
                             static_cast<int>(logic_.preview().rows.size()), this);
    progress.setWindowTitle(kTitle);
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(500);
    // Each callback takes the maximum from the total the logic reports. It then pumps events
    // without user input so the bar repaints while clicks cannot start a second import.
    logic_.importAll([&progress](int done, int total) {
        progress.setMaximum(total);
        progress.setValue(done);
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    });
}

// Lays the login sheet of the imported rows out on A4 pages with 15 mm margins. Success is judged
// only by the file being non-empty afterwards, since printing the document returns no status.
bool ClassListImportDialog::saveSheetPdf(const QString& path) const {
    QPdfWriter writer(path);
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setPageMargins(QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter);
    writer.setTitle(QStringLiteral("Daftar Login Peserta"));
    QTextDocument doc;
    doc.setHtml(registry::loginSheetHtml(logic_.imported()));
    doc.print(&writer);
    return QFileInfo(path).size() > 0;
}

void ClassListImportDialog::printSheet() {
    QPrinter printer;
    QPrintDialog dialog(&printer, this);
    dialog.setWindowTitle(QStringLiteral("Cetak Daftar Login"));
    // A cancelled print dialog prints nothing.
    if (dialog.exec() != QDialog::Accepted) {
        return;
    }
    QTextDocument doc;
    doc.setHtml(registry::loginSheetHtml(logic_.imported()));
    doc.print(&printer);
}

void ClassListImportDialog::saveSheet() {
    // Suggests daftar-login.pdf in the home folder; an empty path means the user cancelled.
    const QString path = QFileDialog::getSaveFileName(
        this, QStringLiteral("Simpan Daftar Login"),
        QDir::home().filePath(QStringLiteral("daftar-login.pdf")), QStringLiteral("PDF (*.pdf)"));
    if (path.isEmpty()) {
        return;
    }
    // A file that could not be written is reported with its path as a critical message.
    if (!saveSheetPdf(path)) {
        messages_.show(QStringLiteral("Berkas Tidak Dapat Ditulis: ") + path, kTitle,
                       MessageIcon::Critical);
    }
}

// The logic lives on this stack frame and the dialog only references it, so both end when run
// returns. A cancelled file dialog or a failed load returns false without ever showing the dialog.
bool ClassListImportDialog::run(store::DbGateway& gateway, Messages& messages, QWidget* parent) {
    const QString path = QFileDialog::getOpenFileName(
        parent, QStringLiteral("Buka Daftar Kelas"), QDir::homePath(),
        QStringLiteral("Daftar Kelas CSV (*.csv *.txt);;Semua Berkas (*)"));
    if (path.isEmpty()) {
        return false;
    }
    registry::ClassListImport logic(gateway, messages);
    if (!logic.load(path)) {
        return false;
    }
    ClassListImportDialog dialog(logic, messages, parent);
    dialog.exec();
    // The answer is whether anything was imported, not how the dialog was closed.
    return !logic.imported().isEmpty();
}

}  // namespace zun::ui
