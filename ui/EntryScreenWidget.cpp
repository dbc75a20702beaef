/*
 * Draws the entry screen's login form and keeps it in step with an entry::EntryScreen logic
 * object. Each edit, key or click is passed to the logic, render then draws the logic's state
 * back, and any resulting route is emitted as routed. The rendering_ flag is handed to
 * QuietRendering for the length of render, and the handlers that render's own widget changes would
 * trigger check it. Servers heard over UDP are added to the logic as they arrive. A login answered
 * later reaches the same follow path through the logic's answered callback.
 */
#include "ui/EntryScreenWidget.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "config/ServerListener.h"
#include "config/TlsTrust.h"
#include "ui/ObjectNames.h"
#include "ui/QuietRendering.h"

namespace zun::ui {
namespace {

using E = entry::EntryScreen::Element;

}  // namespace

EntryScreenWidget::EntryScreenWidget(entry::EntryScreen& logic, QWidget* parent)
    : QWidget(parent), logic_(logic) {
    setWindowTitle(QStringLiteral("LOGIN"));
    setObjectName(QStringLiteral("Form2"));

    auto* banner = new QLabel(QStringLiteral("ZUN  ·  Lomba Balap Berhitung"));
    banner->setAlignment(Qt::AlignCenter);
    banner->setStyleSheet(QStringLiteral(
        "QLabel#banner { color: white; font-size: 15pt; font-weight: bold; padding: 14px;"
        " background: qlineargradient(x1:0, y1:0, x2:1, y2:0, stop:0 #1b4f9c, stop:1 #2b8a3e);"
        " }"));

    userId_ = new QLineEdit;
    password_ = new QLineEdit;
    password_->setEchoMode(QLineEdit::Password);
    raceMode_ = new QComboBox;
    // The two item texts come from the logic's constants, so render can select the state's mode by
    // text.
    raceMode_->addItems({entry::EntryScreen::kModeSingle, entry::EntryScreen::kModeGroup});
    roleCaption_ = new QLabel(QStringLiteral("Status Sebagai"));
    role_ = new QComboBox;
    // With a placeholder, index -1 shows the unchosen text, which render relies on when the
    // state's status matches neither item.
    role_->setPlaceholderText(entry::EntryScreen::kStatusUnchosen);
    role_->addItems({entry::EntryScreen::kStatusClient, entry::EntryScreen::kStatusServer});
    serverAddressCaption_ = new QLabel(QStringLiteral("IP Server"));
    serverAddress_ = new QLineEdit;
    serversHeardCaption_ = new QLabel(QStringLiteral("Server di Jaringan"));
    serversHeard_ = new QComboBox;
    // Each entry shows its address, machine and fingerprint whole: the pupil compares them.
    serversHeard_->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    serversHeard_->setPlaceholderText(QStringLiteral("Mencari server..."));
    serversHeard_->setToolTip(
        QStringLiteral("Server yang terdengar di jaringan; memilih satu mengisi IP Server"));
    keepId_ = new QCheckBox(QStringLiteral("Ingat ID saya"));
    keepId_->setToolTip(QStringLiteral(
        "ID kamu muncul lagi saat program dibuka berikutnya; password tidak pernah disimpan"));
    logIn_ = new QPushButton(QStringLiteral("Masuk"));
    // Masuk is kept from being a default button; Enter in each field is handled by the logic's
    // pressEnter instead.
    logIn_->setDefault(false);
    logIn_->setAutoDefault(false);
    cancel_ = new QPushButton(QStringLiteral("&Batal"));
    forgetPin_ = new QPushButton(QString::fromLatin1(config::kForgetPinButton));
    forgetPin_->setAutoDefault(false);
    cancel_->setAutoDefault(false);
    newUser_ = new QLabel(QStringLiteral("<a href=\"#\">Buat User Baru</a>"));
    // The object names are the screen's element names, the same ones the Element values use for
    // focus and for pressEnter.
    nameObjects({
        {banner, "banner"},
        {userId_, "Text1"},
        {password_, "Text2"},
        {raceMode_, "cmbmode"},
        {roleCaption_, "lbstatus"},
        {role_, "cmbstatus"},
        {serverAddressCaption_, "lb_ipserver"},
        {serverAddress_, "ipserver"},
        {serversHeardCaption_, "lb_cmbserver"},
        {serversHeard_, "cmbserver"},
        {keepId_, "chkingat"},
        {logIn_, "cmd_masuk"},
        {cancel_, "cmd_batal"},
        {forgetPin_, "cmd_lupakan"},
        {newUser_, "Label3"},
    });
    newUser_->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
    // One Tab stop, opened by Enter or Space (see eventFilter), with a visible focus mark.
    newUser_->setFocusPolicy(Qt::StrongFocus);
    newUser_->setStyleSheet(
        QStringLiteral("QLabel#Label3 { border: 1px solid transparent; }"
                       " QLabel#Label3:focus { border: 1px dotted palette(highlight); }"));
    // Enter and Space on the focused link are handled in eventFilter, since a label has no key
    // action of its own.
    newUser_->installEventFilter(this);

    // Kept in form_ so render can hide and show whole rows, caption and field together.
    form_ = new QFormLayout;
    auto* form = form_;
    form->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    form->addRow(QStringLiteral("Nama Pengguna"), userId_);
    form->addRow(QStringLiteral("Kata Kunci"), password_);
    form->addRow(QStringLiteral("Mode Race"), raceMode_);
    form->addRow(roleCaption_, role_);
    // The servers heard come first: choosing one is what a pupil should do.
    form->addRow(serversHeardCaption_, serversHeard_);
    form->addRow(serverAddressCaption_, serverAddress_);
    form->addRow(QString(), forgetPin_);
    form->addRow(QString(), keepId_);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(newUser_);
    buttons->addStretch();
    buttons->addWidget(logIn_);
    buttons->addWidget(cancel_);

    auto* body = new QVBoxLayout;
    body->setContentsMargins(18, 14, 18, 14);
    body->setSpacing(12);
    body->addLayout(form);
    body->addLayout(buttons);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(banner);
    outer->addLayout(body);
    setMinimumWidth(380);

    // textEdited is sent only for the user's typing, so render's own setText calls do not echo
    // back into the logic.
    connect(userId_, &QLineEdit::textEdited, this,
            [this](const QString& t) { logic_.setUserId(t); });
    connect(password_, &QLineEdit::textEdited, this,
            [this](const QString& t) { logic_.setPassword(t); });
    connect(serverAddress_, &QLineEdit::textEdited, this,
            [this](const QString& t) { logic_.setServerAddress(t); });
    // toggled is also sent for render's setChecked, hence the rendering_ check before the logic
    // hears of it.
    connect(keepId_, &QCheckBox::toggled, this, [this](bool on) {
        if (!rendering_) {
            logic_.setKeepId(on);
        }
    });
    // Each Enter tells the logic which element it came from; the logic answers with a route,
    // possibly None, and may move the focus in its state.
    connect(userId_, &QLineEdit::returnPressed, this,
            [this] { follow(logic_.pressEnter(E::Text1)); });
    connect(password_, &QLineEdit::returnPressed, this,
            [this] { follow(logic_.pressEnter(E::Text2)); });
    connect(serverAddress_, &QLineEdit::returnPressed, this,
            [this] { follow(logic_.pressEnter(E::ipserver)); });
    // Combo choices are drawn back at once, because the logic may show or hide rows in response,
    // such as the role and server rows.
    connect(raceMode_, &QComboBox::textActivated, this, [this](const QString& t) {
        if (!rendering_) {
            logic_.cmbmode_Click(t);
            render();
        }
    });
    connect(role_, &QComboBox::textActivated, this, [this](const QString& t) {
        if (!rendering_) {
            logic_.cmbstatus_Click(t);
            render();
        }
    });
    connect(serversHeard_, &QComboBox::activated, this, [this](int index) {
        if (!rendering_) {
            logic_.chooseServer(index);
            render();
        }
    });
    // Both buttons answer with routes, which follow draws and emits.
    connect(logIn_, &QPushButton::clicked, this, [this] { follow(logic_.cmd_masuk_Click()); });
    connect(cancel_, &QPushButton::clicked, this, [this] { follow(logic_.cmd_batal_Click()); });
    // Forgetting the certificate yields no route, so only the form is redrawn.
    connect(forgetPin_, &QPushButton::clicked, this, [this] {
        logic_.forgetServerCertificate();
        render();
    });
    connect(newUser_, &QLabel::linkActivated, this, [this] { follow(logic_.Label3_Click()); });
    // Enter on the mode box is caught in eventFilter, since a combo box sends no returnPressed.
    raceMode_->installEventFilter(this);

    // The order of the form, top to bottom and left to right, for Tab.
    const QList<QWidget*> order = {userId_,       password_,      raceMode_,  role_,
                                   serversHeard_, serverAddress_, forgetPin_, keepId_,
                                   newUser_,      logIn_,         cancel_};
    // Chains each widget to the next: the 11 widgets take 10 setTabOrder calls, from userId_
    // through to cancel_.
    for (qsizetype i = 1; i < order.size(); ++i) {
        setTabOrder(order.at(i - 1), order.at(i));
    }
    const std::pair<QWidget*, const char*> spoken[] = {{userId_, "Nama Pengguna"},
                                                       {password_, "Kata Kunci"},
                                                       {raceMode_, "Mode Race"},
                                                       {role_, "Status Sebagai"},
                                                       {serverAddress_, "IP Server"},
                                                       {serversHeard_, "Server di Jaringan"},
                                                       {forgetPin_, "Lupakan Sertifikat"},
                                                       {keepId_, "Ingat ID saya"},
                                                       {newUser_, "Buat User Baru"},
                                                       {logIn_, "Masuk"},
                                                       {cancel_, "Batal"}};
    // Each widget's accessible name is set to the caption text paired with it in the list above.
    for (const auto& [widget, name] : spoken) {
        widget->setAccessibleName(QString::fromUtf8(name));
    }

    // A login answered after its click returned.
    logic_.setAnswered([this](entry::Route route) { follow(route); });
    // A first render, so the widgets start from the logic's state before any action.
    render();
}

bool EntryScreenWidget::listenForServers(quint16 port) {
    // Parented to the screen, so the listener is deleted with it.
    auto* listener = new config::ServerListener(this);
    connect(listener, &config::ServerListener::heard, this,
            [this](const QString& address, const config::ServerAnnouncement& a, bool here) {
                // Each announcement is added to the logic with its name, port, fingerprint and
                // whether it came from this machine, and the list is redrawn.
                logic_.heardServer(address, a.name, here, a.port, a.fingerprint);
                render();
            });
    return listener->listen(port);
}

bool EntryScreenWidget::eventFilter(QObject* watched, QEvent* event) {
    // Return, Enter and Space act as a click on the link; the event is consumed so the key goes no
    // further.
    if (watched == newUser_ && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space) {
            follow(logic_.Label3_Click());
            return true;
        }
    }
    if (watched == raceMode_ && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Only Return and Enter are taken, so other keys still reach the combo box and can change
        // the mode.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            follow(logic_.pressEnter(E::cmbmode));
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void EntryScreenWidget::follow(entry::Route route) {
    // Drawn before emitting, so the screen shows the logic's latest state before the navigation
    // acts on the route.
    render();
    if (route != entry::Route::None) {
        emit routed(route);
    }
}

void EntryScreenWidget::render() {
    // Until quiet ends with this function, the handlers that check rendering_ ignore the widget
    // changes made below.
    QuietRendering quiet(rendering_);
    const entry::EntryScreen::State& s = logic_.state();
    setTextQuietly(userId_, s.Text1);
    setTextQuietly(password_, s.Text2);
    setTextQuietly(serverAddress_, s.ipserver);
    raceMode_->setCurrentText(s.cmbmode);
    const int status = role_->findText(s.cmbstatus);
    role_->setCurrentIndex(status);  // -1 shows "--Pilih--"
    // Rows are hidden rather than disabled; the address, servers-heard, keep-id and
    // forget-certificate rows all follow ipserverVisible together.
    form_->setRowVisible(role_, s.cmbstatusVisible);
    form_->setRowVisible(serverAddress_, s.ipserverVisible);
    form_->setRowVisible(serversHeard_, s.ipserverVisible);
    form_->setRowVisible(keepId_, s.ipserverVisible);
    form_->setRowVisible(forgetPin_, s.ipserverVisible);
    keepId_->setChecked(s.chkingat);
    // The combo is refilled only when its texts differ from the state's list, so repeated renders
    // leave an unchanged list alone.
    QStringList listed;
    for (int i = 0; i < serversHeard_->count(); ++i) {
        listed << serversHeard_->itemText(i);
    }
    if (listed != s.servers) {
        serversHeard_->clear();
        serversHeard_->addItems(s.servers);
        // An empty list says the search is still going; once servers are listed, the placeholder
        // asks for a choice.
        serversHeard_->setPlaceholderText(s.servers.isEmpty() ? QStringLiteral("Mencari server...")
                                                              : QStringLiteral("--Pilih Server--"));
    }
    // The entry whose address is in the box, if any.
    int chosen = -1;
    // An entry matches when it equals the address or starts with it followed by a space or a
    // colon: for the box text "srv", "srv" and "srv:1" match but "srv1" does not. When several
    // match, the last one wins.
    for (int i = 0; i < s.servers.size(); ++i) {
        const QString& entry = s.servers.at(i);
        if (!s.ipserver.isEmpty() &&
            (entry == s.ipserver || entry.startsWith(s.ipserver + QStringLiteral(" ")) ||
             entry.startsWith(s.ipserver + QStringLiteral(":")))) {
            chosen = i;
        }
    }
    // -1 clears the choice, so the placeholder shows when no entry matches the typed address.
    serversHeard_->setCurrentIndex(chosen);
    logIn_->setEnabled(!logic_.busy());  // one login at a time
    QWidget* focus = nullptr;
    switch (s.focus) {
        case E::Text1:
            focus = userId_;
            break;
        case E::Text2:
            focus = password_;
            break;
        case E::cmbmode:
            focus = raceMode_;
            break;
        case E::cmbstatus:
            focus = role_;
            break;
        case E::ipserver:
            focus = serverAddress_;
            break;
        case E::cmd_masuk:
            focus = logIn_;
            break;
        case E::None:
            break;
    }
    // E::None leaves focus null; every other element maps to its widget above.
    moveFocus(focus);
    // Resized to fit after rows were shown or hidden, and because the server list grows with its
    // longest entry.
    adjustSize();
}

}  // namespace zun::ui
