/*
 * Shows the participant login screen as a view over an entry::ParticipantLogin object. User
 * actions go to the logic, and render() then copies the logic's State back into every widget. Text
 * fields report through textEdited, and the combo boxes through currentTextChanged guarded by
 * rendering_, so values written by render() are not sent back as user input. Commands that return
 * a Route pass through follow(), as do commands answered later through the callback given to
 * setAnswered. The race-code list is reloaded by the logic just before its popup opens.
 */
#include "ui/ParticipantLoginWidget.h"

#include <QEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "ui/LayoutScaling.h"
#include "ui/ObjectNames.h"
#include "ui/QuietRendering.h"

namespace zun::ui {
namespace {

using E = entry::ParticipantLogin::Element;

// Replaces the items only when the list differs from the one shown, so a render with unchanged
// items leaves the box alone. An editable box takes the text as it stands. A fixed box selects the
// matching item; findText returns -1 when the text is not among the items, which leaves nothing
// selected.
void setItems(QComboBox* box, const QStringList& items, const QString& text) {
    QStringList now;
    for (int i = 0; i < box->count(); ++i)
        now << box->itemText(i);
    if (now != items) {
        box->clear();
        box->addItems(items);
    }
    if (box->isEditable()) {
        box->setEditText(text);
    } else {
        box->setCurrentIndex(box->findText(text));
    }
}

}  // namespace

// Runs the hook before the list opens so its items can be reloaded and rendered first; with no
// hook set it behaves as a plain QComboBox.
void RefreshingComboBox::showPopup() {
    if (beforePopup) {
        beforePopup();
    }
    QComboBox::showPopup();
}

ParticipantLoginWidget::ParticipantLoginWidget(entry::ParticipantLogin& logic, QWidget* parent)
    : QWidget(parent), logic_(logic) {
    setObjectName(QStringLiteral("frmLogin"));

    raceCodes_ = new RefreshingComboBox;
    packageIndex_ = new QComboBox;
    packageIndex_->setEditable(true);  // the index may be typed as well as picked
    packageIndex_->setInsertPolicy(QComboBox::NoInsert);
    userName_ = new QLineEdit;
    password_ = new QLineEdit;
    password_->setEchoMode(QLineEdit::Password);
    logIn_ = new QPushButton(QStringLiteral("Login"));
    cancel_ = new QPushButton(QStringLiteral("Cancel"));
    connectButton_ = new QPushButton;
    settingsButton_ = new QPushButton;
    // Auto-default is off on every button so that Enter in a field does not click one; Enter is
    // handled by the fields' returnPressed handlers instead.
    for (QPushButton* b : {logIn_, cancel_, connectButton_, settingsButton_}) {
        b->setAutoDefault(false);
    }

    auto* form = new QFormLayout;
    form->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    form->addRow(QStringLiteral("ID Race"), raceCodes_);
    form->addRow(QStringLiteral("Indeks Paket Soal"), packageIndex_);
    auto* userLabel = new QLabel(QStringLiteral("&User Name:"));
    userLabel->setBuddy(userName_);
    form->addRow(userLabel, userName_);
    auto* passLabel = new QLabel(QStringLiteral("&Password"));
    passLabel->setBuddy(password_);
    form->addRow(passLabel, password_);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(connectButton_);
    buttons->addWidget(settingsButton_);
    buttons->addStretch();
    buttons->addWidget(logIn_);
    buttons->addWidget(cancel_);

    // The settings panel.
    settingsPanel_ = new QGroupBox(QStringLiteral("Koneksi"));
    lan_ = new QRadioButton(QStringLiteral("LAN"));
    local_ = new QRadioButton(QStringLiteral("Local"));
    databaseName_ = new QLineEdit;
    server_ = new QLineEdit;
    port_ = new QLineEdit;
    dbUser_ = new QLineEdit;
    dbPassword_ = new QLineEdit;
    dbPassword_->setEchoMode(QLineEdit::Password);
    // The account comes from the settings file and is not saved from here.
    dbUser_->setReadOnly(true);
    dbPassword_->setReadOnly(true);
    auto* options = new QHBoxLayout;
    options->addWidget(lan_);
    options->addWidget(local_);
    options->addStretch();
    auto* panelForm = new QFormLayout(settingsPanel_);
    panelForm->addRow(options);
    panelForm->addRow(QStringLiteral("Database Name"), databaseName_);
    panelForm->addRow(QStringLiteral("Server"), server_);
    panelForm->addRow(QStringLiteral("Port"), port_);
    panelForm->addRow(QStringLiteral("User"), dbUser_);
    panelForm->addRow(QStringLiteral("Password"), dbPassword_);

    auto* banner = new QLabel(QStringLiteral("Login Peserta"));
    // The screen's own names of its elements, kept as their object names.
    nameObjects({
        {raceCodes_, "cmbpenyisihan"},
        {packageIndex_, "Combo1"},
        {userName_, "txtUserName"},
        {password_, "txtPassword"},
        {logIn_, "cmdOK"},
        {cancel_, "cmdCancel"},
        {connectButton_, "cmdconnect"},
        {settingsButton_, "Command1"},
        {settingsPanel_, "Frame1"},
        {lan_, "Option1_0"},
        {local_, "Option1_1"},
        {databaseName_, "txtdb"},
        {server_, "txtserver"},
        {port_, "txtport"},
        {dbUser_, "txtuser"},
        {dbPassword_, "txtpass"},
        {banner, "banner"},
    });
    banner->setAlignment(Qt::AlignCenter);
    banner->setStyleSheet(QStringLiteral(
        "QLabel#banner { color: white; font-size: 13pt; font-weight: bold; padding: 10px;"
        " background: qlineargradient(x1:0, y1:0, x2:1, y2:0, stop:0 #1b4f9c, stop:1 #2b8a3e);"
        " }"));

    auto* body = new QVBoxLayout;
    body->setContentsMargins(16, 12, 16, 14);
    body->setSpacing(10);
    body->addLayout(form);
    body->addLayout(buttons);
    body->addWidget(settingsPanel_);
    body->addStretch();

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(banner);
    outer->addLayout(body);
    setFixedWidth(5805 / kTwipsPerPixel + 60);

    // textEdited fires only for the user's own edits, not for setText, so render() writing these
    // fields does not feed the text back into the logic; each keystroke updates the logic at once.
    connect(userName_, &QLineEdit::textEdited, this,
            [this](const QString& t) { logic_.setUserName(t); });
    connect(password_, &QLineEdit::textEdited, this,
            [this](const QString& t) { logic_.setPassword(t); });
    connect(databaseName_, &QLineEdit::textEdited, this,
            [this](const QString& t) { logic_.setDatabaseName(t); });
    connect(server_, &QLineEdit::textEdited, this,
            [this](const QString& t) { logic_.setServer(t); });
    connect(port_, &QLineEdit::textEdited, this, [this](const QString& t) { logic_.setPort(t); });
    // currentTextChanged also fires when render() fills or selects items, so the handler ignores
    // it while rendering_ is set; otherwise each render would report the logic's own value back as
    // a new choice.
    connect(raceCodes_, &QComboBox::currentTextChanged, this, [this](const QString& t) {
        if (!rendering_)
            logic_.setSession(t);
    });
    connect(packageIndex_, &QComboBox::currentTextChanged, this, [this](const QString& t) {
        if (!rendering_)
            logic_.setPackageIndex(t);
    });
    // Before the race list opens, the logic reloads its codes and render() puts them into the box,
    // so the popup shows the fresh list.
    raceCodes_->beforePopup = [this] {
        logic_.cmbpenyisihan_DropDown();
        render();
    };
    connect(userName_, &QLineEdit::returnPressed, this, [this] {
        logic_.pressEnter(E::txtUserName);
        render();
    });
    connect(password_, &QLineEdit::returnPressed, this, [this] {
        logic_.pressEnter(E::txtPassword);
        render();
    });
    // These three commands return a Route; follow() renders and emits routed only when there is
    // somewhere to go.
    connect(logIn_, &QPushButton::clicked, this, [this] { follow(logic_.cmdOK_Click()); });
    connect(cancel_, &QPushButton::clicked, this, [this] { follow(logic_.cmdCancel_Click()); });
    connect(connectButton_, &QPushButton::clicked, this,
            [this] { follow(logic_.cmdconnect_Click()); });
    // The settings button and the two connection options change only the screen's state, so they
    // render without routing. Option1_Click gets 0 for LAN and 1 for Local, the same values
    // render() reads back from Option1.
    connect(settingsButton_, &QPushButton::clicked, this, [this] {
        logic_.Command1_Click();
        render();
    });
    connect(lan_, &QRadioButton::clicked, this, [this] {
        logic_.Option1_Click(0);
        render();
    });
    connect(local_, &QRadioButton::clicked, this, [this] {
        logic_.Option1_Click(1);
        render();
    });
    userName_->installEventFilter(this);

    // A command answered after its click returned.
    logic_.setAnswered([this](entry::Route route) { follow(route); });
    render();
}

// A double-click on the user name field goes to the logic as its own command and is consumed, so
// the line edit does not also act on it; every other event goes on as usual.
bool ParticipantLoginWidget::eventFilter(QObject* watched, QEvent* event) {
    if (watched == userName_ && event->type() == QEvent::MouseButtonDblClick) {
        follow(logic_.txtUserName_DblClick());
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

// Rendering comes before the signal, so the screen shows the new state before whoever handles
// routed acts on it, which may hide or replace this widget.
void ParticipantLoginWidget::follow(entry::Route route) {
    render();
    if (route != entry::Route::None) {
        emit routed(route);
    }
}

// Writes the whole State into the widgets. rendering_ is handed to QuietRendering for the span of
// this method, and the combo handlers check it, so setting their items and text here is not taken
// as a choice.
void ParticipantLoginWidget::render() {
    QuietRendering quiet(rendering_);
    const entry::ParticipantLogin::State& s = logic_.state();
    setWindowTitle(s.title);
    setItems(raceCodes_, s.cmbpenyisihanItems, s.cmbpenyisihan);
    setItems(packageIndex_, s.Combo1Items, s.Combo1);
    setTextQuietly(userName_, s.txtUserName);
    setTextQuietly(password_, s.txtPassword);
    connectButton_->setText(s.cmdconnect);
    connectButton_->setStyleSheet(
        s.cmdconnectGreen
            ? QStringLiteral("QPushButton { background: #2f9e44; color: white; font-weight: bold; "
                             "padding: 4px 10px; }")
            : QStringLiteral("QPushButton { background: #e03131; color: white; font-weight: bold; "
                             "padding: 4px 10px; }"));
    settingsButton_->setText(s.Command1);
    settingsPanel_->setVisible(s.settingsOpen);
    setTextQuietly(databaseName_, s.txtdb);
    setTextQuietly(server_, s.txtserver);
    setTextQuietly(port_, s.txtport);
    setTextQuietly(dbUser_, s.txtuser);
    setTextQuietly(dbPassword_, s.txtpass);
    // Each radio button is checked only for its own value, so an Option1 other than 0 or 1 leaves
    // both unchecked.
    lan_->setChecked(s.Option1 == 0);
    local_->setChecked(s.Option1 == 1);
    settingsPanel_->setEnabled(s.settingsEnabled);
    // One command at a time: connecting or logging in.
    logIn_->setEnabled(!logic_.busy());
    connectButton_->setEnabled(!logic_.busy());
    // The state names one element to focus; E::None leaves focus as nullptr for moveFocus.
    QWidget* focus = nullptr;
    switch (s.focus) {
        case E::cmbpenyisihan:
            focus = raceCodes_;
            break;
        case E::Combo1:
            focus = packageIndex_;
            break;
        case E::txtUserName:
            focus = userName_;
            break;
        case E::txtPassword:
            focus = password_;
            break;
        case E::cmdOK:
            focus = logIn_;
            break;
        case E::txtdb:
            focus = databaseName_;
            break;
        case E::None:
            break;
    }
    moveFocus(focus);
    // adjustSize fits the widget to its contents, since the settings panel may just have been
    // shown or hidden.
    adjustSize();
}

}  // namespace zun::ui
