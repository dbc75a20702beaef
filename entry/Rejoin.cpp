#include "entry/Rejoin.h"

#include "store/LoginStore.h"
#include "store/Sql.h"

namespace zun {

bool letParticipantRejoin(const QSqlDatabase& db, Messages& messages, const QString& raceCode,
                          const QString& participantId) {
    const QString title = QStringLiteral("Login Ulang");
    if (!messages.askYesNo(QStringLiteral("Izinkan %1 login ulang ke race %2?\nLakukan hanya "
                                          "bila program peserta ini sudah tertutup.")
                               .arg(participantId, raceCode),
                           title, MessageIcon::Question)) {
        return false;
    }
    try {
        switch (store::releaseStaleRecord(db, raceCode, participantId)) {
            case store::Release::Released:
                messages.show(QStringLiteral("%1 dapat login kembali ke race %2.")
                                  .arg(participantId, raceCode),
                              title, MessageIcon::Information);
                return true;
            case store::Release::LiveScreen:
                messages.show(QStringLiteral("%1 masih terhubung: layar lombanya masih aktif. "
                                             "Login ulang hanya diizinkan bila program peserta "
                                             "ini sudah tertutup atau terputus lebih dari %2 "
                                             "detik.")
                                  .arg(participantId)
                                  .arg(store::kStaleAfterSeconds),
                              title, MessageIcon::Exclamation);
                return false;
            case store::Release::NotRacing:
                break;
        }
        messages.show(QStringLiteral("%1 tidak sedang login di race %2; tidak ada yang diubah.")
                          .arg(participantId, raceCode),
                      title, MessageIcon::Information);
    } catch (const store::DbError&) {
        messages.show(QStringLiteral("Status peserta tidak dapat diubah: periksa koneksi ke "
                                     "server."),
                      title, MessageIcon::Critical);
    }
    return false;
}

}  // namespace zun
