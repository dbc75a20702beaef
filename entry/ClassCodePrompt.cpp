/*
 * Asks a pupil for the class code through the Messages service and stores it as the pupils'
 * password in config.ini, or tells the pupil that the server refused the code just typed.
 */
#include "entry/ClassCodePrompt.h"

#include "config/ClassCode.h"

namespace zun::entry {
namespace {

// Shared by the prompt and the refusal message so both say where the code is shown.
const QString kWhereShown = QStringLiteral(
    "Kode Kelas tertulis di layar \"Kontrol Paket\" komputer guru (contoh: KMR7P-X3DHA).");

}  // namespace

bool askForClassCode(Messages& messages, const QString& home, ClassCodeReason reason) {
    // Only Missing gets the "not stored yet" wording; any other reason reads as a refusal by the
    // server.
    const QString why = reason == ClassCodeReason::Missing
                            ? QStringLiteral("Komputer ini belum menyimpan Kode Kelas.")
                            : QStringLiteral(
                                  "Server menolak Kode Kelas yang tersimpan di "
                                  "komputer ini (mungkin guru membuat kode baru).");
    // The dialog title is the class code's name, and the box starts empty.
    const std::optional<QString> typed =
        messages.inputBox(why + u'\n' + kWhereShown + QStringLiteral("\nKetik Kode Kelas:"),
                          QString::fromLatin1(config::kClassCodeName), QString());
    if (!typed) {
        return false;
    }
    const QString password = config::pupilPasswordFromTyped(*typed);
    // A typed text that pupilPasswordFromTyped turns into an empty string counts as cancelled, and
    // nothing is written.
    if (password.isEmpty()) {
        return false;
    }
    // A failed write is reported, and false keeps the caller from retrying the login with the old
    // code.
    if (!config::storePupilPassword(home, password)) {
        messages.show(QStringLiteral("Kode Kelas tidak dapat disimpan di config.ini komputer ini."),
                      QString::fromLatin1(config::kClassCodeName), MessageIcon::Critical);
        return false;
    }
    return true;
}

void tellWrongClassCode(Messages& messages) {
    messages.show(QStringLiteral("Kode Kelas salah: server menolaknya.\n") + kWhereShown +
                      QStringLiteral("\nTanyakan kodenya lagi kepada guru, lalu klik Masuk."),
                  QString::fromLatin1(config::kClassCodeName), MessageIcon::Critical);
}

}  // namespace zun::entry
