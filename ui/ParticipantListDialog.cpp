/*
 * Shows the participant table of a ParticipantList logic, either modally or beside its parent. The
 * logic holds the state. The dialog forwards button clicks and current-row changes to it and
 * redraws through render on every stateChanged. The table is not filled on construction: showModal
 * and showBeside call loaddaftarnama before showing, and a successful class-list import reloads
 * it. The teacher login asks for credentials in a small nested dialog and passes them to the logic
 * only when accepted.
 */
#include "ui/ParticipantListDialog.h"
#include "ui/ObjectNames.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "ui/ClassListImportDialog.h"

namespace zun::ui {

using registry::ParticipantList;

ParticipantListDialog::ParticipantListDialog(store::DbGateway& gateway, Messages& messages,
                                             QWidget* parent)
    : QDialog(parent), gateway_(gateway), logic_(gateway, messages), model_(logic_) {
    setWindowTitle(kTitle);

    setObjectName(QStringLiteral("frmRegistrasix"));
    participants_ = new QTableView;
    participants_->setModel(&model_);
    participants_->setSelectionBehavior(QAbstractItemView::SelectRows);
    participants_->setSelectionMode(QAbstractItemView::SingleSelection);
    participants_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    participants_->verticalHeader()->setDefaultSectionSize(22);
    const auto cols = ParticipantList::columns();
    QHeaderView* header = participants_->horizontalHeader();
    // The minimum grid width starts from the row-header width plus both frame edges.
    int gridWidth =
        participants_->verticalHeader()->sizeHint().width() + 2 * participants_->frameWidth();
    // Example: a column set to 80 pixels whose heading wants 95 adds 95 to the grid width,
    // although the column itself starts at 80.
    for (int i = 0; i < cols.size(); ++i) {
        participants_->setColumnWidth(i, cols.at(i).widthPixels());
        // The grid is made wide enough for every heading in full.
        gridWidth += std::max(cols.at(i).widthPixels(), header->sectionSizeHint(i));
    }
    participants_->setMinimumSize(gridWidth + 24, 260);  // room for the scroll bar
    // The last column takes the room left, so its heading is never cut.
    header->setStretchLastSection(true);
    // When no row is current, the invalid index passes -1 to the logic.
    connect(participants_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) { logic_.setCurrentRow(current.row()); });

    participants_->setAccessibleName(QStringLiteral("Daftar Pengguna"));
    auto* deleteButton = new QPushButton(QStringLiteral("HAPUS"));
    auto* closeButton = new QPushButton(QStringLiteral("TUTUP"));
    auto* importButton = new QPushButton(QStringLiteral("Impor Daftar Kelas..."));
    deleteButton->setAccessibleName(QStringLiteral("HAPUS"));
    closeButton->setAccessibleName(QStringLiteral("TUTUP"));
    importButton->setAccessibleName(QStringLiteral("Impor Daftar Kelas"));
    importButton->setToolTip(
        QStringLiteral("Berkas CSV: id, nama, kelas, kode warna (boleh kosong), password (boleh "
                       "kosong: dibuat otomatis)"));
    // With autoDefault off, Enter does not press whichever of these buttons has focus.
    for (QPushButton* b : {deleteButton, closeButton, importButton}) {
        b->setAutoDefault(false);
    }
    delete_ = deleteButton;
    import_ = importButton;
    teacherLogin_ = new QPushButton(QStringLiteral("Login Guru..."));
    teacherLogin_->setAutoDefault(false);
    connect(teacherLogin_, &QPushButton::clicked, this, &ParticipantListDialog::askTeachersLogin);
    teacherOnly_ = new QLabel(ParticipantList::kTeacherOnly);
    teacherOnly_->setWordWrap(true);
    // The screen's own names of its elements, kept as their object names.
    nameObjects({{participants_, "DataGrid1"},
                 {deleteButton, "Command1"},
                 {closeButton, "Command2"},
                 {importButton, "cmdimporkelas"},
                 {teacherLogin_, "cmdloginguru"},
                 {teacherOnly_, "lbguru"}});
    // messages is captured by reference and must outlive the dialog. The list is reloaded only
    // when the import reports success.
    connect(importButton, &QPushButton::clicked, this, [this, &messages] {
        if (ClassListImportDialog::run(gateway_, messages, this)) {
            logic_.loaddaftarnama();
        }
    });
    connect(deleteButton, &QPushButton::clicked, this, [this] { logic_.hapus(); });
    connect(closeButton, &QPushButton::clicked, this, [this] { logic_.tutup(); });
    // The dialog closes on the logic's closeRequested, not on the TUTUP click itself, so tutup
    // decides.
    connect(&logic_, &ParticipantList::closeRequested, this, &QDialog::accept);
    connect(&logic_, &ParticipantList::stateChanged, this, &ParticipantListDialog::render);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(teacherLogin_);
    buttons->addWidget(importButton);
    buttons->addStretch();
    buttons->addWidget(deleteButton);
    buttons->addWidget(closeButton);
    auto* root = new QVBoxLayout(this);
    root->addWidget(participants_);
    root->addWidget(teacherOnly_);
    root->addLayout(buttons);
    // This first render runs before any data is loaded and sets the buttons from the logic's
    // initial state.
    render();
}

void ParticipantListDialog::showModal(store::DbGateway& gateway, Messages& messages,
                                      QWidget* parent) {
    // exec blocks until the dialog closes, and the stack dialog is destroyed on return.
    ParticipantListDialog dialog(gateway, messages, parent);
    dialog.logic().loaddaftarnama();
    dialog.exec();
}

ParticipantListDialog* ParticipantListDialog::showBeside(store::DbGateway& gateway,
                                                         Messages& messages, QWidget* parent) {
    auto* dialog = new ParticipantListDialog(gateway, messages, parent);
    // The dialog deletes itself on close, so the returned pointer must not be used after that.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->logic().loaddaftarnama();
    dialog->show();
    return dialog;
}

void ParticipantListDialog::askTeachersLogin() {
    // The line edits become children of ask through the form layout, so they can still be read
    // after exec returns.
    QDialog ask(this);
    ask.setWindowTitle(QStringLiteral("Login Guru"));
    auto* user = new QLineEdit;
    auto* password = new QLineEdit;
    password->setEchoMode(QLineEdit::Password);
    nameObjects({{user, "txtguru"}, {password, "txtpassguru"}});
    auto* form = new QFormLayout(&ask);
    form->addRow(QStringLiteral("User ID"), user);
    form->addRow(QStringLiteral("Password"), password);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::accepted, &ask, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, &ask, &QDialog::reject);
    form->addRow(buttons);
    // Cancel or closing the box leaves the logic untouched.
    if (ask.exec() == QDialog::Accepted) {
        logic_.loginGuru(user->text(), password->text());
    }
}

void ParticipantListDialog::render() {
    // Deleting and importing are offered on the teacher's account only.
    const bool manage = logic_.state().manage;
    delete_->setEnabled(manage);
    import_->setEnabled(manage);
    teacherOnly_->setVisible(!manage);
    teacherLogin_->setVisible(!manage);
    // The row is read before reload, which may change the view. Selecting it again fires
    // currentRowChanged, which sends that row back to setCurrentRow.
    const int row = logic_.state().currentRow;
    model_.reload();
    // A row of -1 leaves nothing selected.
    if (row >= 0) {
        participants_->selectRow(row);
    }
}

}  // namespace zun::ui
