// The session clock, group watching and race control.
#include <algorithm>
#include <cstdlib>

#include "admin/PaketLogic.h"
#include "config/Long2Time.h"
#include "store/AdminStore.h"
#include "store/SessionStore.h"
#include "store/Sql.h"

namespace zun::admin {

// Runs on each beat of Timer2. A stopped clock turns the timer off and leaves the title and frame
// untouched, so the screen keeps what it last showed.
void PaketLogic::tickTimer2() {
    if (!clock_.running()) {
        s_.Timer2 = false;
        return;
    }
    // A server that went away and came back: the clock's gateway reopens the connection
    // quietly, as a box every second would bury the screen.
    clock_.tick();
    s_.title = clock_.title();
    // An empty caption keeps the previous Frame2 text rather than blanking it.
    if (!clock_.frameCaption().isEmpty()) {
        s_.Frame2 = clock_.frameCaption();
    }
    // This is read again after tick, so a clock that ends during this tick also turns the timer
    // off.
    s_.Timer2 = clock_.running();
    emit stateChanged();
}

// Turning watching on needs a yes; a no reports the cancel and leaves chkpantau false. While
// watching, the delete button and Check2 are disabled and Check2 is cleared. Turning watching off
// enables both again but does not set Check2 back.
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

// Sends a control code to the active session. When no session is known, it looks one up once in
// the store. A failed write shows the database box and is not retried.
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

// Shared by pause, resume and stop. Returns true only when an active session was found and the
// write ran without a DbError, so callers act only after the store accepted the command.
bool PaketLogic::controlSession(const std::function<void(const QString&)>& write) {
    if (deps_.app.activeSessionId.isEmpty()) {
        loadActiveSession();
    }
    if (deps_.app.activeSessionId.isEmpty()) {
        deps_.messages.show(QStringLiteral("Tidak Ada Sesi Lomba yang Aktif"),
                            QStringLiteral("Informasi"), MessageIcon::Exclamation);
        return false;
    }
    try {
        write(deps_.app.activeSessionId);
        return true;
    } catch (const store::DbError&) {
        databaseFailure(QStringLiteral("Perintah Kontrol Lomba Gagal Dikirim."));
        return false;
    }
}

void PaketLogic::pauseRace() {
    controlSession([this](const QString& code) { store::pauseSession(db(), code); });
}

void PaketLogic::resumeRace() {
    controlSession([this](const QString& code) { store::resumeSession(db(), code); });
}

void PaketLogic::stopRace() {
    if (!deps_.messages.askYesNo(QStringLiteral("Apakah Kamu Ingin Menghentikan Lomba?"),
                                 QStringLiteral("Tanya"), MessageIcon::Question)) {
        return;
    }
    // The stop runs in its own transaction. The clock stops and the results show only when that
    // transaction committed.
    const bool stopped = controlSession([this](const QString& code) {
        store::inTransaction(db(), [&] { store::stopSession(db(), code); });
    });
    if (stopped) {
        // A stopped race has no time left to count.
        clock_.stop();
        s_.Timer2 = false;
        tampilkanhasil();
        emit stateChanged();
    }
}

// Only a server whose own clock is idle gets the offer, and only when the active session's clock
// row says it is running.
void PaketLogic::offerTakeover() {
    if (deps_.app.roleCode != QStringLiteral("server") || clock_.running()) {
        return;
    }
    std::optional<store::ActiveSession> active;
    std::optional<store::SessionClockRow> row;
    try {
        active = store::lookupActiveSession(db());
        if (active) {
            row = store::readSessionClock(db(), active->raceCode);
        }
    } catch (const store::DbError&) {
        return;  // nothing known to take over; the screen opens as usual
    }
    if (!row || !sessionRunning(*row)) {
        return;
    }
    const int32_t counter = storedCount(*row);
    // Time left is the minutes times 60 minus the counter, with a negative counter counting as
    // zero. For example, lama 5 and counter 120 give 300 - 120 = 180 seconds. The value is capped
    // at INT32_MAX before going to Long2Time.
    const qint64 left = static_cast<qint64>(row->lama) * 60 - std::max(counter, 0);
    if (!deps_.messages.askYesNo(
            QStringLiteral("Lomba ") + active->raceCode +
                QStringLiteral(" Masih Berlangsung (Sisa Waktu ") +
                Long2Time(static_cast<int32_t>(std::min<qint64>(left, INT32_MAX))) +
                QStringLiteral(").\rAmbil Alih Jam Lomba di Komputer Ini?"),
            QStringLiteral("Pertanyaan"), MessageIcon::Question)) {
        return;
    }
    // On a yes, the app points at that session and the clock continues from the stored counter
    // instead of restarting. The frame shows the raw counter, sign included, beside the time of
    // its absolute value.
    deps_.app.activeSessionId = active->raceCode;
    clock_.resume(counter);
    s_.Timer2 = true;
    s_.Frame2 = QString::number(counter) + QLatin1Char('/') + Long2Time(std::abs(counter));
    emit stateChanged();
}

// Returns the active race code only when its clock row reports it running. No active session, a
// stopped session and a database error all return nullopt, so mulaiMain then neither asks nor
// stops anything.
std::optional<QString> PaketLogic::runningSession() {
    try {
        const auto active = store::lookupActiveSession(db());
        if (!active) {
            return std::nullopt;
        }
        const auto row = store::readSessionClock(db(), active->raceCode);
        if (row && sessionRunning(*row)) {
            return active->raceCode;
        }
    } catch (const store::DbError&) {
    }
    return std::nullopt;
}

}  // namespace zun::admin
