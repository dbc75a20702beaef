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
#include "ui/QuietRendering.h"

namespace zun::ui {
namespace {

using E = entry::EntryScreen::Element;

template <typename W>
W* named(W* w, const char* name) {
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

}  // namespace

EntryScreenWidget::EntryScreenWidget(entry::EntryScreen& logic, QWidget* parent)
    : QWidget(parent), logic_(logic) {
    setWindowTitle(QStringLiteral("LOGIN"));
    setObjectName(QStringLiteral("Form2"));

    auto* banner = named(new QLabel(QStringLiteral("ZUN  ·  Lomba Balap Berhitung")), "banner");
    banner->setAlignment(Qt::AlignCenter);
    banner->setStyleSheet(QStringLiteral(
        "QLabel#banner { color: white; font-size: 15pt; font-weight: bold; padding: 14px;"
        " background: qlineargradient(x1:0, y1:0, x2:1, y2:0, stop:0 #1b4f9c, stop:1 #2b8a3e);"
        " }"));

    Text1_ = named(new QLineEdit, "Text1");
    Text2_ = named(new QLineEdit, "Text2");
    Text2_->setEchoMode(QLineEdit::Password);
    cmbmode_ = named(new QComboBox, "cmbmode");
    cmbmode_->addItems({entry::EntryScreen::kModeSingle, entry::EntryScreen::kModeGroup});
    lbstatus_ = named(new QLabel(QStringLiteral("Status Sebagai")), "lbstatus");
    cmbstatus_ = named(new QComboBox, "cmbstatus");
    cmbstatus_->setPlaceholderText(entry::EntryScreen::kStatusUnchosen);
    cmbstatus_->addItems({entry::EntryScreen::kStatusClient, entry::EntryScreen::kStatusServer});
    lb_ipserver_ = named(new QLabel(QStringLiteral("IP Server")), "lb_ipserver");
    ipserver_ = named(new QLineEdit, "ipserver");
    lb_cmbserver_ = named(new QLabel(QStringLiteral("Server di Jaringan")), "lb_cmbserver");
    cmbserver_ = named(new QComboBox, "cmbserver");
    // Each entry shows its address, machine and fingerprint whole: the pupil compares them.
    cmbserver_->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    cmbserver_->setPlaceholderText(QStringLiteral("Mencari server..."));
    cmbserver_->setToolTip(
        QStringLiteral("Server yang terdengar di jaringan; memilih satu mengisi IP Server"));
    chkingat_ = named(new QCheckBox(QStringLiteral("Ingat ID saya")), "chkingat");
    chkingat_->setToolTip(QStringLiteral(
        "ID kamu muncul lagi saat program dibuka berikutnya; password tidak pernah disimpan"));
    cmd_masuk_ = named(new QPushButton(QStringLiteral("Masuk")), "cmd_masuk");
    cmd_masuk_->setDefault(false);
    cmd_masuk_->setAutoDefault(false);
    cmd_batal_ = named(new QPushButton(QStringLiteral("&Batal")), "cmd_batal");
    cmd_lupakan_ =
        named(new QPushButton(QString::fromLatin1(config::kForgetPinButton)), "cmd_lupakan");
    cmd_lupakan_->setAutoDefault(false);
    cmd_batal_->setAutoDefault(false);
    Label3_ = named(new QLabel(QStringLiteral("<a href=\"#\">Buat User Baru</a>")), "Label3");
    Label3_->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
    // One Tab stop, opened by Enter or Space (see eventFilter), with a visible focus mark.
    Label3_->setFocusPolicy(Qt::StrongFocus);
    Label3_->setStyleSheet(
        QStringLiteral("QLabel#Label3 { border: 1px solid transparent; }"
                       " QLabel#Label3:focus { border: 1px dotted palette(highlight); }"));
    Label3_->installEventFilter(this);

    form_ = new QFormLayout;
    auto* form = form_;
    form->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    form->addRow(QStringLiteral("Nama Pengguna"), Text1_);
    form->addRow(QStringLiteral("Kata Kunci"), Text2_);
    form->addRow(QStringLiteral("Mode Race"), cmbmode_);
    form->addRow(lbstatus_, cmbstatus_);
    // The servers heard come first: choosing one is what a pupil should do.
    form->addRow(lb_cmbserver_, cmbserver_);
    form->addRow(lb_ipserver_, ipserver_);
    form->addRow(QString(), cmd_lupakan_);
    form->addRow(QString(), chkingat_);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(Label3_);
    buttons->addStretch();
    buttons->addWidget(cmd_masuk_);
    buttons->addWidget(cmd_batal_);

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

    connect(Text1_, &QLineEdit::textEdited, this,
            [this](const QString& t) { logic_.setUserId(t); });
    connect(Text2_, &QLineEdit::textEdited, this,
            [this](const QString& t) { logic_.setPassword(t); });
    connect(ipserver_, &QLineEdit::textEdited, this,
            [this](const QString& t) { logic_.setServerAddress(t); });
    connect(chkingat_, &QCheckBox::toggled, this, [this](bool on) {
        if (!rendering_) {
            logic_.setKeepId(on);
        }
    });
    connect(Text1_, &QLineEdit::returnPressed, this,
            [this] { follow(logic_.pressEnter(E::Text1)); });
    connect(Text2_, &QLineEdit::returnPressed, this,
            [this] { follow(logic_.pressEnter(E::Text2)); });
    connect(ipserver_, &QLineEdit::returnPressed, this,
            [this] { follow(logic_.pressEnter(E::ipserver)); });
    connect(cmbmode_, &QComboBox::textActivated, this, [this](const QString& t) {
        if (!rendering_) {
            logic_.cmbmode_Click(t);
            render();
        }
    });
    connect(cmbstatus_, &QComboBox::textActivated, this, [this](const QString& t) {
        if (!rendering_) {
            logic_.cmbstatus_Click(t);
            render();
        }
    });
    connect(cmbserver_, &QComboBox::activated, this, [this](int index) {
        if (!rendering_) {
            logic_.chooseServer(index);
            render();
        }
    });
    connect(cmd_masuk_, &QPushButton::clicked, this, [this] { follow(logic_.cmd_masuk_Click()); });
    connect(cmd_batal_, &QPushButton::clicked, this, [this] { follow(logic_.cmd_batal_Click()); });
    connect(cmd_lupakan_, &QPushButton::clicked, this, [this] {
        logic_.forgetServerCertificate();
        render();
    });
    connect(Label3_, &QLabel::linkActivated, this, [this] { follow(logic_.Label3_Click()); });
    cmbmode_->installEventFilter(this);

    // The order of the form, top to bottom and left to right, for Tab.
    const QList<QWidget*> order = {Text1_,     Text2_,     cmbmode_,     cmbstatus_,
                                   cmbserver_, ipserver_,  cmd_lupakan_, chkingat_,
                                   Label3_,    cmd_masuk_, cmd_batal_};
    for (qsizetype i = 1; i < order.size(); ++i) {
        setTabOrder(order.at(i - 1), order.at(i));
    }
    const std::pair<QWidget*, const char*> spoken[] = {{Text1_, "Nama Pengguna"},
                                                       {Text2_, "Kata Kunci"},
                                                       {cmbmode_, "Mode Race"},
                                                       {cmbstatus_, "Status Sebagai"},
                                                       {ipserver_, "IP Server"},
                                                       {cmbserver_, "Server di Jaringan"},
                                                       {cmd_lupakan_, "Lupakan Sertifikat"},
                                                       {chkingat_, "Ingat ID saya"},
                                                       {Label3_, "Buat User Baru"},
                                                       {cmd_masuk_, "Masuk"},
                                                       {cmd_batal_, "Batal"}};
    for (const auto& [widget, name] : spoken) {
        widget->setAccessibleName(QString::fromUtf8(name));
    }

    // A login answered after its click returned.
    logic_.setAnswered([this](entry::Route route) { follow(route); });
    render();
}

bool EntryScreenWidget::listenForServers(quint16 port) {
    auto* listener = new config::ServerListener(this);
    connect(listener, &config::ServerListener::heard, this,
            [this](const QString& address, const config::ServerAnnouncement& a, bool here) {
                logic_.heardServer(address, a.name, here, a.port, a.fingerprint);
                render();
            });
    return listener->listen(port);
}

bool EntryScreenWidget::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Label3_ && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space) {
            follow(logic_.Label3_Click());
            return true;
        }
    }
    if (watched == cmbmode_ && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            follow(logic_.pressEnter(E::cmbmode));
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void EntryScreenWidget::follow(entry::Route route) {
    render();
    if (route != entry::Route::None) {
        emit routed(route);
    }
}

void EntryScreenWidget::render() {
    QuietRendering quiet(rendering_);
    const entry::EntryScreen::State& s = logic_.state();
    setTextQuietly(Text1_, s.Text1);
    setTextQuietly(Text2_, s.Text2);
    setTextQuietly(ipserver_, s.ipserver);
    cmbmode_->setCurrentText(s.cmbmode);
    const int status = cmbstatus_->findText(s.cmbstatus);
    cmbstatus_->setCurrentIndex(status);  // -1 shows "--Pilih--"
    form_->setRowVisible(cmbstatus_, s.cmbstatusVisible);
    form_->setRowVisible(ipserver_, s.ipserverVisible);
    form_->setRowVisible(cmbserver_, s.ipserverVisible);
    form_->setRowVisible(chkingat_, s.ipserverVisible);
    form_->setRowVisible(cmd_lupakan_, s.ipserverVisible);
    chkingat_->setChecked(s.chkingat);
    QStringList listed;
    for (int i = 0; i < cmbserver_->count(); ++i) {
        listed << cmbserver_->itemText(i);
    }
    if (listed != s.servers) {
        cmbserver_->clear();
        cmbserver_->addItems(s.servers);
        cmbserver_->setPlaceholderText(s.servers.isEmpty() ? QStringLiteral("Mencari server...")
                                                           : QStringLiteral("--Pilih Server--"));
    }
    // The entry whose address is in the box, if any.
    int chosen = -1;
    for (int i = 0; i < s.servers.size(); ++i) {
        const QString& entry = s.servers.at(i);
        if (!s.ipserver.isEmpty() &&
            (entry == s.ipserver || entry.startsWith(s.ipserver + QStringLiteral(" ")) ||
             entry.startsWith(s.ipserver + QStringLiteral(":")))) {
            chosen = i;
        }
    }
    cmbserver_->setCurrentIndex(chosen);
    cmd_masuk_->setEnabled(!logic_.busy());  // one login at a time
    QWidget* focus = nullptr;
    switch (s.focus) {
        case E::Text1:
            focus = Text1_;
            break;
        case E::Text2:
            focus = Text2_;
            break;
        case E::cmbmode:
            focus = cmbmode_;
            break;
        case E::cmbstatus:
            focus = cmbstatus_;
            break;
        case E::ipserver:
            focus = ipserver_;
            break;
        case E::cmd_masuk:
            focus = cmd_masuk_;
            break;
        case E::None:
            break;
    }
    moveFocus(focus);
    adjustSize();
}

}  // namespace zun::ui
