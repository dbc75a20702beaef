/*
 * Shows one race's class results as the HTML that ClassResultsLogic builds, and exports it as PDF
 * or CSV or prints it. Both constructors share build, which creates the widgets and connects the
 * logic's changed signal to render. The race-code constructor also fills the race list from
 * codesChanged and reloads the logic whenever the user picks another code. The data constructor
 * shows the single race it was given, with no such wiring. render enables the three export buttons
 * only while the results have rows.
 */
#include "ui/ClassResultsDialog.h"

#include <QComboBox>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTextBrowser>
#include <QVBoxLayout>
#include <algorithm>

#include "ui/ClassResultsPrinting.h"

#include "ui/ObjectNames.h"

namespace zun::ui {

// Wraps writeClassResultsPdf in a function object that takes the HTML first and the path second.
std::function<bool(const QString&, const QString&)> classResultsPdfWriter() {
    return
        [](const QString& html, const QString& path) { return writeClassResultsPdf(html, path); };
}

ClassResultsDialog::ClassResultsDialog(admin::ClassResultsDeps deps, const QString& raceCode,
                                       QWidget* parent)
    : QDialog(parent), logic_(std::move(deps)) {
    // build must run first, because the connections and render below use the widgets it creates.
    build();
    // The codes arrive from the database; the logic then loads the chosen race itself.
    connect(&logic_, &admin::ClassResultsLogic::codesChanged, this, [this] {
        // The blocker keeps clear, addItems and setCurrentIndex from firing currentTextChanged,
        // which would call load once for each intermediate text. When the chosen code is not in
        // the list, indexOf gives -1 and the first entry is selected.
        const QSignalBlocker block(race_);
        race_->clear();
        race_->addItems(logic_.raceCodes());
        race_->setCurrentIndex(
            std::max(0, static_cast<int>(logic_.raceCodes().indexOf(logic_.chosenCode()))));
    });
    // Each code the user picks is loaded by the logic.
    connect(race_, &QComboBox::currentTextChanged, this,
            [this](const QString& code) { logic_.load(code); });
    // Renders before open, so the empty-state text shows until results arrive.
    render();
    // Called after the connections above, so the codes and results open produces reach the list
    // and the preview.
    logic_.open(raceCode);
}

ClassResultsDialog::ClassResultsDialog(admin::ClassResultsDeps deps,
                                       const store::ClassRaceData& data, QWidget* parent)
    : QDialog(parent), logic_(std::move(deps)) {
    build();
    // The list holds only this race and has no change connection, so it cannot switch races.
    race_->addItem(data.raceCode);
    logic_.show(data);
    render();
}

void ClassResultsDialog::build() {
    setObjectName(QStringLiteral("frmHasilKelas"));
    setWindowTitle(QStringLiteral("Hasil Kelas"));
    race_ = new QComboBox(this);
    race_->setAccessibleName(QStringLiteral("Kode Race"));
    race_->setMinimumWidth(120);
    preview_ = new QTextBrowser(this);
    preview_->setAccessibleName(QStringLiteral("Hasil Kelas"));
    pdf_ = new QPushButton(QStringLiteral("Simpan PDF..."), this);
    csv_ = new QPushButton(QStringLiteral("Simpan CSV..."), this);
    print_ = new QPushButton(QStringLiteral("Cetak..."), this);
    close_ = new QPushButton(QStringLiteral("Tutup"), this);

    // The screen's own names of its elements, kept as their object names.
    nameObjects({{race_, "cbokoderace"},
                 {preview_, "txthasilkelas"},
                 {pdf_, "cmdpdf"},
                 {csv_, "cmdcsv"},
                 {print_, "cmdcetak"},
                 {close_, "cmdtutup"}});
    auto* top = new QHBoxLayout;
    auto* label = new QLabel(QStringLiteral("&Kode Race"), this);
    label->setBuddy(race_);
    top->addWidget(label);
    top->addWidget(race_);
    top->addStretch();
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(pdf_);
    buttons->addWidget(csv_);
    buttons->addWidget(print_);
    buttons->addStretch();
    buttons->addWidget(close_);
    auto* main = new QVBoxLayout(this);
    main->addLayout(top);
    main->addWidget(preview_, 1);
    main->addLayout(buttons);
    resize(960, 560);

    connect(&logic_, &admin::ClassResultsLogic::changed, this, &ClassResultsDialog::render);
    connect(pdf_, &QPushButton::clicked, this, &ClassResultsDialog::savePdf);
    connect(csv_, &QPushButton::clicked, this, &ClassResultsDialog::saveCsv);
    // Printing passes the logic's current HTML straight to the print helper.
    connect(print_, &QPushButton::clicked, this,
            [this] { printClassResults(logic_.html(), this); });
    connect(close_, &QPushButton::clicked, this, &QDialog::accept);
}

// any decides both the preview and the three export buttons; with no rows a fixed message replaces
// the document.
void ClassResultsDialog::render() {
    const bool any = !logic_.results().rows.isEmpty();
    preview_->setHtml(any ? logic_.html()
                          : QStringLiteral("<p>Belum ada hasil lomba untuk dicetak.</p>"));
    pdf_->setEnabled(any);
    csv_->setEnabled(any);
    print_->setEnabled(any);
}

void ClassResultsDialog::savePdf() {
    const QString path = QFileDialog::getSaveFileName(this, QStringLiteral("Simpan Hasil Kelas"),
                                                      logic_.suggestedPath(QStringLiteral(".pdf")),
                                                      QStringLiteral("PDF (*.pdf)"));
    if (!path.isEmpty()) {
        logic_.savePdf(path);
    }
}

void ClassResultsDialog::saveCsv() {
    const QStringList filters = admin::csvFilters();
    // chosen starts as the first filter, and the file dialog overwrites it with the filter the
    // user picked; that filter then selects the CSV dialect.
    QString chosen = filters.first();
    const QString path = QFileDialog::getSaveFileName(this, QStringLiteral("Simpan Hasil Kelas"),
                                                      logic_.suggestedPath(QStringLiteral(".csv")),
                                                      filters.join(QStringLiteral(";;")), &chosen);
    if (!path.isEmpty()) {
        logic_.saveCsv(path, admin::csvDialectOfFilter(chosen));
    }
}

}  // namespace zun::ui
