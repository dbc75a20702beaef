/*
 * Runs the participant grid on the gateway's current database account. The constructor derives
 * manage from that account, loaddaftarnama and hapus read or change rows, and loginGuru can switch
 * the shared gateway to the teacher's account. pending_ lets one read, login or deletion run at a
 * time. A switch made by loginGuru is undone when the login is refused or the list is destroyed,
 * so other screens go on with the pupils' account.
 */
#include "registry/ParticipantList.h"

#include "registry/ServerReason.h"
#include "store/ConnectionLost.h"
#include "store/RegistryOperations.h"

namespace zun::registry {
namespace {
const QString kTitleConfirm = QStringLiteral("Konfirmasi");
const QString kTitleList = QStringLiteral("Daftar Pengguna");
}  // namespace

const QString ParticipantList::kTeacherOnly = QStringLiteral(
    "Menghapus peserta dan mengimpor daftar kelas hanya untuk guru: klik \"Login Guru...\" "
    "(di komputer guru), atau masuk sebagai guru lalu pilih \"Daftar Peserta / Impor "
    "Kelas...\" di Kontrol Paket.");

ParticipantList::ParticipantList(store::DbGateway& gateway, Messages& messages, QObject* parent)
    : QObject(parent), db_(gateway), messages_(messages) {
    db_.forDialog();  // its screen is a modal dialog
    // The account the program works with decides: the pupils' account may neither read the
    // table nor change it, so the list reads its view and offers no change there.
    state_.manage = db_.gateway().account() == config::DbAccount::Teacher;
}

// Only a switch made here is undone; a list opened on the teacher's account leaves the gateway as
// it found it.
ParticipantList::~ParticipantList() {
    // The teacher's account served this list only: the screen that opened it goes on with
    // the pupils'.
    if (teacherLoggedIn_) {
        db_.gateway().useAccount(config::DbAccount::Pupils);
        db_.gateway().reconnect();
    }
}

bool ParticipantList::loginGuru(const QString& userId, const QString& password) {
    // A list that already manages returns true at once; a call while busy returns false without
    // switching accounts.
    if (state_.manage || !pending_.start()) {
        return state_.manage;
    }
    // The shared gateway itself is switched and reconnected before the check, so the server sees
    // the teacher's account. Every screen on this gateway uses that account until it is switched
    // back.
    db_.gateway().useAccount(config::DbAccount::Teacher);
    db_.gateway().reconnect();
    db_.ask<store::TeacherListCheck>(
        QString(), store::openParticipantList(userId, password),
        [this](const store::Answer<store::TeacherListCheck>& a) {
            // Let in only when the check was answered and the account has the rights. A known user
            // without them still ends on the pupils' account.
            const bool in = a.outcome.done() && a.value.rights;
            pending_.finish(in);
            if (in) {
                teacherLoggedIn_ = true;
                state_.manage = true;
                // The check's answer already holds the rows, so no separate read is needed.
                setRows(a.value.rows);
                return;
            }
            // The pupils' account is restored before any message, whichever branch below explains
            // the refusal.
            backToPupils();
            if (a.outcome.connectionLost()) {
                messages_.show(withServerReason(QStringLiteral("Akun guru di config.ini tidak "
                                                               "dapat masuk ke server"),
                                                a.outcome),
                               QStringLiteral("Hak Akses"), MessageIcon::Critical);
            } else if (!a.outcome.done()) {
                messages_.show(withServerReason(QStringLiteral("Login Guru Gagal"), a.outcome),
                               QStringLiteral("Hak Akses"), MessageIcon::Critical);
            } else if (!a.value.known) {
                // The server answered but did not know this user id and password.
                messages_.show(QStringLiteral("User atau Password Kamu Salah"), QString(),
                               MessageIcon::Critical);
            } else {
                // The user is known, but the answer gave no right to administer.
                messages_.show(QStringLiteral("Akun database di config.ini (\"User\", "
                                              "\"Password\") bukan akun guru: impor dan hapus "
                                              "hanya di komputer guru."),
                               QStringLiteral("Hak Akses"), MessageIcon::Critical);
            }
        });
    return pending_.returned(false);
}

void ParticipantList::backToPupils() {
    db_.gateway().useAccount(config::DbAccount::Pupils);
    db_.gateway().reconnect();
}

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
        QStringLiteral("participants"), store::readParticipants(state_.manage),
        [this](const store::Answer<QList<store::Participant>>& a) {
            pending_.finish(a.outcome.done());
            if (a.outcome.done()) {
                setRows(a.value);
            } else if (a.outcome.connectionLost()) {
                store::tellConnectionLost(messages_, db_.gateway(), a.outcome);
            } else {
                messages_.show(withServerReason(QStringLiteral("Daftar Peserta Tidak Dapat "
                                                               "Dibaca"),
                                                a.outcome),
                               kTitleList, MessageIcon::Critical);
            }
        });
    return pending_.returned(true);
}

void ParticipantList::setRows(const QList<store::Participant>& rows) {
    state_.rows = rows;
    // An empty list has no current row.
    state_.currentRow = rows.isEmpty() ? -1 : 0;
    emit stateChanged();
}

void ParticipantList::setCurrentRow(int row) {
    // Any out-of-range row means no current row, which hapus then refuses.
    state_.currentRow = (row >= 0 && row < state_.rows.size()) ? row : -1;
}

bool ParticipantList::hapus() {
    // Checked first, so a click while busy neither asks nor shows a message.
    if (pending_.busy()) {
        return false;
    }
    if (!state_.manage) {
        messages_.show(kTeacherOnly, kTitleList, MessageIcon::Information);
        return false;
    }
    if (state_.currentRow < 0) {
        messages_.show(QStringLiteral("Tidak Ada Data yang Terpilih"), kTitleConfirm,
                       MessageIcon::Information);
        return false;
    }
    // The row is fixed before the question, so what was asked about is what goes.
    const QString id = state_.rows.at(state_.currentRow).id;
    if (!messages_.askYesNo(QStringLiteral("Apakah ingin menghapus data yang terpilih"),
                            QStringLiteral("Pertanyaaan"), MessageIcon::Question)) {
        messages_.show(QStringLiteral("Batal Menghapus Data"), kTitleConfirm,
                       MessageIcon::Information);
        return false;
    }
    // The index is kept to put the current row back near the deleted one once the new list comes.
    const int keep = state_.currentRow;
    // Its result is not needed, since busy was ruled out above.
    pending_.start();
    db_.ask<QList<store::Participant>>(
        QString(), store::removeParticipant(id),
        [this, keep](const store::Answer<QList<store::Participant>>& a) {
            pending_.finish(a.outcome.done());
            if (a.outcome.connectionLost()) {
                store::tellConnectionLost(messages_, db_.gateway(), a.outcome);
                return;
            }
            if (!a.outcome.done()) {
                messages_.show(
                    withServerReason(QStringLiteral("Data Tidak Dapat Dihapus"), a.outcome),
                    kTitleConfirm, MessageIcon::Critical);
                return;
            }
            // setRows makes the first row current; the kept index then moves to the row now there,
            // clamped to the last. Deleting index 4 of 5 rows gives min(4, 3) = 3, and deleting
            // the only row gives min(0, -1) = -1, no current row.
            setRows(a.value);
            setCurrentRow(std::min(keep, static_cast<int>(state_.rows.size()) - 1));
            // Announces again, since the current row changed after setRows' own stateChanged.
            emit stateChanged();
            messages_.show(QStringLiteral("Data Berhasil Dihapus"), kTitleConfirm,
                           MessageIcon::Information);
        });
    return pending_.returned(false);
}

}  // namespace zun::registry
