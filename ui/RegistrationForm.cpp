/*
 * A registration dialog that mirrors registry::Registration: each edit is passed to the logic
 * under the element's object name, and the logic's stateChanged redraws the fields, the button
 * captions and the focus in render(). Buttons, and Enter on them, call the logic's simpan, tutup
 * and lihatDaftar; Escape and the window's close go to tutup. The logic answers with signals that
 * close the dialog, either Accepted together with returnToEntry carrying the id and password kept
 * from registered, or Rejected. rendering_ keeps the drop-downs' change signals from echoing
 * render's own writes back into the logic.
 */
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
    // Each drop-down item gets a 14 x 14 swatch built from its text; HasDecoration makes the style
    // draw it.
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        QStyledItemDelegate::initStyleOption(option, index);
        option->icon = colourSwatchOfText(index.data().toString());
        option->features |= QStyleOptionViewItem::HasDecoration;
        option->decorationSize = QSize(14, 14);
    }
};

}  // namespace

using registry::Registration;

// Both public constructors delegate to the private one; without a Random, the dialog creates and
// owns a SeededRandom.
RegistrationForm::RegistrationForm(store::DbGateway& db, Messages& messages, Random& random,
                                   registry::RegistrationMode mode, QWidget* parent)
    : RegistrationForm(db, messages, &random, mode, parent) {}

RegistrationForm::RegistrationForm(store::DbGateway& db, Messages& messages,
                                   registry::RegistrationMode mode, QWidget* parent)
    : RegistrationForm(db, messages, nullptr, mode, parent) {}

RegistrationForm::RegistrationForm(store::DbGateway& db, Messages& messages, Random* random,
                                   registry::RegistrationMode mode, QWidget* parent)
    : QDialog(parent),
      db_(db),
      messages_(messages),
      ownRandom_(random ? nullptr : std::make_unique<SeededRandom>()),
      logic_(db_, messages, random ? *random : *ownRandom_) {
    setWindowTitle(Registration::kTitle);

    txt_nama_ = new QLineEdit;
    txt_user_ = new QLineEdit;
    txt_pass_ = new QLineEdit;
    txt_pass_->setEchoMode(QLineEdit::Password);
    txt_kls_ = new QLineEdit;
    // The password box keeps the default length limit.
    for (QLineEdit* e : {txt_nama_, txt_user_, txt_kls_}) {
        e->setMaxLength(Registration::kMaxTextLength);
    }

    cmb_warna_ = new QComboBox;
    cmb_warna_->setEditable(true);
    cmb_warna_->addItems(Registration::colourItems());
    // Swatches in the drop-down list only: the edit part shows typed text, whose colour the
    // square beside it shows.
    cmb_warna_->setItemDelegate(new SwatchDelegate(cmb_warna_));
    swatch_ = new QLabel;
    swatch_->setFixedSize(22, 22);
    auto* warnaRow = new QHBoxLayout;
    warnaRow->addWidget(cmb_warna_, 1);
    warnaRow->addWidget(swatch_);

    cmb_kategori_ = new QComboBox;
    cmb_kategori_->setEditable(true);
    cmb_kategori_->addItems(Registration::categoryItems());

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Nama Pengguna"), txt_nama_);
    form->addRow(QStringLiteral("User ID"), txt_user_);
    form->addRow(QStringLiteral("Password"), txt_pass_);
    form->addRow(QStringLiteral("Kelas"), txt_kls_);
    form->addRow(QStringLiteral("Kode Warna"), warnaRow);
    form->addRow(QStringLiteral("Kategori"), cmb_kategori_);

    Command1_ = new QPushButton;
    Command2_ = new QPushButton;
    Command3_ = new QPushButton(QStringLiteral("Lihat yang Sudah Daftar"));
    for (QPushButton* b : {Command1_, Command2_, Command3_}) {
        b->setAutoDefault(false);  // Enter moves along the form instead of saving early
    }
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(Command3_);
    buttons->addStretch();
    buttons->addWidget(Command1_);
    buttons->addWidget(Command2_);

    auto* root = new QVBoxLayout(this);
    root->addLayout(form);
    root->addSpacing(8);
    root->addLayout(buttons);
    setMinimumWidth(420);

    // These names are the ones the logic uses for setText, focus and nextFocus; eventFilter maps a
    // widget back to its name through this map.
    elements_ = {
        {QStringLiteral("txt_nama"), txt_nama_},   {QStringLiteral("txt_user"), txt_user_},
        {QStringLiteral("txt_pass"), txt_pass_},   {QStringLiteral("txt_kls"), txt_kls_},
        {QStringLiteral("cmb_warna"), cmb_warna_}, {QStringLiteral("cmb_kategori"), cmb_kategori_},
        {QStringLiteral("Command1"), Command1_},   {QStringLiteral("Command2"), Command2_},
        {QStringLiteral("Command3"), Command3_},
    };
    setObjectName(QStringLiteral("frmRegistrasi"));
    for (auto it = elements_.cbegin(); it != elements_.cend(); ++it) {
        it.value()->setObjectName(it.key());  // scripts and tests find elements by name
        it.value()->installEventFilter(this);
    }
    // Typed keys of an editable drop-down reach its line edit, not the drop-down.
    for (QComboBox* c : {cmb_warna_, cmb_kategori_}) {
        c->lineEdit()->installEventFilter(this);
    }

    for (QLineEdit* box : {txt_nama_, txt_user_, txt_pass_, txt_kls_}) {
        // textEdited fires only on user edits, so render's own writes to these boxes do not echo
        // back.
        connect(box, &QLineEdit::textEdited, this,
                [this, box](const QString& t) { logic_.setText(box->objectName(), t); });
    }
    // currentTextChanged also fires on render's setEditText; rendering_ stops that echo, but the
    // swatch follows the text in both cases.
    connect(cmb_warna_, &QComboBox::currentTextChanged, this, [this](const QString& t) {
        if (!rendering_) {
            logic_.setText(QStringLiteral("cmb_warna"), t);
        }
        updateSwatch();
    });
    connect(cmb_kategori_, &QComboBox::currentTextChanged, this, [this](const QString& t) {
        if (!rendering_) {
            logic_.setText(QStringLiteral("cmb_kategori"), t);
        }
    });

    connect(Command1_, &QPushButton::clicked, this, [this] { logic_.simpan(); });
    connect(Command2_, &QPushButton::clicked, this, [this] { logic_.tutup(); });
    connect(Command3_, &QPushButton::clicked, this, [this] { logic_.lihatDaftar(); });
    connect(&logic_, &Registration::participantListRequested, this,
            &RegistrationForm::openParticipantList);
    connect(&logic_, &Registration::stateChanged, this, &RegistrationForm::render);
    connect(&logic_, &Registration::registered, this,
            [this](const QString& id, const QString& password) {
                savedId_ = id;
                savedPassword_ = password;
            });
    // The saved credentials are taken and cleared, so a later close cannot pass them on again; the
    // dialog is closed before returnToEntry is emitted.
    connect(&logic_, &Registration::closeToEntry, this, [this] {
        const QString id = std::exchange(savedId_, QString());
        const QString password = std::exchange(savedPassword_, QString());
        QDialog::done(Accepted);
        emit returnToEntry(id, password);
    });
    connect(&logic_, &Registration::closeToGroupPicking, this, [this] { QDialog::done(Rejected); });

    // Loaded after every connection, so the first stateChanged is drawn.
    logic_.load(mode);
}

void RegistrationForm::render() {
    const auto& s = logic_.state();
    {
        // rendering_ is handed to QuietRendering for this block only; updateSwatch and the focus
        // move come after it.
        QuietRendering quiet(rendering_);
        setTextQuietly(txt_nama_, s.txt_nama);
        setTextQuietly(txt_user_, s.txt_user);
        setTextQuietly(txt_pass_, s.txt_pass);
        setTextQuietly(txt_kls_, s.txt_kls);
        // The drop-down's text is written only when it differs, which avoids a needless
        // currentTextChanged.
        if (cmb_warna_->currentText() != s.cmb_warna) {
            cmb_warna_->setEditText(s.cmb_warna);
        }
        if (cmb_kategori_->currentText() != s.cmb_kategori) {
            cmb_kategori_->setEditText(s.cmb_kategori);
        }
        Command1_->setText(s.Command1);
        Command2_->setText(s.Command2);
    }
    updateSwatch();
    // The focus name may match no element, so element() can give null here.
    moveFocus(element(s.focus));
}

void RegistrationForm::updateSwatch() {
    const QIcon icon = colourSwatchOfText(cmb_warna_->currentText(), 18);
    // A null swatch, for text that is not a colour code, blanks the square and shows a hint
    // instead.
    swatch_->setPixmap(icon.isNull() ? QPixmap() : icon.pixmap(18, 18));
    swatch_->setToolTip(icon.isNull() ? QStringLiteral("Kode warna berupa bilangan bulat")
                                      : QString());
}

bool RegistrationForm::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            QWidget* w = static_cast<QWidget*>(watched);
            // Enter in an editable drop-down arrives at its line edit; it is mapped to the
            // drop-down, which is what elements_ stores.
            if (w == cmb_warna_->lineEdit() || w == cmb_kategori_->lineEdit()) {
                w = w->parentWidget();
            }
            // A widget not in elements_ yields an empty name.
            const QString name = elements_.key(w);
            if (name == QStringLiteral("Command1") || name == QStringLiteral("Command2") ||
                name == QStringLiteral("Command3")) {
                // Buttons are not auto-default, so Enter on one clicks it here.
                static_cast<QPushButton*>(w)->click();
                return true;
            }
            // Otherwise focus moves to the element the logic names next; with none found, the key
            // goes on to QDialog.
            if (QWidget* next = element(Registration::nextFocus(name))) {
                next->setFocus();
                return true;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Escape and the window's close go through the logic; the dialog closes only when the logic
// signals it.
void RegistrationForm::reject() {
    logic_.tutup();
}

void RegistrationForm::openParticipantList() {
    // The list reached from here starts as the pupils see it ("Login Guru..." opens deleting
    // and importing), even where registration itself works with the teacher's account.
    store::DbGateway& gateway = db_;
    // The account in use before the list opens, restored below if the list changed it.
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
