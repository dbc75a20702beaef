/*
 * Asks the administrator to confirm, then sends allowRelogin through a DbClient that its own
 * callback keeps alive, and reports the Release result as a message. Only Released sets the done
 * flag and calls released.
 */
#include "entry/Rejoin.h"

#include <memory>

#include "store/EntryOperations.h"

namespace zun::entry {

bool letParticipantRejoin(store::DbGateway& gateway, Messages& messages, const QString& raceCode,
                          const QString& participantId, std::function<void()> released) {
    const QString title = QStringLiteral("Login Ulang");
    if (!messages.askYesNo(QStringLiteral("Izinkan %1 login ulang ke race %2?\nLakukan hanya "
                                          "bila program peserta ini sudah tertutup.")
                               .arg(participantId, raceCode),
                           title, MessageIcon::Question)) {
        return false;
    }
    // The answer may come after this returns: the client lives until then.
    auto client = std::make_shared<store::DbClient>(gateway);
    // done is shared with the callback, so it is true on return only when the gateway answered
    // before ask returned, as a synchronous gateway does.
    auto done = std::make_shared<bool>(false);
    client->ask<store::Release>(
        QString(), store::allowRelogin(raceCode, participantId),
        [client, done, &messages, title, raceCode, participantId,
         released = std::move(released)](const store::Answer<store::Release>& a) {
            (void)client;  // kept alive by this answer, freed with it
            // Any answer that is not done gets the connection message and leaves done false.
            if (!a.outcome.done()) {
                messages.show(QStringLiteral("Status peserta tidak dapat diubah: periksa koneksi "
                                             "ke server."),
                              title, MessageIcon::Critical);
                return;
            }
            switch (a.value) {
                case store::Release::Released:
                    messages.show(QStringLiteral("%1 dapat login kembali ke race %2.")
                                      .arg(participantId, raceCode),
                                  title, MessageIcon::Information);
                    *done = true;
                    if (released) {
                        released();
                    }
                    return;
                // The message names store::kStaleAfterSeconds as the time a screen must have been
                // gone before a release is allowed.
                case store::Release::LiveScreen:
                    messages.show(QStringLiteral("%1 masih terhubung: layar lombanya masih aktif. "
                                                 "Login ulang hanya diizinkan bila program "
                                                 "peserta ini sudah tertutup atau terputus lebih "
                                                 "dari %2 detik.")
                                      .arg(participantId)
                                      .arg(store::kStaleAfterSeconds),
                                  title, MessageIcon::Exclamation);
                    return;
                // NotRacing leaves the switch and reaches the shared message that nothing changed.
                case store::Release::NotRacing:
                    break;
            }
            messages.show(QStringLiteral("%1 tidak sedang login di race %2; tidak ada yang diubah.")
                              .arg(participantId, raceCode),
                          title, MessageIcon::Information);
        });
    // With an asynchronous gateway this is false even when the release later succeeds; released is
    // how the caller learns of it then.
    return *done;
}

}  // namespace zun::entry
