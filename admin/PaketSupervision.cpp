// The session clock, group watching and race control.
#include "admin/PaketLogic.h"
#include "store/SessionStore.h"
#include "store/Sql.h"

namespace zun::admin {

void PaketLogic::tickTimer2() {
    if (!clock_.running()) {
        s_.Timer2 = false;
        return;
    }
    // A server that went away and came back needs a new connection; reopened quietly, as
    // a box every second would bury the screen.
    if (clock_.connectionLost()) {
        deps_.connection.reopenQuietly();
    }
    clock_.tick(db());
    s_.title = clock_.title();
    if (!clock_.frameCaption().isEmpty()) {
        s_.Frame2 = clock_.frameCaption();
    }
    s_.Timer2 = clock_.running();
    emit stateChanged();
}

void PaketLogic::setChkpantau(bool checked) {
    if (checked) {
        if (!deps_.messages.askYesNo(
                QStringLiteral("Hanya Diaktifkan Apabila Sedang Berlangsung Lomba Kelompok\r"
                               "Apa Kamu Ingin Mengaktifkannya?"),
                QStringLiteral("Pertanyaan"), MessageIcon::Question)) {
            deps_.messages.show(QStringLiteral("Terjadi Pembatalan"), QStringLiteral("Konfirmasi"),
                                MessageIcon::Information);
            s_.chkpantau = false;
            emit stateChanged();
            return;
        }
        s_.chkpantau = true;
        // History cannot be deleted while it is being watched.
        s_.cmdHAPUSEnabled = false;
        s_.Check2Enabled = false;
        s_.Check2 = false;
        s_.Timer3 = true;
    } else {
        s_.chkpantau = false;
        s_.Timer3 = false;
        s_.cmdHAPUSEnabled = true;
        s_.Check2Enabled = true;
    }
    emit stateChanged();
}

void PaketLogic::kontrollomba(const QString& code) {
    if (deps_.app.activeSessionId.isEmpty()) {
        loadActiveSession();
    }
    if (deps_.app.activeSessionId.isEmpty()) {
        deps_.messages.show(QStringLiteral("Tidak Ada Sesi Lomba yang Aktif"),
                            QStringLiteral("Informasi"), MessageIcon::Exclamation);
        return;
    }
    try {
        store::writeKendali(db(), deps_.app.activeSessionId, code);
    } catch (const store::DbError&) {
        databaseFailure(QStringLiteral("Perintah Kontrol Lomba Gagal Dikirim."));
    }
}

void PaketLogic::pauseRace() {
    kontrollomba(QStringLiteral("P"));
}

void PaketLogic::resumeRace() {
    kontrollomba(QStringLiteral("R"));
}

void PaketLogic::stopRace() {
    if (!deps_.messages.askYesNo(QStringLiteral("Apakah Kamu Ingin Menghentikan Lomba?"),
                                 QStringLiteral("Tanya"), MessageIcon::Question)) {
        return;
    }
    kontrollomba(QStringLiteral("S"));
}

}  // namespace zun::admin
