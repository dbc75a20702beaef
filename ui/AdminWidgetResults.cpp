// The administrator's screen's results: the table, its buttons and the windows they open.
#include "ui/AdminWidget.h"
#include "ui/BrowserJoinWidget.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStandardPaths>
#include <QTableView>
#include <QVBoxLayout>

#include "admin/ReportFolder.h"
#include "config/CertificatePin.h"
#include "config/ClassCode.h"
#include "config/ConnectionSettings.h"
#include "config/ServerAnnouncer.h"
#include "entry/Rejoin.h"
#include "questions/ModelCode.h"
#include "ui/ClassResultsDialog.h"
#include "ui/ClassServerSetup.h"
#include "ui/ParticipantListDialog.h"
#include "ui/ProgressDialog.h"
#include "ui/QuietRendering.h"

namespace zun::ui {

QWidget* AdminWidget::buildResults() {
    auto* box = new QGroupBox(QStringLiteral("Hasil Lomba"), this);
    auto* v = new QVBoxLayout(box);
    resultsGrid_ = new QTableView(box);
    // The grid shows the logic's results model directly, so rows change as soon as the model does.
    resultsGrid_->setModel(&logic_.results());
    // Whole rows are selected, one at a time, and cells cannot be edited. The current row is what
    // rejoin and the class results read.
    resultsGrid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    resultsGrid_->setSelectionMode(QAbstractItemView::SingleSelection);
    resultsGrid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    resultsGrid_->setAlternatingRowColors(true);
    resultsGrid_->verticalHeader()->setDefaultSectionSize(22);
    resultsGrid_->setToolTip(
        QStringLiteral("Klik dua kali: cetak laporan (atau hapus bila \"Hapus "
                       "History Tertentu\" dicentang)"));
    // A width of 0 twips hides the column. Any other width is divided by 15, raised to at least 40
    // and given 12 more pixels: 1440 twips gives 96 + 12 = 108, and 300 twips gives 20, raised to
    // 40, so 52.
    for (int c = 0; c < admin::ResultsTableModel::kColumns; ++c) {
        const int twips = admin::ResultsTableModel::widthTwips(c);
        if (twips == 0) {
            resultsGrid_->setColumnHidden(c, true);
        } else {
            // Design widths in twips, with room for the captions' font.
            resultsGrid_->setColumnWidth(c, std::max(twips / 15, 40) + 12);
        }
    }
    // The names take the room the window gives; the numbers keep their design widths.
    resultsGrid_->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    v->addWidget(resultsGrid_, 1);

    deleteChosenRow_ = new QCheckBox(QStringLiteral("Hapus History Tertentu"), box);
    deleteAll_ = new QPushButton(QStringLiteral("Hapus Semua"), box);
    export_ = new QPushButton(QStringLiteral("Ekspor CSV..."), box);
    classResults_ = new QPushButton(QStringLiteral("Hasil Kelas..."), box);
    classResults_->setToolTip(
        QStringLiteral("Hasil satu lomba untuk seluruh kelas: peringkat, nilai per jenis soal; "
                       "simpan sebagai PDF atau CSV, atau cetak"));
    progress_ = new QPushButton(QStringLiteral("Perkembangan Siswa..."), box);
    progress_->setToolTip(
        QStringLiteral("Perkembangan tiap siswa dari semua lomba, siswa yang perlu bantuan, "
                       "kesalahan yang paling sering, dan Paket Latihan"));
    reportFolder_ = new QPushButton(QStringLiteral("Folder Laporan..."), box);
    reportFolder_->setToolTip(
        QStringLiteral("Menunjukkan folder tempat laporan peserta disimpan dan membukanya"));
    auto* row = new QHBoxLayout;
    row->addWidget(deleteChosenRow_);
    row->addStretch();
    row->addWidget(reportFolder_);
    row->addWidget(progress_);
    row->addWidget(classResults_);
    row->addWidget(export_);
    row->addWidget(deleteAll_);
    v->addLayout(row);

    // The double-clicked row goes to the logic's chooseRow, which acts on it.
    connect(resultsGrid_, &QTableView::doubleClicked, this,
            [this](const QModelIndex& index) { logic_.chooseRow(index.row()); });
    // The delete-row choice is handed to the logic, and render later sets the box from the state
    // under a signal blocker.
    connect(deleteChosenRow_, &QCheckBox::toggled, this,
            [this](bool on) { logic_.setDeleteChosenRow(on); });
    connect(deleteAll_, &QPushButton::clicked, this, [this] { logic_.deleteAllRows(); });
    connect(reportFolder_, &QPushButton::clicked, this, [this] { logic_.showReportFolder(); });
    connect(classResults_, &QPushButton::clicked, this, &AdminWidget::openClassResults);
    connect(progress_, &QPushButton::clicked, this, &AdminWidget::openProgress);
    // The save dialog opens on the first filter with "hasil-lomba.csv" in the home folder. An
    // empty path, as when the dialog is cancelled, exports nothing; otherwise the filter the user
    // chose picks the CSV dialect.
    connect(export_, &QPushButton::clicked, this, [this] {
        // Both dialects are offered, the one of the numbers on screen first.
        const QStringList filters = admin::csvFilters();
        QString chosen = filters.first();
        const QString path =
            QFileDialog::getSaveFileName(this, QStringLiteral("Ekspor Hasil Lomba"),
                                         QDir::home().filePath(QStringLiteral("hasil-lomba.csv")),
                                         filters.join(QStringLiteral(";;")), &chosen);
        if (!path.isEmpty())
            logic_.exportCsv(path, admin::csvDialectOfFilter(chosen));
    });
    return box;
}

// The class results of the race of the chosen row (the newest race when none is chosen).
void AdminWidget::openClassResults() {
    // With a current row, the race code is that row's column 0 cell. Without one, an empty code is
    // passed, which opens the newest race.
    const QModelIndex current = resultsGrid_->currentIndex();
    openClassResultsOf(current.isValid() ? admin::ResultsTableModel::cell(
                                               logic_.results().rows().value(current.row()), 0)
                                         : QString());
}

void AdminWidget::openClassResultsOf(const QString& code) {
    const admin::AdminDeps& d = logic_.deps();
    // Not modal: the screen's timers (the session clock among them) hold still under a
    // modal window.
    auto* dialog = new ClassResultsDialog(
        admin::ClassResultsDeps{
            d.messages, d.clock, d.gateway, logic_.racePrefix(),
            admin::reportFolder(d.preferredReportFolder, d.fallbackReportFolder),
            classResultsPdfWriter()},
        code, this);
    // The dialog is deleted when it closes, and as a child of this screen it also goes when the
    // screen goes.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->show();
}

// Not modal, as the class results: the screen's timers keep running beside it.
void AdminWidget::openProgress() {
    const admin::AdminDeps& d = logic_.deps();
    // The progress window gets the same report folder choice as the class results: the preferred
    // folder, else the fallback.
    auto* dialog = new ProgressDialog(
        admin::ProgressDeps{d.messages, d.clock, d.gateway, d.home,
                            admin::reportFolder(d.preferredReportFolder, d.fallbackReportFolder)},
        this);
    // Closing the progress window deletes it.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->show();
}

}  // namespace zun::ui
