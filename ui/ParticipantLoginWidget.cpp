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
#include "ui/QuietRendering.h"

namespace zun::ui {
namespace {

using E = entry::ParticipantLogin::Element;

template <typename W>
W* named(W* w, const char* name) {
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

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

void RefreshingComboBox::showPopup() {
    if (beforePopup) {
        beforePopup();
    }
    QComboBox::showPopup();
}

ParticipantLoginWidget::ParticipantLoginWidget(entry::ParticipantLogin& logic, QWidget* parent)
    : QWidget(parent), logic_(logic) {
    setObjectName(QStringLiteral("frmLogin"));

    cmbpenyisihan_ = named(new RefreshingComboBox, "cmbpenyisihan");
    Combo1_ = named(new QComboBox, "Combo1");
    Combo1_->setEditable(true);  // the index may be typed as well as picked
    Combo1_->setInsertPolicy(QComboBox::NoInsert);
    txtUserName_ = named(new QLineEdit, "txtUserName");
    txtPassword_ = named(new QLineEdit, "txtPassword");
    txtPassword_->setEchoMode(QLineEdit::Password);
    cmdOK_ = named(new QPushButton(QStringLiteral("Login")), "cmdOK");
    cmdCancel_ = named(new QPushButton(QStringLiteral("Cancel")), "cmdCancel");
    cmdconnect_ = named(new QPushButton, "cmdconnect");
    Command1_ = named(new QPushButton, "Command1");
    for (QPushButton* b : {cmdOK_, cmdCancel_, cmdconnect_, Command1_}) {
        b->setAutoDefault(false);
    }

    auto* form = new QFormLayout;
    form->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    form->addRow(QStringLiteral("ID Race"), cmbpenyisihan_);
    form->addRow(QStringLiteral("Indeks Paket Soal"), Combo1_);
    auto* userLabel = new QLabel(QStringLiteral("&User Name:"));
    userLabel->setBuddy(txtUserName_);
    form->addRow(userLabel, txtUserName_);
    auto* passLabel = new QLabel(QStringLiteral("&Password"));
    passLabel->setBuddy(txtPassword_);
    form->addRow(passLabel, txtPassword_);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cmdconnect_);
    buttons->addWidget(Command1_);
    buttons->addStretch();
    buttons->addWidget(cmdOK_);
    buttons->addWidget(cmdCancel_);

    // The settings panel.
    panel_ = named(new QGroupBox(QStringLiteral("Koneksi")), "Frame1");
    lan_ = named(new QRadioButton(QStringLiteral("LAN")), "Option1_0");
    local_ = named(new QRadioButton(QStringLiteral("Local")), "Option1_1");
    txtdb_ = named(new QLineEdit, "txtdb");
    txtserver_ = named(new QLineEdit, "txtserver");
    txtport_ = named(new QLineEdit, "txtport");
    txtuser_ = named(new QLineEdit, "txtuser");
    txtpass_ = named(new QLineEdit, "txtpass");
    txtpass_->setEchoMode(QLineEdit::Password);
    // The account comes from the settings file and is not saved from here.
    txtuser_->setReadOnly(true);
    txtpass_->setReadOnly(true);
    auto* options = new QHBoxLayout;
    options->addWidget(lan_);
    options->addWidget(local_);
    options->addStretch();
    auto* panelForm = new QFormLayout(panel_);
    panelForm->addRow(options);
    panelForm->addRow(QStringLiteral("Database Name"), txtdb_);
    panelForm->addRow(QStringLiteral("Server"), txtserver_);
    panelForm->addRow(QStringLiteral("Port"), txtport_);
    panelForm->addRow(QStringLiteral("User"), txtuser_);
    panelForm->addRow(QStringLiteral("Password"), txtpass_);

    auto* banner = named(new QLabel(QStringLiteral("Login Peserta")), "banner");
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
    body->addWidget(panel_);
    body->addStretch();

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(banner);
    outer->addLayout(body);
    setFixedWidth(5805 / kTwipsPerPixel + 60);

    connect(txtUserName_, &QLineEdit::textEdited, this,
            [this](const QString& t) { logic_.setUserName(t); });
    connect(txtPassword_, &QLineEdit::textEdited, this,
            [this](const QString& t) { logic_.setPassword(t); });
    connect(txtdb_, &QLineEdit::textEdited, this,
            [this](const QString& t) { logic_.setDatabaseName(t); });
    connect(txtserver_, &QLineEdit::textEdited, this,
            [this](const QString& t) { logic_.setServer(t); });
    connect(txtport_, &QLineEdit::textEdited, this,
            [this](const QString& t) { logic_.setPort(t); });
    connect(cmbpenyisihan_, &QComboBox::currentTextChanged, this, [this](const QString& t) {
        if (!rendering_)
            logic_.setSession(t);
    });
    connect(Combo1_, &QComboBox::currentTextChanged, this, [this](const QString& t) {
        if (!rendering_)
            logic_.setPackageIndex(t);
    });
    cmbpenyisihan_->beforePopup = [this] {
        logic_.cmbpenyisihan_DropDown();
        render();
    };
    connect(txtUserName_, &QLineEdit::returnPressed, this, [this] {
        logic_.pressEnter(E::txtUserName);
        render();
    });
    connect(txtPassword_, &QLineEdit::returnPressed, this, [this] {
        logic_.pressEnter(E::txtPassword);
        render();
    });
    connect(cmdOK_, &QPushButton::clicked, this, [this] { follow(logic_.cmdOK_Click()); });
    connect(cmdCancel_, &QPushButton::clicked, this, [this] { follow(logic_.cmdCancel_Click()); });
    connect(cmdconnect_, &QPushButton::clicked, this,
            [this] { follow(logic_.cmdconnect_Click()); });
    connect(Command1_, &QPushButton::clicked, this, [this] {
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
    txtUserName_->installEventFilter(this);

    // A command answered after its click returned.
    logic_.setAnswered([this](entry::Route route) { follow(route); });
    render();
}

bool ParticipantLoginWidget::eventFilter(QObject* watched, QEvent* event) {
    if (watched == txtUserName_ && event->type() == QEvent::MouseButtonDblClick) {
        follow(logic_.txtUserName_DblClick());
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void ParticipantLoginWidget::follow(entry::Route route) {
    render();
    if (route != entry::Route::None) {
        emit routed(route);
    }
}

void ParticipantLoginWidget::render() {
    QuietRendering quiet(rendering_);
    const entry::ParticipantLogin::State& s = logic_.state();
    setWindowTitle(s.title);
    setItems(cmbpenyisihan_, s.cmbpenyisihanItems, s.cmbpenyisihan);
    setItems(Combo1_, s.Combo1Items, s.Combo1);
    setTextQuietly(txtUserName_, s.txtUserName);
    setTextQuietly(txtPassword_, s.txtPassword);
    cmdconnect_->setText(s.cmdconnect);
    cmdconnect_->setStyleSheet(
        s.cmdconnectGreen
            ? QStringLiteral("QPushButton { background: #2f9e44; color: white; font-weight: bold; "
                             "padding: 4px 10px; }")
            : QStringLiteral("QPushButton { background: #e03131; color: white; font-weight: bold; "
                             "padding: 4px 10px; }"));
    Command1_->setText(s.Command1);
    panel_->setVisible(s.settingsOpen);
    setTextQuietly(txtdb_, s.txtdb);
    setTextQuietly(txtserver_, s.txtserver);
    setTextQuietly(txtport_, s.txtport);
    setTextQuietly(txtuser_, s.txtuser);
    setTextQuietly(txtpass_, s.txtpass);
    lan_->setChecked(s.Option1 == 0);
    local_->setChecked(s.Option1 == 1);
    panel_->setEnabled(s.settingsEnabled);
    // One command at a time: connecting or logging in.
    cmdOK_->setEnabled(!logic_.busy());
    cmdconnect_->setEnabled(!logic_.busy());
    QWidget* focus = nullptr;
    switch (s.focus) {
        case E::cmbpenyisihan:
            focus = cmbpenyisihan_;
            break;
        case E::Combo1:
            focus = Combo1_;
            break;
        case E::txtUserName:
            focus = txtUserName_;
            break;
        case E::txtPassword:
            focus = txtPassword_;
            break;
        case E::cmdOK:
            focus = cmdOK_;
            break;
        case E::txtdb:
            focus = txtdb_;
            break;
        case E::None:
            break;
    }
    moveFocus(focus);
    adjustSize();
}

}  // namespace zun::ui
