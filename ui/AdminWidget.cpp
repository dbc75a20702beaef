// The administrator's screen: its parts put together, the names of its elements, and the keys
// of its number boxes.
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
#include "ui/ObjectNames.h"
#include "ui/ParticipantListDialog.h"
#include "ui/ProgressDialog.h"
#include "ui/QuietRendering.h"

namespace zun::ui {

// Lays the screen out: the session and package panels sit side by side with the information and
// control panels stacked to their right, all three columns at stretch 3. The greeting goes above
// them, the results group below takes any spare height, and the server line runs along the bottom.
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
    greeting_ = new QLabel(this);
    main->addWidget(greeting_);
    main->addLayout(top);
    main->addWidget(buildResults(), 1);
    main->addLayout(buildServerLine());
    resize(1000, 720);
    // Must follow every build call: the members stay null until their panel is built, and
    // eventFilter and the text-edited handlers find boxes by the names given here.
    nameElements();
    nameForScreenReaders();

    // Each state change renders the whole screen, and render ends by syncing the host's timers, so
    // the timers also follow each stateChanged.
    connect(&logic_, &admin::AdminLogic::stateChanged, this, &AdminWidget::render);
    // The hide request is obeyed only when the logic hides the screen during a race; otherwise the
    // screen stays shown.
    connect(&logic_, &admin::AdminLogic::hideRequested, this, [this] {
        if (logic_.hidesDuringRace()) {
            hide();
        }
    });
    // First render, so the widgets show the logic's state before any stateChanged arrives.
    render();
}

// The screen's own names of its elements, kept as their object names: scripts, the automation
// hook and the logic (which names the box a text came from) find them by these. The one table.
void AdminWidget::nameElements() {
    setObjectName(QStringLiteral("frmPaket"));
    nameObjects({
        {sessionBox_, "Frame2"},          {raceDate_, "Text2"},
        {circuit_, "txt_sirkuit"},        {raceCode_, "txt_koderace"},
        {autoRaceCode_, "Check3"},        {minutes_, "txt_durasi"},
        {maxWrong_, "txt_maxsalah"},      {maxSkipped_, "txt_maxbypass"},
        {startRace_, "Command1"},         {logout_, "Command2"},
        {modelListFile_, "Text1"},        {chooseModelList_, "cmdload"},
        {modelCodes_, "List1"},           {modelCount_, "Text3"},
        {autoRotation_, "Check1"},        {sameTimeForAll_, "chkserentak"},
        {shuffledRotation_, "chkacak"},   {modelMinutes_, "timelimit"},
        {watchGroup_, "chkpantau"},       {pause_, "cmdpause"},
        {resume_, "cmdresume"},           {stop_, "cmdstop"},
        {rejoin_, "cmdrejoin"},           {showRace_, "cmdtampillomba"},
        {greeting_, "lbl_pengguna"},      {classView_, "cmdkelas"},
        {resultsGrid_, "DataGrid1"},      {deleteChosenRow_, "Check2"},
        {deleteAll_, "cmdHAPUS"},         {export_, "cmdexport"},
        {classResults_, "cmdhasilkelas"}, {reportFolder_, "cmdfolderlaporan"},
        {progress_, "cmdperkembangan"},   {participants_, "cmdpeserta"},
        {classServer_, "cmdserverkelas"}, {addresses_, "lbalamat"},
        {classCode_, "lbkodekelas"},      {fingerprint_, "lbsidikjari"},
    });
}

// Boxes whose caption is a separate label, and buttons whose text says little, get the name
// a screen reader speaks.
void AdminWidget::nameForScreenReaders() {
    // Pairs of a widget and the name spoken for it.
    const std::pair<QWidget*, const char*> spoken[] = {
        {raceDate_, "Tgl Race"},
        {circuit_, "Sirkuit"},
        {raceCode_, "Kode Race"},
        {minutes_, "Total Waktu, Menit"},
        {maxWrong_, "Maks Salah, Soal"},
        {maxSkipped_, "Maks Bypass, Soal"},
        {modelListFile_, "Berkas Model Soal"},
        {chooseModelList_, "Pilih Berkas Model Soal"},
        {modelCodes_, "Model Soal"},
        {modelCount_, "Banyak Model"},
        {modelMinutes_, "Jeda, Menit"},
        {resultsGrid_, "Hasil Lomba"}};
    for (const auto& [widget, name] : spoken) {
        // A null widget is skipped, and a name that is already set is kept rather than
        // overwritten.
        if (widget && widget->accessibleName().isEmpty()) {
            widget->setAccessibleName(QString::fromUtf8(name));
        }
    }
}

// Only the boxes made here get this widget's event filter, so only they have their keys checked by
// the logic and move focus on Enter.
QLineEdit* AdminWidget::numberBox(QWidget* parent) {
    auto* box = new QLineEdit(parent);
    box->setAlignment(Qt::AlignRight);
    box->setMaximumWidth(70);
    box->installEventFilter(this);
    return box;
}

// Events other than key presses go to the base filter unchanged.
bool AdminWidget::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress) {
        return QWidget::eventFilter(watched, event);
    }
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
        // The logic maps the watched box's object name, such as "txt_durasi", to the next box's
        // name. An empty answer, or a name with no matching child, lets Enter fall through to the
        // character check below.
        const QString name = admin::AdminLogic::nextFocus(watched->objectName());
        QWidget* next = name.isEmpty() ? nullptr : findChild<QWidget*>(name);
        if (next != nullptr) {
            next->setFocus();
            return true;
        }
    }
    const QString text = key->text();
    // A one-character key the logic refuses is swallowed and never reaches the box; for example, a
    // letter typed into the minutes box is dropped if acceptNumberKey rejects its code. Keys with
    // no text, or with longer text, pass through.
    if (text.size() == 1 && !logic_.acceptNumberKey(text.front().unicode())) {
        return true;  // refused
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace zun::ui
