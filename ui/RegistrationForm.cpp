#include "ui/RegistrationForm.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QVBoxLayout>
#include <utility>

#include "ui/ColourSwatch.h"
#include "ui/ParticipantListDialog.h"
#include "ui/QuietRendering.h"

namespace zun::ui {
namespace {

// Draws each colour item with the swatch of its code.
class SwatchDelegate : public QStyledItemDelegate {
  public:
    using QStyledItemDelegate::QStyledItemDelegate;

  protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        QStyledItemDelegate::initStyleOption(option, index);
        option->icon = colourSwatchOfText(index.data().toString());
        option->features |= QStyleOptionViewItem::HasDecoration;
        option->decorationSize = QSize(14, 14);
    }
};

}  // namespace

using registry::Registration;

RegistrationForm::RegistrationForm(RegistrationDeps deps, QWidget* parent)
    : QDialog(parent),
      gateway_(deps.gateway),
      messages_(deps.messages),
      ownRandom_(deps.random ? nullptr : std::make_unique<SeededRandom>()),
      logic_(gateway_, messages_, deps.random ? *deps.random : *ownRandom_) {
    setWindowTitle(Registration::kTitle);

    fullName_ = new QLineEdit;
    userId_ = new QLineEdit;
    password_ = new QLineEdit;
    password_->setEchoMode(QLineEdit::Password);
    className_ = new QLineEdit;
    for (QLineEdit* e : {fullName_, userId_, className_}) {
        e->setMaxLength(Registration::kMaxTextLength);
    }

    colour_ = new QComboBox;
    colour_->setEditable(true);
    colour_->addItems(Registration::colourItems());
    // Swatches in the drop-down list only: the edit part shows typed text, whose colour the
    // square beside it shows.
    colour_->setItemDelegate(new SwatchDelegate(colour_));
    swatch_ = new QLabel;
    swatch_->setFixedSize(22, 22);
    auto* warnaRow = new QHBoxLayout;
    warnaRow->addWidget(colour_, 1);
    warnaRow->addWidget(swatch_);

    category_ = new QComboBox;
    category_->setEditable(true);
    category_->addItems(Registration::categoryItems());

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Nama Pengguna"), fullName_);
    form->addRow(QStringLiteral("User ID"), userId_);
    form->addRow(QStringLiteral("Password"), password_);
    form->addRow(QStringLiteral("Kelas"), className_);
    form->addRow(QStringLiteral("Kode Warna"), warnaRow);
    form->addRow(QStringLiteral("Kategori"), category_);

    save_ = new QPushButton;
    leave_ = new QPushButton;
    registered_ = new QPushButton(QStringLiteral("Lihat yang Sudah Daftar"));
    for (QPushButton* b : {save_, leave_, registered_}) {
        b->setAutoDefault(false);  // Enter moves along the form instead of saving early
    }
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(registered_);
    buttons->addStretch();
    buttons->addWidget(save_);
    buttons->addWidget(leave_);

    auto* root = new QVBoxLayout(this);
    root->addLayout(form);
    root->addSpacing(8);
    root->addLayout(buttons);
    setMinimumWidth(420);

    elements_ = {
        {QStringLiteral("txt_nama"), fullName_},   {QStringLiteral("txt_user"), userId_},
        {QStringLiteral("txt_pass"), password_},   {QStringLiteral("txt_kls"), className_},
        {QStringLiteral("cmb_warna"), colour_},    {QStringLiteral("cmb_kategori"), category_},
        {QStringLiteral("Command1"), save_},       {QStringLiteral("Command2"), leave_},
        {QStringLiteral("Command3"), registered_},
    };
    setObjectName(QStringLiteral("frmRegistrasi"));
    for (auto it = elements_.cbegin(); it != elements_.cend(); ++it) {
        it.value()->setObjectName(it.key());  // scripts and tests find elements by name
        it.value()->installEventFilter(this);
    }
    // Typed keys of an editable drop-down reach its line edit, not the drop-down.
    for (QComboBox* c : {colour_, category_}) {
        c->lineEdit()->installEventFilter(this);
    }

    for (QLineEdit* box : {fullName_, userId_, password_, className_}) {
        connect(box, &QLineEdit::textEdited, this,
                [this, box](const QString& t) { logic_.setText(box->objectName(), t); });
    }
    connect(colour_, &QComboBox::currentTextChanged, this, [this](const QString& t) {
        if (!rendering_) {
            logic_.setText(QStringLiteral("cmb_warna"), t);
        }
        updateSwatch();
    });
    connect(category_, &QComboBox::currentTextChanged, this, [this](const QString& t) {
        if (!rendering_) {
            logic_.setText(QStringLiteral("cmb_kategori"), t);
        }
    });

    connect(save_, &QPushButton::clicked, this, [this] { logic_.simpan(); });
    connect(leave_, &QPushButton::clicked, this, [this] { logic_.tutup(); });
    connect(registered_, &QPushButton::clicked, this, [this] { logic_.lihatDaftar(); });
    connect(&logic_, &Registration::participantListRequested, this,
            &RegistrationForm::openParticipantList);
    connect(&logic_, &Registration::stateChanged, this, &RegistrationForm::render);
    connect(&logic_, &Registration::registered, this,
            [this](const QString& id, const QString& password) {
                savedId_ = id;
                savedPassword_ = password;
            });
    connect(&logic_, &Registration::closeToEntry, this, [this] {
        const QString id = std::exchange(savedId_, QString());
        const QString password = std::exchange(savedPassword_, QString());
        QDialog::done(Accepted);
        emit returnToEntry(id, password);
    });
    connect(&logic_, &Registration::closeToGroupPicking, this, [this] { QDialog::done(Rejected); });

    logic_.load(deps.mode);
}

void RegistrationForm::render() {
    const auto& s = logic_.state();
    {
        QuietRendering quiet(rendering_);
        setTextQuietly(fullName_, s.txt_nama);
        setTextQuietly(userId_, s.txt_user);
        setTextQuietly(password_, s.txt_pass);
        setTextQuietly(className_, s.txt_kls);
        if (colour_->currentText() != s.cmb_warna) {
            colour_->setEditText(s.cmb_warna);
        }
        if (category_->currentText() != s.cmb_kategori) {
            category_->setEditText(s.cmb_kategori);
        }
        save_->setText(s.Command1);
        leave_->setText(s.Command2);
    }
    updateSwatch();
    moveFocus(element(s.focus));
}

void RegistrationForm::updateSwatch() {
    const QIcon icon = colourSwatchOfText(colour_->currentText(), 18);
    swatch_->setPixmap(icon.isNull() ? QPixmap() : icon.pixmap(18, 18));
    swatch_->setToolTip(icon.isNull() ? QStringLiteral("Kode warna berupa bilangan bulat")
                                      : QString());
}

bool RegistrationForm::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            QWidget* w = static_cast<QWidget*>(watched);
            if (w == colour_->lineEdit() || w == category_->lineEdit()) {
                w = w->parentWidget();
            }
            const QString name = elements_.key(w);
            if (name == QStringLiteral("Command1") || name == QStringLiteral("Command2") ||
                name == QStringLiteral("Command3")) {
                static_cast<QPushButton*>(w)->click();
                return true;
            }
            if (QWidget* next = element(Registration::nextFocus(name))) {
                next->setFocus();
                return true;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

void RegistrationForm::reject() {
    logic_.tutup();
}

void RegistrationForm::openParticipantList() {
    // The list reached from here starts as the pupils see it ("Login Guru..." opens deleting
    // and importing), even where registration itself works with the teacher's account.
    store::DbGateway& gateway = gateway_;
    const config::DbAccount registering = gateway.account();
    ParticipantListDialog dialog(gateway, messages_, this);
    dialog.logic().setManage(false);
    dialog.logic().loaddaftarnama();
    dialog.exec();
    // Its "Login Guru..." may have moved the connection to the pupils' account.
    if (gateway.account() != registering) {
        gateway.useAccount(registering);
        gateway.reconnect();
    }
}

}  // namespace zun::ui
