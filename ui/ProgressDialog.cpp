/*
 * Shows pupil and class progress over an admin::ProgressLogic. The controls at the top and the
 * pupil list pass the user's choices to the logic, and each changed signal from it rebuilds the
 * widgets through render(), renderPupil() and renderClass(). The pupil tab shows one pupil's
 * summary, charts and per-kind table. The class tab shows the hardest kinds, the pupils who need
 * help and the most missed question shapes. The export buttons ask for a file name and leave the
 * writing to the logic or to writePupilPdf.
 */
#include "ui/ProgressDialog.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QSplitter>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>
#include <cmath>

#include "ui/ProgressChart.h"
#include "ui/ProgressPdf.h"

namespace zun::ui {
namespace {

// The date edits' lowest date doubles as "no limit": with setSpecialValueText it shows as
// "(semua)", and the range handler turns it into a null QDate for the logic.
const QDate kOpen(2000, 1, 1);  // the date edits' "no limit"
const QLocale kIndonesian(QLocale::Indonesian);

// A negative share prints as "-"; any other share is rounded, so 66.7 becomes "67%".
QString percent(double share) {
    return share < 0 ? QStringLiteral("-") : QString::number(std::lround(share)) + u'%';
}

// Same rule for speed, with one decimal and an Indonesian comma, so 2.5 becomes "2,5".
QString perMinute(double v) {
    return v < 0 ? QStringLiteral("-") : kIndonesian.toString(v, 'f', 1);
}

// Builds a read-only table that selects whole rows, shows no row numbers and stretches its last
// column; its columns come from heads.
QTableWidget* table(QWidget* parent, const QString& name, const QStringList& heads) {
    auto* t = new QTableWidget(0, static_cast<int>(heads.size()), parent);
    t->setObjectName(name);
    t->setHorizontalHeaderLabels(heads);
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t->setSelectionBehavior(QAbstractItemView::SelectRows);
    t->verticalHeader()->setVisible(false);
    t->horizontalHeader()->setStretchLastSection(true);
    t->setWordWrap(false);
    return t;
}

// Sets the row count first, then one item per cell; cells beyond the table's columns are dropped.
// Columns after the first are right-aligned when their text looks like a figure. For example, "-",
// "12", "12,5", "67%" and "3 dari 10" match, while a name or a reason does not.
void fill(QTableWidget* t, const QList<QStringList>& rows) {
    t->setRowCount(static_cast<int>(rows.size()));
    for (int r = 0; r < rows.size(); ++r) {
        for (int c = 0; c < rows[r].size() && c < t->columnCount(); ++c) {
            auto* item = new QTableWidgetItem(rows[r][c]);
            static const QRegularExpression figure(
                QStringLiteral("^(-|-?[0-9]+([,.][0-9]+)?%?|[0-9]+ dari [0-9]+)$"));
            if (c > 0 && figure.match(rows[r][c]).hasMatch()) {
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            }
            item->setToolTip(rows[r][c]);  // a long reason or example is cut in its cell
            t->setItem(r, c, item);
        }
    }
    t->resizeColumnsToContents();
}

}  // namespace

// The state is rendered before open(), so the window's controls are filled from the start; later
// changes reach the widgets through the changed connection made in build().
ProgressDialog::ProgressDialog(admin::ProgressDeps deps, QWidget* parent)
    : QDialog(parent), logic_(std::move(deps)) {
    build();
    render();
    logic_.open();
}

// Shows class and pupil data given by the caller, for the pupil with pupilId, without calling
// open(), and renders once both are set.
ProgressDialog::ProgressDialog(admin::ProgressDeps deps, const store::ProgressData& classData,
                               const store::ProgressData& pupilData, const QString& pupilId,
                               QWidget* parent)
    : QDialog(parent), logic_(std::move(deps)) {
    build();
    logic_.showClass(classData);
    logic_.showPupil(pupilData, pupilId);
    render();
}

void ProgressDialog::showTab(int index) {
    tabs_->setCurrentIndex(index);
}

void ProgressDialog::build() {
    setObjectName(QStringLiteral("frmPerkembangan"));
    setWindowTitle(QStringLiteral("Perkembangan Siswa"));
    resize(1100, 760);

    school_ = new QComboBox(this);
    school_->setObjectName(QStringLiteral("cbokelas"));
    school_->setAccessibleName(QStringLiteral("Kelas"));
    school_->setMinimumWidth(130);
    from_ = new QDateEdit(this);
    to_ = new QDateEdit(this);
    for (QDateEdit* d : {from_, to_}) {
        d->setCalendarPopup(true);
        d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
        d->setMinimumDate(kOpen);
        d->setSpecialValueText(QStringLiteral("(semua)"));
        d->setDate(kOpen);
    }
    from_->setObjectName(QStringLiteral("dtdari"));
    from_->setAccessibleName(QStringLiteral("Dari Tanggal"));
    to_->setObjectName(QStringLiteral("dtsampai"));
    to_->setAccessibleName(QStringLiteral("Sampai Tanggal"));
    group_ = new QPushButton(QStringLiteral("Jadikan Grup"), this);
    group_->setToolTip(
        QStringLiteral("Tampilan kelas hanya untuk siswa yang dipilih di daftar (Ctrl+klik)"));
    wholeClass_ = new QPushButton(QStringLiteral("Seluruh Kelas"), this);
    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("Kelas:"), this));
    top->addWidget(school_);
    top->addSpacing(12);
    top->addWidget(new QLabel(QStringLiteral("Dari:"), this));
    top->addWidget(from_);
    top->addWidget(new QLabel(QStringLiteral("Sampai:"), this));
    top->addWidget(to_);
    top->addSpacing(12);
    top->addWidget(group_);
    top->addWidget(wholeClass_);
    top->addStretch();

    // The pupil's tab: the list on the left, the charts and the table on the right.
    auto* pupilTab = new QWidget(this);
    pupils_ = new QListWidget(pupilTab);
    pupils_->setObjectName(QStringLiteral("lstsiswa"));
    pupils_->setAccessibleName(QStringLiteral("Daftar Siswa"));
    pupils_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    pupils_->setMaximumWidth(220);
    pupilSummary_ = new QLabel(pupilTab);
    pupilSummary_->setWordWrap(true);
    pupilSummary_->setTextFormat(Qt::RichText);
    charts_ = new ProgressChartsView(pupilTab);
    auto* scroll = new QScrollArea(pupilTab);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(charts_);
    kinds_ = table(pupilTab, QStringLiteral("tbljenis"),
                   {QStringLiteral("Jenis Soal"), QStringLiteral("Soal"), QStringLiteral("Benar"),
                    QStringLiteral("Soal/Menit"), QStringLiteral("3 Lomba Awal"),
                    QStringLiteral("3 Lomba Akhir")});
    // The kinds' names take the room; the figures keep their widths.
    kinds_->horizontalHeader()->setStretchLastSection(false);
    kinds_->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    auto* csv = new QPushButton(QStringLiteral("Ekspor CSV..."), pupilTab);
    auto* pdf = new QPushButton(QStringLiteral("PDF untuk Orang Tua..."), pupilTab);
    auto* practice = new QPushButton(QStringLiteral("Paket Latihan..."), pupilTab);
    practice->setToolTip(QStringLiteral(
        "Daftar model soal untuk siswa ini, lebih banyak pada jenis soal terlemahnya"));
    auto* right = new QVBoxLayout;
    right->addWidget(pupilSummary_);
    auto* legend = new QLabel(
        QStringLiteral("Garis: bagian soal dijawab benar per lomba. Batang abu-abu: kecepatan "
                       "(soal per menit). Lomba lama di kiri, terbaru di kanan."),
        pupilTab);
    legend->setWordWrap(true);
    legend->setStyleSheet(QStringLiteral("color: #555"));
    right->addWidget(legend);
    right->addWidget(scroll, 3);
    right->addWidget(kinds_, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(practice);
    buttons->addWidget(pdf);
    buttons->addWidget(csv);
    right->addLayout(buttons);
    auto* pupilLayout = new QHBoxLayout(pupilTab);
    pupilLayout->addWidget(pupils_);
    pupilLayout->addLayout(right, 1);

    // The class tab.
    auto* classTab = new QWidget(this);
    classSummary_ = new QLabel(classTab);
    classSummary_->setWordWrap(true);
    hardest_ = table(classTab, QStringLiteral("tbltersulit"),
                     {QStringLiteral("Jenis Soal"), QStringLiteral("Soal"), QStringLiteral("Benar"),
                      QStringLiteral("Siswa")});
    hardest_->horizontalHeader()->setStretchLastSection(false);
    hardest_->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    help_ = table(classTab, QStringLiteral("tblbantuan"),
                  {QStringLiteral("Nama"), QStringLiteral("Kelas"), QStringLiteral("Alasan")});
    shapes_ = table(classTab, QStringLiteral("tblbentuk"),
                    {QStringLiteral("Bentuk Soal"), QStringLiteral("Jenis Soal"),
                     QStringLiteral("Salah"), QStringLiteral("Contoh Jawaban Salah")});
    auto* classCsv = new QPushButton(QStringLiteral("Ekspor CSV..."), classTab);
    auto* classPdf = new QPushButton(QStringLiteral("PDF Semua Siswa..."), classTab);
    classPdf->setToolTip(QStringLiteral(
        "Satu halaman untuk orang tua per siswa kelas atau grup ini, dalam satu PDF"));
    auto* classPractice = new QPushButton(QStringLiteral("Paket Latihan Kelas..."), classTab);
    classPractice->setToolTip(QStringLiteral(
        "Daftar model soal untuk kelas atau grup ini, lebih banyak pada jenis soal tersulit"));
    auto* split = new QHBoxLayout;
    auto* leftCol = new QVBoxLayout;
    leftCol->addWidget(new QLabel(QStringLiteral("<b>Jenis soal tersulit</b>"), classTab));
    leftCol->addWidget(hardest_);
    auto* rightCol = new QVBoxLayout;
    rightCol->addWidget(new QLabel(QStringLiteral("<b>Siswa yang perlu bantuan</b>"), classTab));
    rightCol->addWidget(help_);
    split->addLayout(leftCol, 2);
    split->addLayout(rightCol, 3);
    auto* classLayout = new QVBoxLayout(classTab);
    classLayout->addWidget(classSummary_);
    classLayout->addLayout(split, 3);
    classLayout->addWidget(new QLabel(
        QStringLiteral("<b>Bentuk soal yang paling sering dijawab salah</b>"), classTab));
    classLayout->addWidget(shapes_, 2);
    auto* classButtons = new QHBoxLayout;
    classButtons->addStretch();
    classButtons->addWidget(classPractice);
    classButtons->addWidget(classPdf);
    classButtons->addWidget(classCsv);
    classLayout->addLayout(classButtons);

    tabs_ = new QTabWidget(this);
    tabs_->addTab(pupilTab, QStringLiteral("Siswa"));
    tabs_->addTab(classTab, QStringLiteral("Kelas"));
    auto* close = new QPushButton(QStringLiteral("Tutup"), this);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(close);
    auto* v = new QVBoxLayout(this);
    v->addLayout(top);
    v->addWidget(tabs_, 1);
    v->addLayout(bottom);

    connect(&logic_, &admin::ProgressLogic::changed, this, &ProgressDialog::render);
    // Item 0 is "Semua Kelas", added by render(), so it means no school filter and reaches the
    // logic as an empty string; any other item passes its own text.
    connect(school_, &QComboBox::currentIndexChanged, this, [this](int index) {
        logic_.setSchool(index <= 0 ? QString() : school_->itemText(index));
    });
    // Both edits share one handler that always sends the full range, with each end as a null date
    // while it sits at kOpen.
    const auto range = [this] {
        const QDate from = from_->date() == kOpen ? QDate() : from_->date();
        const QDate to = to_->date() == kOpen ? QDate() : to_->date();
        logic_.setRange(from, to);
    };
    connect(from_, &QDateEdit::dateChanged, this, range);
    connect(to_, &QDateEdit::dateChanged, this, range);
    // Row numbers match state().pupils because render() adds the items in that order; the check
    // skips -1 and any row outside that list.
    connect(pupils_, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row >= 0 && row < logic_.state().pupils.size()) {
            logic_.choosePupil(logic_.state().pupils[row].participantId);
        }
    });
    // The group is built from the participant ids kept in the selected items' UserRole. With
    // nothing selected the click does nothing; otherwise the class tab, index 1, is shown for the
    // new group.
    connect(group_, &QPushButton::clicked, this, [this] {
        QStringList ids;
        for (const QListWidgetItem* item : pupils_->selectedItems()) {
            ids << item->data(Qt::UserRole).toString();
        }
        if (!ids.isEmpty()) {
            logic_.setGroup(ids);
            tabs_->setCurrentIndex(1);
        }
    });
    // An empty group returns the class view to the whole class or school.
    connect(wholeClass_, &QPushButton::clicked, this, [this] { logic_.setGroup({}); });
    connect(csv, &QPushButton::clicked, this, &ProgressDialog::savePupilCsv);
    connect(classCsv, &QPushButton::clicked, this, &ProgressDialog::saveClassCsv);
    connect(pdf, &QPushButton::clicked, this, &ProgressDialog::savePdf);
    connect(classPdf, &QPushButton::clicked, this, &ProgressDialog::saveClassPdf);
    connect(practice, &QPushButton::clicked, this,
            [this] { savePractice(admin::ProgressLogic::PracticeFor::Pupil); });
    connect(classPractice, &QPushButton::clicked, this,
            [this] { savePractice(admin::ProgressLogic::PracticeFor::Group); });
    connect(close, &QPushButton::clicked, this, &QDialog::close);
}

// Rebuilds the school box and the pupil list from the state each time. The signal blockers keep
// these rebuilds from calling setSchool or choosePupil, which would send the logic choices it
// already holds.
void ProgressDialog::render() {
    const admin::ProgressState& s = logic_.state();
    {
        const QSignalBlocker block(school_);
        school_->clear();
        school_->addItem(QStringLiteral("Semua Kelas"));
        school_->addItems(s.classes);
        // indexOf returns -1 for a school not among the classes, so the box lands on "Semua
        // Kelas". A school at position 2 selects item 3, one past it because of the leading entry.
        school_->setCurrentIndex(std::max(0, static_cast<int>(s.classes.indexOf(s.school)) + 1));
    }
    group_->setEnabled(true);
    // "Seluruh Kelas" is enabled only while a group is set.
    wholeClass_->setEnabled(!s.group.isEmpty());
    {
        const QSignalBlocker block(pupils_);
        pupils_->clear();
        for (const store::ProgressPupil& p : s.pupils) {
            // An item shows the name, or the id when the name is empty, with the school in
            // brackets when known; the id is kept in UserRole for the group button.
            auto* item = new QListWidgetItem(
                (p.name.isEmpty() ? p.participantId : p.name) +
                    (p.school.isEmpty() ? QString() : QStringLiteral(" (") + p.school + u')'),
                pupils_);
            item->setData(Qt::UserRole, p.participantId);
            // Ids are compared without regard to case when marking the current pupil.
            if (p.participantId.compare(s.pupilId, Qt::CaseInsensitive) == 0) {
                pupils_->setCurrentItem(item);
            }
        }
    }
    renderPupil();
    renderClass();
}

void ProgressDialog::renderPupil() {
    const admin::PupilProgress& p = logic_.state().pupil;
    // Each ending is written as its key and its count, in the map's order.
    QStringList endings;
    for (auto it = p.endings.cbegin(); it != p.endings.cend(); ++it) {
        endings << it.key() + QStringLiteral(" ") + QString::number(it.value());
    }
    const QString who = p.pupil.name.isEmpty() ? p.pupil.participantId : p.pupil.name;
    // Each int arg fills the lowest remaining placeholder in turn; the last call fills %6, %7 and
    // %8 at once with the share, the speed and the endings.
    pupilSummary_->setText(
        QStringLiteral("<b>%1</b> — %2 lomba (%3 lomba kelas, %4 latihan sendiri); %5 soal, "
                       "%6 benar, %7 soal/menit<br>Akhir lomba: %8")
            .arg(who.toHtmlEscaped())
            .arg(p.races.size())
            .arg(p.groupRaces)
            .arg(p.practiceRuns)
            .arg(p.all.asked)
            .arg(percent(p.all.sharePercent()), perMinute(p.all.perMinute()),
                 endings.isEmpty() ? QStringLiteral("-") : endings.join(QStringLiteral(", "))));
    charts_->setProgress(p);
    QList<QStringList> rows;
    for (const admin::KindSeries& k : p.kinds) {
        admin::KindStat first;
        admin::KindStat last;
        // The first and last three points are summed separately. With 5 points they take points
        // 0–2 and 2–4, so the middle one counts in both. With 3 or fewer, both cover every point
        // and the two columns show the same share.
        for (qsizetype i = 0; i < k.points.size(); ++i) {
            if (i < 3) {
                first.add(k.points[i].stat);
            }
            if (i >= k.points.size() - 3) {
                last.add(k.points[i].stat);
            }
        }
        rows << QStringList{admin::kindLabel(k.key),         QString::number(k.total.asked),
                            percent(k.total.sharePercent()), perMinute(k.total.perMinute()),
                            percent(first.sharePercent()),   percent(last.sharePercent())};
    }
    fill(kinds_, rows);
}

void ProgressDialog::renderClass() {
    const admin::ProgressState& s = logic_.state();
    const admin::ClassProgress& c = s.classView;
    // The heading names the group and its size when a group is set, otherwise the school,
    // otherwise all classes. The figures of the logic's rule are quoted so the reader sees why a
    // pupil is listed.
    classSummary_->setText(
        QStringLiteral("%1: %2 siswa, %3 catatan lomba, %4 soal, %5 benar. Perlu bantuan: benar "
                       "di bawah %6% pada jenis soal dengan sedikitnya %7 soal, atau turun %8 "
                       "poin atau lebih per lomba selama %9 lomba terakhir.")
            .arg(s.group.isEmpty() ? (s.school.isEmpty() ? QStringLiteral("Semua kelas")
                                                         : QStringLiteral("Kelas ") + s.school)
                                   : QStringLiteral("Grup %1 siswa").arg(s.group.size()))
            .arg(c.pupils)
            .arg(c.races)
            .arg(c.all.asked)
            .arg(percent(c.all.sharePercent()))
            .arg(logic_.rule().lowSharePercent)
            .arg(logic_.rule().minAnswers)
            .arg(logic_.rule().fallPerRace)
            .arg(logic_.rule().lastRaces));
    QList<QStringList> rows;
    for (const admin::HardKind& h : c.hardest) {
        rows << QStringList{admin::kindLabel(h.key), QString::number(h.stat.asked),
                            percent(h.stat.sharePercent()), QString::number(h.pupils)};
    }
    fill(hardest_, rows);
    rows.clear();
    for (const admin::HelpEntry& e : c.help) {
        // The name falls back to the id, as in the pupil list.
        rows << QStringList{e.pupil.name.isEmpty() ? e.pupil.participantId : e.pupil.name,
                            e.pupil.school, e.reason()};
    }
    fill(help_, rows);
    rows.clear();
    for (const store::WrongShape& w : c.shapes) {
        QStringList examples;
        for (const auto& e : w.examples) {
            // Each wrong example reads as the question, then the given answer or "-" when it is
            // empty, then the key, with "×n" only when it was repeated; the examples of one shape
            // are joined by "; ".
            examples << QStringLiteral("%1 → %2 (kunci %3)%4")
                            .arg(e.question, e.answer.isEmpty() ? QStringLiteral("-") : e.answer,
                                 e.key,
                                 e.times > 1 ? QStringLiteral(" ×") + QString::number(e.times)
                                             : QString());
        }
        // The kind label is asked for with an empty second member of the key, since a shape
        // carries only its kind. The "N dari M" cell matches fill()'s figure pattern and is
        // right-aligned.
        rows << QStringList{w.shape, admin::kindLabel({w.kind, {}}),
                            QStringLiteral("%1 dari %2").arg(w.wrong).arg(w.asked),
                            examples.join(QStringLiteral("; "))};
    }
    fill(shapes_, rows);
}

void ProgressDialog::savePupilCsv() {
    // chosen starts at the first filter, and the dialog writes back the filter the user picked,
    // which sets the CSV dialect; an empty path means the dialog was cancelled and nothing is
    // saved.
    const QStringList filters = admin::csvFilters();
    QString chosen = filters.first();
    const QString path =
        QFileDialog::getSaveFileName(this, QStringLiteral("Simpan Perkembangan Siswa"),
                                     logic_.suggestedPupilPath(QStringLiteral(".csv")),
                                     filters.join(QStringLiteral(";;")), &chosen);
    if (!path.isEmpty()) {
        logic_.savePupilCsv(path, admin::csvDialectOfFilter(chosen));
    }
}

// Same steps as savePupilCsv, with the class view's suggested file name.
void ProgressDialog::saveClassCsv() {
    const QStringList filters = admin::csvFilters();
    QString chosen = filters.first();
    const QString path = QFileDialog::getSaveFileName(
        this, QStringLiteral("Simpan Perkembangan Kelas"), logic_.suggestedClassPath(),
        filters.join(QStringLiteral(";;")), &chosen);
    if (!path.isEmpty()) {
        logic_.saveClassCsv(path, admin::csvDialectOfFilter(chosen));
    }
}

// The parents' PDF for the current pupil is one page with the pupil's wrong shapes, the period
// text and today's date; the outcome is reported in a message box.
void ProgressDialog::savePdf() {
    const admin::ProgressState& s = logic_.state();
    const QString path = QFileDialog::getSaveFileName(
        this, QStringLiteral("Simpan PDF untuk Orang Tua"),
        logic_.suggestedPupilPath(QStringLiteral(".pdf")), QStringLiteral("PDF (*.pdf)"));
    if (path.isEmpty()) {
        return;
    }
    PupilPage page{s.pupil, s.pupilShapes, logic_.periodText(), QDate::currentDate()};
    if (writePupilPdf(path, {page})) {
        QMessageBox::information(this, QStringLiteral("Pesan"),
                                 QStringLiteral("Tersimpan di:\n") + path);
    } else {
        QMessageBox::warning(this, QStringLiteral("Error"),
                             QStringLiteral("File Tidak Dapat Ditulis:\n") + path);
    }
}

void ProgressDialog::saveClassPdf() {
    const QString path =
        QFileDialog::getSaveFileName(this, QStringLiteral("Simpan PDF untuk Orang Tua"),
                                     logic_.suggestedClassPdfPath(), QStringLiteral("PDF (*.pdf)"));
    if (path.isEmpty()) {
        return;
    }
    // The wait cursor stays until readEveryPupil calls back with every pupil's progress. Those
    // pages carry no wrong shapes, only the progress, the period and today's date, and all of them
    // go into one PDF at the chosen path.
    setCursor(Qt::WaitCursor);
    logic_.readEveryPupil([this, path](const QList<admin::PupilProgress>& all) {
        unsetCursor();
        QList<PupilPage> pages;
        for (const admin::PupilProgress& p : all) {
            pages << PupilPage{p, {}, logic_.periodText(), QDate::currentDate()};
        }
        if (writePupilPdf(path, pages)) {
            QMessageBox::information(this, QStringLiteral("Pesan"),
                                     QStringLiteral("Tersimpan di:\n") + path);
        } else {
            QMessageBox::warning(this, QStringLiteral("Error"),
                                 QStringLiteral("File Tidak Dapat Ditulis:\n") + path);
        }
    });
}

// who decides whether the practice set is for the current pupil or for the group; cancelling the
// dialog saves nothing.
void ProgressDialog::savePractice(admin::ProgressLogic::PracticeFor who) {
    const QString path = QFileDialog::getSaveFileName(this, QStringLiteral("Simpan Paket Latihan"),
                                                      logic_.suggestedPracticePath(who),
                                                      QStringLiteral("Paket Soal (*.txt)"));
    if (!path.isEmpty()) {
        logic_.savePractice(who, path);
    }
}

}  // namespace zun::ui
