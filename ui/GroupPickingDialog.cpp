#include "ui/GroupPickingDialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "ui/QuietRendering.h"
#include "ui/RegistrationForm.h"

namespace zun::ui {

using registry::GroupPicking;

GroupPickingDialog::GroupPickingDialog(store::DbGateway& gateway, Messages& messages,
                                       QStringList& lstgrup, QWidget* parent, Random* random)
    : QDialog(parent),
      gateway_(gateway),
      messages_(messages),
      ownRandom_(random ? nullptr : std::make_unique<SeededRandom>()),
      random_(random ? *random : *ownRandom_),
      logic_(
          gateway, messages, [&lstgrup](const QStringList& ids) { lstgrup = ids; }, nullptr) {
    setWindowTitle(GroupPicking::kTitle);

    setObjectName(QStringLiteral("frmpesertagrup"));
    List1_ = new QListWidget;
    List1_->setObjectName(QStringLiteral("List1"));
    // A click toggles an entry, so several can be picked without holding a key.
    List1_->setSelectionMode(QAbstractItemView::MultiSelection);
    List1_->setMinimumSize(360, 300);
    connect(List1_, &QListWidget::itemSelectionChanged, this,
            &GroupPickingDialog::selectionClicked);

    auto* countCaption = new QLabel(QStringLiteral("Jumlah Peserta Terpilih:"));
    Label1_ = new QLabel;
    Label1_->setObjectName(QStringLiteral("Label1"));
    QFont bold = Label1_->font();
    bold.setBold(true);
    Label1_->setFont(bold);

    auto* Command1 = new QPushButton(QStringLiteral("Baru Daftar"));
    auto* Command2 = new QPushButton(QStringLiteral("Pilih"));
    Command1->setObjectName(QStringLiteral("Command1"));
    Command2->setObjectName(QStringLiteral("Command2"));
    for (QPushButton* b : {Command1, Command2}) {
        b->setAutoDefault(false);
    }
    connect(Command1, &QPushButton::clicked, this, [this] { logic_.baruDaftar(); });
    connect(Command2, &QPushButton::clicked, this, [this] { logic_.pilih(); });
    connect(&logic_, &GroupPicking::registrationRequested, this,
            &GroupPickingDialog::openRegistration);
    connect(&logic_, &GroupPicking::closeRequested, this, &QDialog::accept);
    connect(&logic_, &GroupPicking::stateChanged, this, &GroupPickingDialog::render);

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(countCaption);
    bottom->addWidget(Label1_);
    bottom->addStretch();
    bottom->addWidget(Command1);
    bottom->addWidget(Command2);
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 8);  // the list sits in the top left corner, full width
    root->addWidget(List1_);
    bottom->setContentsMargins(8, 0, 8, 0);
    root->addLayout(bottom);
    render();
}

void GroupPickingDialog::pickGroup(store::DbGateway& gateway, Messages& messages,
                                   QStringList& lstgrup, QWidget* parent, Random* random) {
    GroupPickingDialog dialog(gateway, messages, lstgrup, parent, random);
    dialog.logic().load();
    dialog.exec();
}

void GroupPickingDialog::render() {
    QuietRendering quiet(rendering_);
    const auto& entries = logic_.state().entries;
    if (List1_->count() != entries.size()) {
        List1_->clear();
        for (const auto& e : entries) {
            List1_->addItem(e.text);
        }
    }
    for (int i = 0; i < entries.size(); ++i) {
        QListWidgetItem* item = List1_->item(i);
        item->setText(entries.at(i).text);
        item->setSelected(entries.at(i).selected);
    }
    Label1_->setText(logic_.state().pickedCountText);
}

void GroupPickingDialog::selectionClicked() {
    if (rendering_) {
        return;
    }
    QList<int> rows;
    for (int i = 0; i < List1_->count(); ++i) {
        if (List1_->item(i)->isSelected()) {
            rows << i;
        }
    }
    logic_.setSelectedRows(rows);
    logic_.klikList1();
}

void GroupPickingDialog::openRegistration() {
    // The registration screen opens over this dialog and comes back to it ("KEMBALI"); the
    // list is read again so the newcomers can be picked at once.
    RegistrationForm form(gateway_, messages_, random_,
                          registry::RegistrationMode::FromGroupPicking, this);
    connect(&form.logic(), &registry::Registration::registered, this,
            &GroupPickingDialog::registered);
    form.exec();
    logic_.reload();
}

}  // namespace zun::ui
