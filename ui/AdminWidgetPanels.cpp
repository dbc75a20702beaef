// The administrator's screen's panels: the session, the package, the question information,
// race control and the line of the server's addresses.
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
namespace {

// A plain label for a field's caption or unit, parented to the panel.
QLabel* caption(const QString& text, QWidget* parent) {
    return new QLabel(text, parent);
}

}  // namespace

// Builds a three-column grid: the caption in column 0, the field in column 1, and a unit or the
// "Auto" box in column 2.
QWidget* AdminWidget::buildSession() {
    sessionBox_ = new QGroupBox(QStringLiteral("Sesi Lomba"), this);
    auto* g = new QGridLayout(sessionBox_);
    raceDate_ = new QLineEdit(sessionBox_);
    raceDate_->setReadOnly(true);
    circuit_ = new QComboBox(sessionBox_);
    raceCode_ = new QLineEdit(sessionBox_);
    autoRaceCode_ = new QCheckBox(QStringLiteral("Auto"), sessionBox_);
    // The three number boxes come from numberBox, so their keys go through the logic's number
    // check.
    minutes_ = numberBox(sessionBox_);
    maxWrong_ = numberBox(sessionBox_);
    maxSkipped_ = numberBox(sessionBox_);
    startRace_ = new QPushButton(QStringLiteral("Mulai Main"), sessionBox_);
    startRace_->setDefault(true);
    logout_ = new QPushButton(QStringLiteral("Logout"), sessionBox_);

    // The row counter advances on the last widget of each row. For example, the race code row puts
    // raceCode_ in column 1 and autoRaceCode_ in column 2, then moves on.
    int row = 0;
    g->addWidget(caption(QStringLiteral("Tgl Race"), sessionBox_), row, 0);
    g->addWidget(raceDate_, row++, 1, 1, 2);
    g->addWidget(caption(QStringLiteral("Sirkuit"), sessionBox_), row, 0);
    g->addWidget(circuit_, row++, 1, 1, 2);
    g->addWidget(caption(QStringLiteral("Kode Race"), sessionBox_), row, 0);
    g->addWidget(raceCode_, row, 1);
    g->addWidget(autoRaceCode_, row++, 2);
    g->addWidget(caption(QStringLiteral("Total Waktu"), sessionBox_), row, 0);
    g->addWidget(minutes_, row, 1);
    g->addWidget(caption(QStringLiteral("Menit"), sessionBox_), row++, 2);
    g->addWidget(caption(QStringLiteral("Maks Salah"), sessionBox_), row, 0);
    g->addWidget(maxWrong_, row, 1);
    g->addWidget(caption(QStringLiteral("Soal"), sessionBox_), row++, 2);
    g->addWidget(caption(QStringLiteral("Maks Bypass"), sessionBox_), row, 0);
    g->addWidget(maxSkipped_, row, 1);
    g->addWidget(caption(QStringLiteral("Soal"), sessionBox_), row++, 2);
    // An empty stretching row pushes the buttons and the two lines below them to the bottom of the
    // box.
    g->setRowStretch(row++, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(startRace_);
    buttons->addWidget(logout_);
    g->addLayout(buttons, row++, 0, 1, 3);
    // The class list on the teacher's account: importing a class, deleting a participant.
    participants_ = new QPushButton(QStringLiteral("Daftar Peserta / Impor Kelas..."), sessionBox_);
    participants_->setAutoDefault(false);
    g->addWidget(participants_, row++, 0, 1, 3);
    // The dialog takes its gateway and messages from the logic's deps, and it is placed beside
    // this screen.
    connect(participants_, &QPushButton::clicked, this, [this] {
        const admin::AdminDeps& d = logic_.deps();
        ParticipantListDialog::showBeside(d.gateway, d.messages, this);
    });
    // Makes (or repairs, or opens to the class's network) this computer's database server.
    classServer_ = new QPushButton(QString::fromLatin1(config::kSetUpClassServer), sessionBox_);
    g->addWidget(classServer_, row, 0, 1, 3);
    connect(classServer_, &QPushButton::clicked, this,
            [this] { offerClassServerSetup(logic_.deps().messages); });

    // render refills the combo and sets its index while rendering_ is set, so those changes are
    // not fed back. Only a user's choice reaches the logic, under the same name "txt_sirkuit" that
    // nameElements gives the combo.
    connect(circuit_, &QComboBox::currentTextChanged, this, [this](const QString& t) {
        if (!rendering_)
            logic_.setText(QStringLiteral("txt_sirkuit"), t);
    });
    // render sets this box through a helper that blocks its signals, so only the user's toggles
    // get here.
    connect(autoRaceCode_, &QCheckBox::toggled, this,
            [this](bool on) { logic_.setAutoRaceCode(on); });
    // textEdited fires only on user edits, not on render's setText. The logic is told which box
    // changed by its object name, for example "txt_maxsalah" for maxWrong_.
    for (QLineEdit* box : {raceCode_, minutes_, maxWrong_, maxSkipped_}) {
        connect(box, &QLineEdit::textEdited, this,
                [this, box](const QString& t) { logic_.setText(box->objectName(), t); });
    }
    // The timers are synced right after the action, so they match the state that starting the race
    // leaves.
    connect(startRace_, &QPushButton::clicked, this, [this] {
        logic_.mulaiMain();
        syncTimers();
    });
    // Logging out also syncs the timers at once.
    connect(logout_, &QPushButton::clicked, this, [this] {
        logic_.logout();
        syncTimers();
    });
    return sessionBox_;
}

// Builds a four-column grid: the list file and its "..." button on row 0, the model list across
// row 1, the count on row 2, the three rotation boxes on row 3 and the minutes on row 4.
QWidget* AdminWidget::buildPackage() {
    auto* box = new QGroupBox(QStringLiteral("Paket Soal"), this);
    auto* g = new QGridLayout(box);
    modelListFile_ = new QLineEdit(box);
    modelListFile_->setReadOnly(true);
    chooseModelList_ = new QPushButton(QStringLiteral("..."), box);
    chooseModelList_->setMaximumWidth(32);
    modelCodes_ = new QListWidget(box);
    modelCount_ = new QLineEdit(box);
    modelCount_->setReadOnly(true);
    modelCount_->setMaximumWidth(50);
    autoRotation_ = new QCheckBox(QStringLiteral("Auto"), box);
    sameTimeForAll_ = new QCheckBox(QStringLiteral("Wkt Serentak"), box);
    shuffledRotation_ = new QCheckBox(QStringLiteral("Acak"), box);
    modelMinutes_ = numberBox(box);

    g->addWidget(modelListFile_, 0, 0, 1, 3);
    g->addWidget(chooseModelList_, 0, 3);
    g->addWidget(modelCodes_, 1, 0, 1, 4);
    g->addWidget(caption(QStringLiteral("Banyak Model"), box), 2, 0);
    g->addWidget(modelCount_, 2, 1);
    auto* rotation = new QHBoxLayout;
    rotation->addWidget(autoRotation_);
    rotation->addWidget(sameTimeForAll_);
    rotation->addWidget(shuffledRotation_);
    rotation->addStretch();
    g->addLayout(rotation, 3, 0, 1, 4);
    g->addWidget(caption(QStringLiteral("Jeda"), box), 4, 0);
    g->addWidget(modelMinutes_, 4, 1);
    g->addWidget(caption(QStringLiteral("Menit"), box), 4, 2);

    connect(chooseModelList_, &QPushButton::clicked, this, [this] { logic_.chooseModelList(); });
    // render sets the current row under rendering_ and a signal blocker, so only the user's picks
    // reach pickModel.
    connect(modelCodes_, &QListWidget::currentRowChanged, this, [this](int row) {
        if (!rendering_)
            logic_.pickModel(row);
    });
    // A double-click loads the chosen model.
    connect(modelCodes_, &QListWidget::itemDoubleClicked, this, [this] { logic_.loadtxt(); });
    // The timers are synced at once, so they follow the auto-rotation the user set.
    connect(autoRotation_, &QCheckBox::toggled, this, [this](bool on) {
        logic_.setAutoRotation(on);
        syncTimers();
    });
    connect(sameTimeForAll_, &QCheckBox::toggled, this,
            [this](bool on) { logic_.setSameTimeForAll(on); });
    // The screen is re-rendered straight after the change, so every widget shows the state the
    // logic now holds.
    connect(shuffledRotation_, &QCheckBox::toggled, this, [this](bool on) {
        logic_.setShuffledRotation(on);
        render();
    });
    // Each edit of the minutes is passed on and the screen is re-rendered. This is how the box's
    // lock and its green highlight follow the new value.
    connect(modelMinutes_, &QLineEdit::textEdited, this, [this](const QString& t) {
        logic_.setTimelimit(t);
        render();
    });
    return box;
}

// Builds six rows, each a caption taken from Description::kCaptions beside a value label. The
// count matches questionInfo_, whose labels render fills from s.info; column 1 stretches.
QWidget* AdminWidget::buildInfo() {
    auto* box = new QGroupBox(QStringLiteral("Informasi Soal"), this);
    auto* g = new QGridLayout(box);
    for (int i = 0; i < 6; ++i) {
        g->addWidget(
            caption(QString::fromLatin1(questions::Description::kCaptions[static_cast<size_t>(i)]),
                    box),
            i, 0);
        questionInfo_[static_cast<size_t>(i)] = new QLabel(box);
        g->addWidget(questionInfo_[static_cast<size_t>(i)], i, 1);
    }
    g->setColumnStretch(1, 1);
    return box;
}

QWidget* AdminWidget::buildControl() {
    auto* box = new QGroupBox(QStringLiteral("Kontrol Lomba"), this);
    auto* g = new QGridLayout(box);
    watchGroup_ = new QCheckBox(QStringLiteral("Pantau Race Kelompok "), box);
    pause_ = new QPushButton(QStringLiteral("Jeda Lomba"), box);
    resume_ = new QPushButton(QStringLiteral("Lanjutkan"), box);
    stop_ = new QPushButton(QStringLiteral("Hentikan Lomba"), box);
    rejoin_ = new QPushButton(QStringLiteral("Izinkan Login Ulang"), box);
    rejoin_->setToolTip(
        QStringLiteral("Peserta pada baris terpilih boleh login kembali setelah "
                       "programnya tertutup saat lomba"));
    g->addWidget(watchGroup_, 0, 0, 1, 3);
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
    // The click is forwarded as this widget's own classViewRequested signal, for whoever listens
    // to it.
    connect(classView_, &QPushButton::clicked, this, &AdminWidget::classViewRequested);

    // Watching a group changes the logic's state and then syncs the host's timers.
    connect(watchGroup_, &QCheckBox::toggled, this, [this](bool on) {
        logic_.setWatchingGroup(on);
        syncTimers();
    });
    connect(pause_, &QPushButton::clicked, this, [this] { logic_.pauseRace(); });
    connect(resume_, &QPushButton::clicked, this, [this] { logic_.resumeRace(); });
    connect(stop_, &QPushButton::clicked, this, [this] { logic_.stopRace(); });
    // resultsGrid_ is still null while the constructor runs this, but the lambda reads it only on
    // a click. With no current row, nothing happens.
    connect(rejoin_, &QPushButton::clicked, this, [this] {
        const QModelIndex current = resultsGrid_->currentIndex();
        if (current.isValid()) {
            logic_.allowRejoin(current.row());
        }
    });
    return box;
}

// The addresses the pupils' machines type (or hear announced), the class's code, the
// certificate's fingerprint and the browser pupils' page.
QLayout* AdminWidget::buildServerLine() {
    // The label lists every machine address joined by ", ", or a not-connected text when the list
    // is empty.
    const QStringList addresses = config::machineAddresses();
    addresses_ = new QLabel(QStringLiteral("IP Komputer Ini: ") +
                                (addresses.isEmpty() ? QStringLiteral("tidak terhubung ke jaringan")
                                                     : addresses.join(QStringLiteral(", "))),
                            this);
    // The text can be selected, so the address can be copied.
    addresses_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    addresses_->setAccessibleName(QStringLiteral("IP Komputer Ini"));
    // Beside them the class's code, which each pupil's machine asks for once.
    const QString code = config::classCodeOf(logic_.deps().home);
    classCode_ =
        new QLabel(QString::fromLatin1(config::kClassCodeName) + QStringLiteral(": ") +
                       (code.isEmpty() ? QStringLiteral("belum dibuat (\"%1\")")
                                             .arg(QString::fromLatin1(config::kSetUpClassServer))
                                       : code),
                   this);
    classCode_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    classCode_->setAccessibleName(QString::fromLatin1(config::kClassCodeName));
    // Only a server set up before pupils had their own accounts still has a class's code.
    classCode_->setVisible(!code.isEmpty());
    // The same bold font is reused below for the fingerprint.
    QFont codeFont = classCode_->font();
    codeFont.setBold(true);
    classCode_->setFont(codeFont);
    // And the fingerprint of the server's certificate, which the pupils' list of servers shows
    // too: they compare it before choosing.
    const config::ConnectionSettings server = config::readConnectionSettings(logic_.deps().home);
    // The pinned certificate is looked up by the server and port from the saved connection
    // settings. A port text that is not a number converts to 0.
    const auto pinned =
        config::pinnedCertificate(logic_.deps().home, server.server, server.port.toInt());
    fingerprint_ = new QLabel(
        QString::fromLatin1(config::kServerFingerprintName) + QStringLiteral(": ") +
            (pinned ? config::shortFingerprint(*pinned) : QStringLiteral("belum diketahui")),
        this);
    fingerprint_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    fingerprint_->setAccessibleName(QString::fromLatin1(config::kServerFingerprintName));
    // The fingerprint is shown when one is pinned, and also in every role other than Single, even
    // while it reads "belum diketahui".
    fingerprint_->setVisible(pinned.has_value() || logic_.deps().app.role != Role::Single);
    fingerprint_->setFont(codeFont);
    // Pupils without the program join from a browser: the race page's address and its code.
    auto* browserJoin = new BrowserJoinWidget(logic_.deps().home, 132, this);
    // The browser join part is shown only outside the Single role.
    browserJoin->setVisible(logic_.deps().app.role != Role::Single);
    // The addresses, the code and the fingerprint sit on the left with 24-pixel gaps, and the
    // stretch pushes the browser join part to the right edge.
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(addresses_);
    bottom->addSpacing(24);
    bottom->addWidget(classCode_);
    bottom->addSpacing(24);
    bottom->addWidget(fingerprint_);
    bottom->addStretch(1);
    bottom->addWidget(browserJoin);
    return bottom;
}

}  // namespace zun::ui
