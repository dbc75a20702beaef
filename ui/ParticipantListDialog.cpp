#include "ui/ParticipantListDialog.h"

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
    DataGrid1_ = new QTableView;
    DataGrid1_->setObjectName(QStringLiteral("DataGrid1"));
    DataGrid1_->setModel(&model_);
    DataGrid1_->setSelectionBehavior(QAbstractItemView::SelectRows);
    DataGrid1_->setSelectionMode(QAbstractItemView::SingleSelection);
    DataGrid1_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DataGrid1_->verticalHeader()->setDefaultSectionSize(22);
    const auto cols = ParticipantList::columns();
    QHeaderView* header = DataGrid1_->horizontalHeader();
    int gridWidth = DataGrid1_->verticalHeader()->sizeHint().width() + 2 * DataGrid1_->frameWidth();
    for (int i = 0; i < cols.size(); ++i) {
        DataGrid1_->setColumnWidth(i, cols.at(i).widthPixels());
        // The grid is made wide enough for every heading in full.
        gridWidth += std::max(cols.at(i).widthPixels(), header->sectionSizeHint(i));
    }
    DataGrid1_->setMinimumSize(gridWidth + 24, 260);  // room for the scroll bar
    // The last column takes the room left, so its heading is never cut.
    header->setStretchLastSection(true);
    connect(DataGrid1_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) { logic_.setCurrentRow(current.row()); });

    DataGrid1_->setAccessibleName(QStringLiteral("Daftar Pengguna"));
    auto* Command1 = new QPushButton(QStringLiteral("HAPUS"));
    auto* Command2 = new QPushButton(QStringLiteral("TUTUP"));
    auto* cmdimpor = new QPushButton(QStringLiteral("Impor Daftar Kelas..."));
    Command1->setObjectName(QStringLiteral("Command1"));
    Command2->setObjectName(QStringLiteral("Command2"));
    cmdimpor->setObjectName(QStringLiteral("cmdimporkelas"));
    Command1->setAccessibleName(QStringLiteral("HAPUS"));
    Command2->setAccessibleName(QStringLiteral("TUTUP"));
    cmdimpor->setAccessibleName(QStringLiteral("Impor Daftar Kelas"));
    cmdimpor->setToolTip(
        QStringLiteral("Berkas CSV: id, nama, kelas, kode warna (boleh kosong), password (boleh "
                       "kosong: dibuat otomatis)"));
    for (QPushButton* b : {Command1, Command2, cmdimpor}) {
        b->setAutoDefault(false);
    }
    Command1_ = Command1;
    cmdimpor_ = cmdimpor;
    cmdguru_ = new QPushButton(QStringLiteral("Login Guru..."));
    cmdguru_->setObjectName(QStringLiteral("cmdloginguru"));
    cmdguru_->setAutoDefault(false);
    connect(cmdguru_, &QPushButton::clicked, this, &ParticipantListDialog::askTeachersLogin);
    lbguru_ = new QLabel(ParticipantList::kTeacherOnly);
    lbguru_->setObjectName(QStringLiteral("lbguru"));
    lbguru_->setWordWrap(true);
    connect(cmdimpor, &QPushButton::clicked, this, [this, &messages] {
        if (ClassListImportDialog::run(gateway_, messages, this)) {
            logic_.loaddaftarnama();
        }
    });
    connect(Command1, &QPushButton::clicked, this, [this] { logic_.hapus(); });
    connect(Command2, &QPushButton::clicked, this, [this] { logic_.tutup(); });
    connect(&logic_, &ParticipantList::closeRequested, this, &QDialog::accept);
    connect(&logic_, &ParticipantList::stateChanged, this, &ParticipantListDialog::render);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cmdguru_);
    buttons->addWidget(cmdimpor);
    buttons->addStretch();
    buttons->addWidget(Command1);
    buttons->addWidget(Command2);
    auto* root = new QVBoxLayout(this);
    root->addWidget(DataGrid1_);
    root->addWidget(lbguru_);
    root->addLayout(buttons);
    render();
}

void ParticipantListDialog::showModal(store::DbGateway& gateway, Messages& messages,
                                      QWidget* parent) {
    ParticipantListDialog dialog(gateway, messages, parent);
    dialog.logic().loaddaftarnama();
    dialog.exec();
}

ParticipantListDialog* ParticipantListDialog::showBeside(store::DbGateway& gateway,
                                                         Messages& messages, QWidget* parent) {
    auto* dialog = new ParticipantListDialog(gateway, messages, parent);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->logic().loaddaftarnama();
    dialog->show();
    return dialog;
}

void ParticipantListDialog::askTeachersLogin() {
    QDialog ask(this);
    ask.setWindowTitle(QStringLiteral("Login Guru"));
    auto* user = new QLineEdit;
    auto* password = new QLineEdit;
    password->setEchoMode(QLineEdit::Password);
    user->setObjectName(QStringLiteral("txtguru"));
    password->setObjectName(QStringLiteral("txtpassguru"));
    auto* form = new QFormLayout(&ask);
    form->addRow(QStringLiteral("User ID"), user);
    form->addRow(QStringLiteral("Password"), password);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::accepted, &ask, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, &ask, &QDialog::reject);
    form->addRow(buttons);
    if (ask.exec() == QDialog::Accepted) {
        logic_.loginGuru(user->text(), password->text());
    }
}

void ParticipantListDialog::render() {
    // Deleting and importing are offered on the teacher's account only.
    const bool manage = logic_.state().manage;
    Command1_->setEnabled(manage);
    cmdimpor_->setEnabled(manage);
    lbguru_->setVisible(!manage);
    cmdguru_->setVisible(!manage);
    const int row = logic_.state().currentRow;
    model_.reload();
    if (row >= 0) {
        DataGrid1_->selectRow(row);
    }
}

}  // namespace zun::ui
