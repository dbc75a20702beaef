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

admin::AdminDeps desktopAdminDeps(Messages& messages, const Clock& clock, store::DbGateway& gateway,
                                  AppState& app, const QString& home,
                                  std::function<double()> random, QWidget* dialogParent) {
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    const QString reports = QStringLiteral("Laporan ZUN");
    return admin::AdminDeps{
        messages,
        clock,
        gateway,
        app,
        home,
        std::move(random),
        [dialogParent](const QString& folder, const QString&) {
            // The dialog's own filter syntax for "Text Files(*.txt)|*.txt".
            return QFileDialog::getOpenFileName(dialogParent, QString(), folder,
                                                QStringLiteral("Text Files (*.txt)"));
        },
        [](const QUrl& url) { return QDesktopServices::openUrl(url); },
        documents.isEmpty() ? QString() : QDir(documents).filePath(reports),
        QDir(home).filePath(reports),
        [&messages, &gateway](const QString& raceCode, const QString& participantId,
                              std::function<void()> released) {
            entry::letParticipantRejoin(gateway, messages, raceCode, participantId,
                                        std::move(released));
        }};
}

namespace {

QLabel* caption(const QString& text, QWidget* parent) {
    return new QLabel(text, parent);
}

}  // namespace

AdminWidget::AdminWidget(AdminHost& host, QWidget* parent)
    : QWidget(parent), host_(host), logic_(host.logic()) {
    setWindowTitle(QStringLiteral("Kontrol Paket"));
    auto* top = new QHBoxLayout;
    top->addWidget(buildSession(), 3);
    top->addWidget(buildPackage(), 3);
    auto* right = new QVBoxLayout;
    right->addWidget(buildInfo());
    right->addWidget(buildControl());
    top->addLayout(right, 3);
    auto* main = new QVBoxLayout(this);
    lbl_pengguna_ = new QLabel(this);
    main->addWidget(lbl_pengguna_);
    main->addLayout(top);
    main->addWidget(buildResults(), 1);
    // The addresses the pupils' machines type (or hear announced) to reach this one.
    const QStringList addresses = config::machineAddresses();
    lbalamat_ = new QLabel(QStringLiteral("IP Komputer Ini: ") +
                               (addresses.isEmpty() ? QStringLiteral("tidak terhubung ke jaringan")
                                                    : addresses.join(QStringLiteral(", "))),
                           this);
    lbalamat_->setObjectName(QStringLiteral("lbalamat"));
    lbalamat_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    lbalamat_->setAccessibleName(QStringLiteral("IP Komputer Ini"));
    // Beside them the class's code, which each pupil's machine asks for once.
    const QString code = config::classCodeOf(logic_.deps().home);
    lbkodekelas_ =
        new QLabel(QString::fromLatin1(config::kClassCodeName) + QStringLiteral(": ") +
                       (code.isEmpty() ? QStringLiteral("belum dibuat (\"%1\")")
                                             .arg(QString::fromLatin1(config::kSetUpClassServer))
                                       : code),
                   this);
    lbkodekelas_->setObjectName(QStringLiteral("lbkodekelas"));
    lbkodekelas_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    lbkodekelas_->setAccessibleName(QString::fromLatin1(config::kClassCodeName));
    // Only a server set up before pupils had their own accounts still has a class's code.
    lbkodekelas_->setVisible(!code.isEmpty());
    QFont codeFont = lbkodekelas_->font();
    codeFont.setBold(true);
    lbkodekelas_->setFont(codeFont);
    // And the fingerprint of the server's certificate, which the pupils' list of servers shows
    // too: they compare it before choosing.
    const config::ConnectionSettings server = config::readConnectionSettings(logic_.deps().home);
    const auto pinned =
        config::pinnedCertificate(logic_.deps().home, server.server, server.port.toInt());
    lbsidikjari_ = new QLabel(
        QString::fromLatin1(config::kServerFingerprintName) + QStringLiteral(": ") +
            (pinned ? config::shortFingerprint(*pinned) : QStringLiteral("belum diketahui")),
        this);
    lbsidikjari_->setObjectName(QStringLiteral("lbsidikjari"));
    lbsidikjari_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    lbsidikjari_->setAccessibleName(QString::fromLatin1(config::kServerFingerprintName));
    lbsidikjari_->setVisible(pinned.has_value() || logic_.deps().app.role != Role::Single);
    lbsidikjari_->setFont(codeFont);
    // Pupils without the program join from a browser: the race page's address and its code.
    auto* browserJoin = new BrowserJoinWidget(logic_.deps().home, 132, this);
    browserJoin->setVisible(logic_.deps().app.role != Role::Single);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(lbalamat_);
    bottom->addSpacing(24);
    bottom->addWidget(lbkodekelas_);
    bottom->addSpacing(24);
    bottom->addWidget(lbsidikjari_);
    bottom->addStretch(1);
    bottom->addWidget(browserJoin);
    main->addLayout(bottom);
    resize(1000, 720);
    nameElements();
    nameForScreenReaders();

    connect(&logic_, &admin::AdminLogic::stateChanged, this, &AdminWidget::render);
    connect(&logic_, &admin::AdminLogic::hideRequested, this, [this] {
        if (logic_.hidesDuringRace()) {
            hide();
        }
    });
    render();
}

// The screen's elements carry their names, so scripts and the automation hook find them.
void AdminWidget::nameElements() {
    setObjectName(QStringLiteral("frmPaket"));
    const std::pair<QWidget*, const char*> names[] = {{Frame2_, "Frame2"},
                                                      {Text2_, "Text2"},
                                                      {txt_sirkuit_, "txt_sirkuit"},
                                                      {txt_koderace_, "txt_koderace"},
                                                      {Check3_, "Check3"},
                                                      {txt_durasi_, "txt_durasi"},
                                                      {txt_maxsalah_, "txt_maxsalah"},
                                                      {txt_maxbypass_, "txt_maxbypass"},
                                                      {Command1_, "Command1"},
                                                      {Command2_, "Command2"},
                                                      {Text1_, "Text1"},
                                                      {cmdload_, "cmdload"},
                                                      {List1_, "List1"},
                                                      {Text3_, "Text3"},
                                                      {Check1_, "Check1"},
                                                      {chkserentak_, "chkserentak"},
                                                      {chkacak_, "chkacak"},
                                                      {timelimit_, "timelimit"},
                                                      {chkpantau_, "chkpantau"},
                                                      {pause_, "cmdpause"},
                                                      {resume_, "cmdresume"},
                                                      {stop_, "cmdstop"},
                                                      {rejoin_, "cmdrejoin"},
                                                      {showRace_, "cmdtampillomba"},
                                                      {lbl_pengguna_, "lbl_pengguna"},
                                                      {classView_, "cmdkelas"},
                                                      {grid_, "DataGrid1"},
                                                      {Check2_, "Check2"},
                                                      {cmdHAPUS_, "cmdHAPUS"},
                                                      {export_, "cmdexport"},
                                                      {classResults_, "cmdhasilkelas"},
                                                      {reportFolder_, "cmdfolderlaporan"}};
    for (const auto& [widget, name] : names) {
        if (widget) {
            widget->setObjectName(QString::fromLatin1(name));
        }
    }
}

// Boxes whose caption is a separate label, and buttons whose text says little, get the name
// a screen reader speaks.
void AdminWidget::nameForScreenReaders() {
    const std::pair<QWidget*, const char*> spoken[] = {{Text2_, "Tgl Race"},
                                                       {txt_sirkuit_, "Sirkuit"},
                                                       {txt_koderace_, "Kode Race"},
                                                       {txt_durasi_, "Total Waktu, Menit"},
                                                       {txt_maxsalah_, "Maks Salah, Soal"},
                                                       {txt_maxbypass_, "Maks Bypass, Soal"},
                                                       {Text1_, "Berkas Model Soal"},
                                                       {cmdload_, "Pilih Berkas Model Soal"},
                                                       {List1_, "Model Soal"},
                                                       {Text3_, "Banyak Model"},
                                                       {timelimit_, "Jeda, Menit"},
                                                       {grid_, "Hasil Lomba"}};
    for (const auto& [widget, name] : spoken) {
        if (widget && widget->accessibleName().isEmpty()) {
            widget->setAccessibleName(QString::fromUtf8(name));
        }
    }
}

QLineEdit* AdminWidget::numberBox(QWidget* parent) {
    auto* box = new QLineEdit(parent);
    box->setAlignment(Qt::AlignRight);
    box->setMaximumWidth(70);
    box->installEventFilter(this);
    return box;
}

QWidget* AdminWidget::buildSession() {
    Frame2_ = new QGroupBox(QStringLiteral("Sesi Lomba"), this);
    auto* g = new QGridLayout(Frame2_);
    Text2_ = new QLineEdit(Frame2_);
    Text2_->setReadOnly(true);
    txt_sirkuit_ = new QComboBox(Frame2_);
    txt_koderace_ = new QLineEdit(Frame2_);
    Check3_ = new QCheckBox(QStringLiteral("Auto"), Frame2_);
    txt_durasi_ = numberBox(Frame2_);
    txt_maxsalah_ = numberBox(Frame2_);
    txt_maxbypass_ = numberBox(Frame2_);
    Command1_ = new QPushButton(QStringLiteral("Mulai Main"), Frame2_);
    Command1_->setDefault(true);
    Command2_ = new QPushButton(QStringLiteral("Logout"), Frame2_);

    int row = 0;
    g->addWidget(caption(QStringLiteral("Tgl Race"), Frame2_), row, 0);
    g->addWidget(Text2_, row++, 1, 1, 2);
    g->addWidget(caption(QStringLiteral("Sirkuit"), Frame2_), row, 0);
    g->addWidget(txt_sirkuit_, row++, 1, 1, 2);
    g->addWidget(caption(QStringLiteral("Kode Race"), Frame2_), row, 0);
    g->addWidget(txt_koderace_, row, 1);
    g->addWidget(Check3_, row++, 2);
    g->addWidget(caption(QStringLiteral("Total Waktu"), Frame2_), row, 0);
    g->addWidget(txt_durasi_, row, 1);
    g->addWidget(caption(QStringLiteral("Menit"), Frame2_), row++, 2);
    g->addWidget(caption(QStringLiteral("Maks Salah"), Frame2_), row, 0);
    g->addWidget(txt_maxsalah_, row, 1);
    g->addWidget(caption(QStringLiteral("Soal"), Frame2_), row++, 2);
    g->addWidget(caption(QStringLiteral("Maks Bypass"), Frame2_), row, 0);
    g->addWidget(txt_maxbypass_, row, 1);
    g->addWidget(caption(QStringLiteral("Soal"), Frame2_), row++, 2);
    g->setRowStretch(row++, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(Command1_);
    buttons->addWidget(Command2_);
    g->addLayout(buttons, row++, 0, 1, 3);
    // The class list on the teacher's account: importing a class, deleting a participant.
    participants_ = new QPushButton(QStringLiteral("Daftar Peserta / Impor Kelas..."), Frame2_);
    participants_->setObjectName(QStringLiteral("cmdpeserta"));
    participants_->setAutoDefault(false);
    g->addWidget(participants_, row++, 0, 1, 3);
    connect(participants_, &QPushButton::clicked, this, [this] {
        const admin::AdminDeps& d = logic_.deps();
        ParticipantListDialog::showBeside(d.gateway, d.messages, this);
    });
    // Makes (or repairs, or opens to the class's network) this computer's database server.
    auto* setUpServer = new QPushButton(QString::fromLatin1(config::kSetUpClassServer), Frame2_);
    setUpServer->setObjectName(QStringLiteral("cmdserverkelas"));
    g->addWidget(setUpServer, row, 0, 1, 3);
    connect(setUpServer, &QPushButton::clicked, this,
            [this] { offerClassServerSetup(logic_.deps().messages); });

    connect(txt_sirkuit_, &QComboBox::currentTextChanged, this, [this](const QString& t) {
        if (!rendering_)
            logic_.setText(QStringLiteral("txt_sirkuit"), t);
    });
    connect(Check3_, &QCheckBox::toggled, this, [this](bool on) { logic_.setCheck3(on); });
    for (QLineEdit* box : {txt_koderace_, txt_durasi_, txt_maxsalah_, txt_maxbypass_}) {
        connect(box, &QLineEdit::textEdited, this,
                [this, box](const QString& t) { logic_.setText(box->objectName(), t); });
    }
    connect(Command1_, &QPushButton::clicked, this, [this] {
        logic_.mulaiMain();
        syncTimers();
    });
    connect(Command2_, &QPushButton::clicked, this, [this] {
        logic_.logout();
        syncTimers();
    });
    return Frame2_;
}

QWidget* AdminWidget::buildPackage() {
    auto* box = new QGroupBox(QStringLiteral("Paket Soal"), this);
    auto* g = new QGridLayout(box);
    Text1_ = new QLineEdit(box);
    Text1_->setReadOnly(true);
    cmdload_ = new QPushButton(QStringLiteral("..."), box);
    cmdload_->setMaximumWidth(32);
    List1_ = new QListWidget(box);
    Text3_ = new QLineEdit(box);
    Text3_->setReadOnly(true);
    Text3_->setMaximumWidth(50);
    Check1_ = new QCheckBox(QStringLiteral("Auto"), box);
    chkserentak_ = new QCheckBox(QStringLiteral("Wkt Serentak"), box);
    chkacak_ = new QCheckBox(QStringLiteral("Acak"), box);
    timelimit_ = numberBox(box);

    g->addWidget(Text1_, 0, 0, 1, 3);
    g->addWidget(cmdload_, 0, 3);
    g->addWidget(List1_, 1, 0, 1, 4);
    g->addWidget(caption(QStringLiteral("Banyak Model"), box), 2, 0);
    g->addWidget(Text3_, 2, 1);
    auto* rotation = new QHBoxLayout;
    rotation->addWidget(Check1_);
    rotation->addWidget(chkserentak_);
    rotation->addWidget(chkacak_);
    rotation->addStretch();
    g->addLayout(rotation, 3, 0, 1, 4);
    g->addWidget(caption(QStringLiteral("Jeda"), box), 4, 0);
    g->addWidget(timelimit_, 4, 1);
    g->addWidget(caption(QStringLiteral("Menit"), box), 4, 2);

    connect(cmdload_, &QPushButton::clicked, this, [this] { logic_.cmdload(); });
    connect(List1_, &QListWidget::currentRowChanged, this, [this](int row) {
        if (!rendering_)
            logic_.pickModel(row);
    });
    connect(List1_, &QListWidget::itemDoubleClicked, this, [this] { logic_.loadtxt(); });
    connect(Check1_, &QCheckBox::toggled, this, [this](bool on) {
        logic_.setCheck1(on);
        syncTimers();
    });
    connect(chkserentak_, &QCheckBox::toggled, this,
            [this](bool on) { logic_.setChkserentak(on); });
    connect(chkacak_, &QCheckBox::toggled, this, [this](bool on) {
        logic_.setChkacak(on);
        render();
    });
    connect(timelimit_, &QLineEdit::textEdited, this, [this](const QString& t) {
        logic_.setTimelimit(t);
        render();
    });
    return box;
}

QWidget* AdminWidget::buildInfo() {
    auto* box = new QGroupBox(QStringLiteral("Informasi Soal"), this);
    auto* g = new QGridLayout(box);
    for (int i = 0; i < 6; ++i) {
        g->addWidget(
            caption(QString::fromLatin1(questions::Description::kCaptions[static_cast<size_t>(i)]),
                    box),
            i, 0);
        info_[static_cast<size_t>(i)] = new QLabel(box);
        g->addWidget(info_[static_cast<size_t>(i)], i, 1);
    }
    g->setColumnStretch(1, 1);
    return box;
}

QWidget* AdminWidget::buildControl() {
    auto* box = new QGroupBox(QStringLiteral("Kontrol Lomba"), this);
    auto* g = new QGridLayout(box);
    chkpantau_ = new QCheckBox(QStringLiteral("Pantau Race Kelompok "), box);
    pause_ = new QPushButton(QStringLiteral("Jeda Lomba"), box);
    resume_ = new QPushButton(QStringLiteral("Lanjutkan"), box);
    stop_ = new QPushButton(QStringLiteral("Hentikan Lomba"), box);
    rejoin_ = new QPushButton(QStringLiteral("Izinkan Login Ulang"), box);
    rejoin_->setToolTip(
        QStringLiteral("Peserta pada baris terpilih boleh login kembali setelah "
                       "programnya tertutup saat lomba"));
    g->addWidget(chkpantau_, 0, 0, 1, 3);
    g->addWidget(pause_, 1, 0);
    g->addWidget(resume_, 1, 1);
    g->addWidget(stop_, 1, 2);
    g->addWidget(rejoin_, 2, 0, 1, 3);
    showRace_ = new QPushButton(QStringLiteral("Tampilkan Lomba"), box);
    showRace_->setToolTip(QStringLiteral("Buka kembali tampilan sirkuit lomba yang berlangsung"));
    g->addWidget(showRace_, 3, 0, 1, 3);
    connect(showRace_, &QPushButton::clicked, this, [this] { logic_.showRaceView(); });
    classView_ = new QPushButton(QStringLiteral("Tampilan Kelas"), box);
    g->addWidget(classView_, 4, 0, 1, 3);
    connect(classView_, &QPushButton::clicked, this, &AdminWidget::classViewRequested);

    connect(chkpantau_, &QCheckBox::toggled, this, [this](bool on) {
        logic_.setChkpantau(on);
        syncTimers();
    });
    connect(pause_, &QPushButton::clicked, this, [this] { logic_.pauseRace(); });
    connect(resume_, &QPushButton::clicked, this, [this] { logic_.resumeRace(); });
    connect(stop_, &QPushButton::clicked, this, [this] { logic_.stopRace(); });
    connect(rejoin_, &QPushButton::clicked, this, [this] {
        const QModelIndex current = grid_->currentIndex();
        if (current.isValid()) {
            logic_.allowRejoin(current.row());
        }
    });
    return box;
}

QWidget* AdminWidget::buildResults() {
    auto* box = new QGroupBox(QStringLiteral("Hasil Lomba"), this);
    auto* v = new QVBoxLayout(box);
    grid_ = new QTableView(box);
    grid_->setObjectName(QStringLiteral("DataGrid1"));
    grid_->setModel(&logic_.results());
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->setAlternatingRowColors(true);
    grid_->verticalHeader()->setDefaultSectionSize(22);
    grid_->setToolTip(
        QStringLiteral("Klik dua kali: cetak laporan (atau hapus bila \"Hapus "
                       "History Tertentu\" dicentang)"));
    for (int c = 0; c < admin::ResultsTableModel::kColumns; ++c) {
        const int twips = admin::ResultsTableModel::widthTwips(c);
        if (twips == 0) {
            grid_->setColumnHidden(c, true);
        } else {
            // Design widths in twips, with room for the captions' font.
            grid_->setColumnWidth(c, std::max(twips / 15, 40) + 12);
        }
    }
    // The names take the room the window gives; the numbers keep their design widths.
    grid_->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    v->addWidget(grid_, 1);

    Check2_ = new QCheckBox(QStringLiteral("Hapus History Tertentu"), box);
    cmdHAPUS_ = new QPushButton(QStringLiteral("Hapus Semua"), box);
    export_ = new QPushButton(QStringLiteral("Ekspor CSV..."), box);
    classResults_ = new QPushButton(QStringLiteral("Hasil Kelas..."), box);
    classResults_->setToolTip(
        QStringLiteral("Hasil satu lomba untuk seluruh kelas: peringkat, nilai per jenis soal; "
                       "simpan sebagai PDF atau CSV, atau cetak"));
    progress_ = new QPushButton(QStringLiteral("Perkembangan Siswa..."), box);
    progress_->setObjectName(QStringLiteral("cmdperkembangan"));
    progress_->setToolTip(
        QStringLiteral("Perkembangan tiap siswa dari semua lomba, siswa yang perlu bantuan, "
                       "kesalahan yang paling sering, dan Paket Latihan"));
    reportFolder_ = new QPushButton(QStringLiteral("Folder Laporan..."), box);
    reportFolder_->setToolTip(
        QStringLiteral("Menunjukkan folder tempat laporan peserta disimpan dan membukanya"));
    auto* row = new QHBoxLayout;
    row->addWidget(Check2_);
    row->addStretch();
    row->addWidget(reportFolder_);
    row->addWidget(progress_);
    row->addWidget(classResults_);
    row->addWidget(export_);
    row->addWidget(cmdHAPUS_);
    v->addLayout(row);

    connect(grid_, &QTableView::doubleClicked, this,
            [this](const QModelIndex& index) { logic_.chooseRow(index.row()); });
    connect(Check2_, &QCheckBox::toggled, this, [this](bool on) { logic_.setCheck2(on); });
    connect(cmdHAPUS_, &QPushButton::clicked, this, [this] { logic_.cmdHAPUS(); });
    connect(reportFolder_, &QPushButton::clicked, this, [this] { logic_.showReportFolder(); });
    connect(classResults_, &QPushButton::clicked, this, &AdminWidget::openClassResults);
    connect(progress_, &QPushButton::clicked, this, &AdminWidget::openProgress);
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
    const QModelIndex current = grid_->currentIndex();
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
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->show();
}

// Not modal, as the class results: the screen's timers keep running beside it.
void AdminWidget::openProgress() {
    const admin::AdminDeps& d = logic_.deps();
    auto* dialog = new ProgressDialog(
        admin::ProgressDeps{d.messages, d.clock, d.gateway, d.home,
                            admin::reportFolder(d.preferredReportFolder, d.fallbackReportFolder)},
        this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->show();
}

bool AdminWidget::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress) {
        return QWidget::eventFilter(watched, event);
    }
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
        const QString name = admin::AdminLogic::nextFocus(watched->objectName());
        QWidget* next = name.isEmpty() ? nullptr : findChild<QWidget*>(name);
        if (next != nullptr) {
            next->setFocus();
            return true;
        }
    }
    const QString text = key->text();
    if (text.size() == 1 && !logic_.acceptNumberKey(text.front().unicode())) {
        return true;  // refused
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace zun::ui
