/*
 * Shows the group-picking screen: a multi-select list of participants whose contents come from a
 * registry::GroupPicking logic, which writes the picked ids into the caller's lstgrup. Clicks in
 * the list are sent to the logic as the set of selected rows, and the logic's stateChanged redraws
 * the list and the picked count. The logic can ask for the registration form, which opens over
 * this dialog, and the list is reloaded afterwards. The logic closes the dialog by accepting it.
 */
#include "ui/GroupPickingDialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "ui/ObjectNames.h"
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
    participants_ = new QListWidget;
    // A click toggles an entry, so several can be picked without holding a key.
    participants_->setSelectionMode(QAbstractItemView::MultiSelection);
    participants_->setMinimumSize(360, 300);
    connect(participants_, &QListWidget::itemSelectionChanged, this,
            &GroupPickingDialog::selectionClicked);

    auto* countCaption = new QLabel(QStringLiteral("Jumlah Peserta Terpilih:"));
    pickedCount_ = new QLabel;
    QFont bold = pickedCount_->font();
    bold.setBold(true);
    pickedCount_->setFont(bold);

    auto* registerNew = new QPushButton(QStringLiteral("Baru Daftar"));
    auto* pick = new QPushButton(QStringLiteral("Pilih"));
    // The screen's own names of its elements, kept as their object names.
    nameObjects({{participants_, "List1"},
                 {pickedCount_, "Label1"},
                 {registerNew, "Command1"},
                 {pick, "Command2"}});
    // Not auto-default, so Enter in the dialog does not press either button.
    for (QPushButton* b : {registerNew, pick}) {
        b->setAutoDefault(false);
    }
    connect(registerNew, &QPushButton::clicked, this, [this] { logic_.baruDaftar(); });
    connect(pick, &QPushButton::clicked, this, [this] { logic_.pilih(); });
    connect(&logic_, &GroupPicking::registrationRequested, this,
            &GroupPickingDialog::openRegistration);
    // The logic ends the dialog through accept, which also ends the exec in pickGroup.
    connect(&logic_, &GroupPicking::closeRequested, this, &QDialog::accept);
    connect(&logic_, &GroupPicking::stateChanged, this, &GroupPickingDialog::render);

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(countCaption);
    bottom->addWidget(pickedCount_);
    bottom->addStretch();
    bottom->addWidget(registerNew);
    bottom->addWidget(pick);
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 8);  // the list sits in the top left corner, full width
    root->addWidget(participants_);
    bottom->setContentsMargins(8, 0, 8, 0);
    root->addLayout(bottom);
    render();
}

void GroupPickingDialog::pickGroup(store::DbGateway& gateway, Messages& messages,
                                   QStringList& lstgrup, QWidget* parent, Random* random) {
    GroupPickingDialog dialog(gateway, messages, lstgrup, parent, random);
    // The list is read only after the dialog and its connections exist and before it is shown;
    // exec then blocks until the dialog closes.
    dialog.logic().load();
    dialog.exec();
}

void GroupPickingDialog::render() {
    QuietRendering quiet(rendering_);
    const auto& entries = logic_.state().entries;
    // The list is rebuilt only when the number of entries changes; otherwise the existing items
    // get their texts and selection updated in place.
    if (participants_->count() != entries.size()) {
        participants_->clear();
        for (const auto& e : entries) {
            participants_->addItem(e.text);
        }
    }
    for (int i = 0; i < entries.size(); ++i) {
        QListWidgetItem* item = participants_->item(i);
        item->setText(entries.at(i).text);
        // setSelected sends itemSelectionChanged, which selectionClicked ignores while rendering_
        // is set.
        item->setSelected(entries.at(i).selected);
    }
    pickedCount_->setText(logic_.state().pickedCountText);
}

void GroupPickingDialog::selectionClicked() {
    if (rendering_) {
        return;
    }
    // Collects the selected rows in list order: with rows 0 and 2 picked, the logic receives {0,
    // 2}.
    QList<int> rows;
    for (int i = 0; i < participants_->count(); ++i) {
        if (participants_->item(i)->isSelected()) {
            rows << i;
        }
    }
    logic_.setSelectedRows(rows);
    // Called after setSelectedRows, so the logic sees the current selection.
    logic_.klikList1();
}

void GroupPickingDialog::openRegistration() {
    // The registration screen opens over this dialog and comes back to it ("KEMBALI"); the
    // list is read again so the newcomers can be picked at once.
    RegistrationForm form(
        {gateway_, messages_, registry::RegistrationMode::FromGroupPicking, &random_}, this);
    connect(&form.logic(), &registry::Registration::registered, this,
            &GroupPickingDialog::registered);
    // exec blocks until the registration form closes; the reload below runs whatever the form's
    // outcome.
    form.exec();
    logic_.reload();
}

}  // namespace zun::ui
