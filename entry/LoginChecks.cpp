/*
 * Turns the participant login's conditions into message-box refusals: loginPrecheck tests the
 * local choices and the connection, refusalForStatus maps a record's status code, and
 * tooManyAttemptsText words a lockout.
 */
#include "entry/LoginChecks.h"

namespace zun::entry {

std::optional<LoginRefusal> loginPrecheck(const QString& session, const QString& packageIndex,
                                          bool connected) {
    // The checks run in this order, so with nothing chosen and no connection the session's message
    // is the one returned.
    if (session.isEmpty()) {
        return LoginRefusal{QStringLiteral("Babak Kualifikasi Belum Terisi"),
                            QStringLiteral("Info"), MessageIcon::Information};
    }
    if (packageIndex.isEmpty()) {
        return LoginRefusal{QStringLiteral("Indek Paket Soal Belum Terisi"), QStringLiteral("Info"),
                            MessageIcon::Information};
    }
    if (!connected) {
        return LoginRefusal{QStringLiteral("Belum Tersambung Ke Server"), QString(),
                            MessageIcon::None};
    }
    return std::nullopt;
}

std::optional<LoginRefusal> refusalForStatus(const QString& status) {
    const QString info = QStringLiteral("Informasi");
    // Only the exact text "M" passes, and the comparison is case-sensitive, so "m" falls through
    // to the last refusal.
    if (status == QStringLiteral("M")) {
        return std::nullopt;
    }
    if (status == QStringLiteral("S")) {
        return LoginRefusal{
            QStringLiteral("Maaf!!! Anda sudah menyelesaikan ujian pada paket ini."), info,
            MessageIcon::None};
    }
    if (status == QStringLiteral("Race")) {
        return LoginRefusal{QStringLiteral("Anda tidak diijinkan karena user ini sedang login"),
                            info, MessageIcon::Critical};
    }
    // Any other status, the empty one included, gets this refusal.
    return LoginRefusal{QStringLiteral("Maaf!!! Anda belum diijinkan ujian hubungi Admin"), info,
                        MessageIcon::None};
}

// The wait is put in as a plain number: 30 gives "Coba lagi dalam 30 detik."
QString tooManyAttemptsText(int waitSeconds) {
    return QStringLiteral("Terlalu banyak percobaan login. Coba lagi dalam %1 detik.")
        .arg(waitSeconds);
}

}  // namespace zun::entry
