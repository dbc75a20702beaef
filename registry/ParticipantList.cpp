#include "registry/ParticipantList.h"

#include "store/ConnectionLost.h"

namespace zun::registry {
namespace {
const QString kTitleConfirm = QStringLiteral("Konfirmasi");
}

ParticipantList::ParticipantList(store::GatewayRef gateway, Messages& messages, QObject* parent)
    : QObject(parent), gateway_(std::move(gateway)), db_(gateway_.get()), messages_(messages) {
    db_.forDialog();  // its screen is a modal dialog
}

ParticipantList::~ParticipantList() = default;

QList<GridColumn> ParticipantList::columns() {
    return {
        {QStringLiteral("USER ID"), 1300},
        {QStringLiteral("NAMA PENGGUNA"), 4000},
        {QStringLiteral("KODE WARNA"), 1000},
    };
}

bool ParticipantList::loaddaftarnama() {
    if (!pending_.start()) {
        return true;  // the grid asked before is still on its way
    }
    db_.ask<QList<store::Participant>>(
        QStringLiteral("participants"),
        [](const QSqlDatabase& db) { return store::listParticipants(db); },
        [this](const store::Answer<QList<store::Participant>>& a) {
            pending_.finish(a.outcome.done());
            if (a.outcome.done()) {
                setRows(a.value);
            } else {
                store::tellConnectionLost(messages_, db_.gateway(), a.outcome);
            }
        });
    return pending_.returned(true);
}

void ParticipantList::setRows(const QList<store::Participant>& rows) {
    state_.DataGrid1 = rows;
    state_.currentRow = rows.isEmpty() ? -1 : 0;
    emit stateChanged();
}

void ParticipantList::setCurrentRow(int row) {
    state_.currentRow = (row >= 0 && row < state_.DataGrid1.size()) ? row : -1;
}

bool ParticipantList::hapus() {
    if (pending_.busy()) {
        return false;
    }
    if (state_.currentRow < 0) {
        messages_.show(QStringLiteral("Tidak Ada Data yang Terpilih"), kTitleConfirm,
                       MessageIcon::Information);
        return false;
    }
    // The row is fixed before the question, so what was asked about is what goes.
    const QString id = state_.DataGrid1.at(state_.currentRow).id;
    if (!messages_.askYesNo(QStringLiteral("Apakah ingin menghapus data yang terpilih"),
                            QStringLiteral("Pertanyaaan"), MessageIcon::Question)) {
        messages_.show(QStringLiteral("Batal Menghapus Data"), kTitleConfirm,
                       MessageIcon::Information);
        return false;
    }
    const int keep = state_.currentRow;
    pending_.start();
    db_.ask<QList<store::Participant>>(
        QString(),
        [id](const QSqlDatabase& db) {
            store::deleteParticipant(db, id);
            return store::listParticipants(db);
        },
        [this, keep](const store::Answer<QList<store::Participant>>& a) {
            pending_.finish(a.outcome.done());
            if (!a.outcome.done()) {
                store::tellConnectionLost(messages_, db_.gateway(), a.outcome);
                return;
            }
            setRows(a.value);
            setCurrentRow(std::min(keep, static_cast<int>(state_.DataGrid1.size()) - 1));
            emit stateChanged();
            messages_.show(QStringLiteral("Data Berhasil Dihapus"), kTitleConfirm,
                           MessageIcon::Information);
        });
    return pending_.returned(false);
}

}  // namespace zun::registry
