#include "registry/ParticipantList.h"

#include "store/Sql.h"

namespace zun::registry {
namespace {
const QString kTitleConfirm = QStringLiteral("Konfirmasi");
}

ParticipantList::ParticipantList(Connection& connection, Messages& messages, QObject* parent)
    : QObject(parent), connection_(connection), messages_(messages) {}

QList<GridColumn> ParticipantList::columns() {
    return {
        {QStringLiteral("USER ID"), 1300},
        {QStringLiteral("NAMA PENGGUNA"), 4000},
        {QStringLiteral("KODE WARNA"), 1000},
    };
}

bool ParticipantList::loaddaftarnama() {
    connection_.bukakoneksi();
    if (!connection_.isConnected()) {
        return false;
    }
    try {
        setRows(store::listParticipants(connection_.database()));
    } catch (const store::DbError&) {
        return false;
    }
    return true;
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
    try {
        store::deleteParticipant(connection_.database(), id);
        setRows(store::listParticipants(connection_.database()));
    } catch (const store::DbError&) {
        return false;
    }
    setCurrentRow(std::min(keep, static_cast<int>(state_.DataGrid1.size()) - 1));
    emit stateChanged();
    messages_.show(QStringLiteral("Data Berhasil Dihapus"), kTitleConfirm,
                   MessageIcon::Information);
    return true;
}

}  // namespace zun::registry
