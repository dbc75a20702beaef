// The session clock, group watching and race control.
#include <algorithm>
#include <cstdlib>

#include "admin/AdminLogic.h"
#include "config/Long2Time.h"

namespace zun::admin {

void AdminLogic::tickSessionClock() {
    if (!clock_.running()) {
        s_.clockTicking = false;
        return;
    }
    // A server that went away and came back: the clock's gateway reopens the connection
    // quietly, as a box every second would bury the screen.
    clock_.tick();
    s_.title = clock_.title();
    if (!clock_.frameCaption().isEmpty()) {
        s_.sessionCaption = clock_.frameCaption();
    }
    s_.clockTicking = clock_.running();
    emit stateChanged();
}

void AdminLogic::setWatchingGroup(bool checked) {
    if (checked) {
        if (!deps_.messages.askYesNo(
                QStringLiteral("Hanya Diaktifkan Apabila Sedang Berlangsung Lomba Kelompok\r"
                               "Apa Kamu Ingin Mengaktifkannya?"),
                QStringLiteral("Pertanyaan"), MessageIcon::Question)) {
            deps_.messages.show(QStringLiteral("Terjadi Pembatalan"), QStringLiteral("Konfirmasi"),
                                MessageIcon::Information);
            s_.watchingGroup = false;
            emit stateChanged();
            return;
        }
        s_.watchingGroup = true;
        // History cannot be deleted while it is being watched.
        s_.deleteAllButtonEnabled = false;
        s_.deleteChosenRowEnabled = false;
        s_.deleteChosenRow = false;
        s_.watchTicking = true;
    } else {
        s_.watchingGroup = false;
        s_.watchTicking = false;
        s_.deleteAllButtonEnabled = true;
        s_.deleteChosenRowEnabled = true;
    }
    emit stateChanged();
}

void AdminLogic::kontrollomba(const QString& code) {
    controlSession(QStringLiteral("kontrollomba"),
                   store::sendControlLetter(deps_.app.activeSessionId, code), {});
}

void AdminLogic::controlSession(const QString& command,
                                store::Operation<store::SessionControl> control,
                                std::function<void()> done) {
    // The lookup and the write go as one request: a known session is written at once.
    request(command, std::move(control),
            [this, done = std::move(done)](const store::Answer<store::SessionControl>& a) {
                if (!a.outcome.done()) {
                    stepFailed(QStringLiteral("Perintah Kontrol Lomba Gagal Dikirim."), a.outcome);
                    return;
                }
                if (a.value.looked) {
                    applyActiveSession(a.value.looked);
                }
                if (a.value.raceCode.isEmpty()) {
                    deps_.messages.show(QStringLiteral("Tidak Ada Sesi Lomba yang Aktif"),
                                        QStringLiteral("Informasi"), MessageIcon::Exclamation);
                    return;
                }
                if (done) {
                    done();
                }
            });
}

void AdminLogic::pauseRace() {
    controlSession(QStringLiteral("pause"), store::pauseRace(deps_.app.activeSessionId), {});
}

void AdminLogic::resumeRace() {
    controlSession(QStringLiteral("resume"), store::resumeRace(deps_.app.activeSessionId), {});
}

void AdminLogic::stopRace() {
    if (busy_.contains(QStringLiteral("stop"))) {
        return;  // the stop asked before is on its way
    }
    if (!deps_.messages.askYesNo(QStringLiteral("Apakah Kamu Ingin Menghentikan Lomba?"),
                                 QStringLiteral("Tanya"), MessageIcon::Question)) {
        return;
    }
    controlSession(QStringLiteral("stop"), store::stopRace(deps_.app.activeSessionId), [this] {
        // A stopped race has no time left to count.
        clock_.stop();
        s_.clockTicking = false;
        tampilkanhasil();
        emit stateChanged();
    });
}

void AdminLogic::offerTakeover() {
    if (deps_.app.role != Role::Server || clock_.running()) {
        return;
    }
    request(
        QStringLiteral("takeover"), store::readActiveClock(),
        [this](const store::Answer<store::StoredClock>& a) {
            // Not read: nothing known to take over; the screen stays as it opened.
            // A single machine's race has no pupils elsewhere whose clock would need a counter.
            const auto& row = a.value.row;
            if (!a.outcome.done() || !row || !sessionRunning(*row) || clock_.running() ||
                !isGroupRaceCode(a.value.active->raceCode)) {
                return;
            }
            const QString raceCode = a.value.active->raceCode;
            const int32_t counter = storedCount(*row);
            const qint64 left = static_cast<qint64>(row->lama) * 60 - std::max(counter, 0);
            if (!deps_.messages.askYesNo(
                    QStringLiteral("Lomba ") + raceCode +
                        QStringLiteral(" Masih Berlangsung (Sisa Waktu ") +
                        config::Long2Time(static_cast<int32_t>(std::min<qint64>(left, INT32_MAX))) +
                        QStringLiteral(").\rAmbil Alih Jam Lomba di Komputer Ini?"),
                    QStringLiteral("Pertanyaan"), MessageIcon::Question)) {
                // The pupils' screens count from the stored clock on their own: the race
                // ends on time, only its controls wait for a program that takes it over.
                deps_.messages.show(QStringLiteral("Lomba ") + raceCode +
                                        QStringLiteral(" Tetap Berjalan dan Berakhir Tepat "
                                                       "Waktu.\rLogin Lagi sebagai Server untuk "
                                                       "Mengambil Alih Jeda dan Hentikan Lomba."),
                                    QStringLiteral("Informasi"), MessageIcon::Exclamation);
                return;
            }
            deps_.app.activeSessionId = raceCode;
            clock_.resume(counter);
            s_.clockTicking = true;
            s_.sessionCaption =
                QString::number(counter) + QLatin1Char('/') + config::Long2Time(std::abs(counter));
            emit stateChanged();
        });
}

void AdminLogic::askRunningSession(std::function<void(const std::optional<QString>&)> then) {
    request(QStringLiteral("mulaiMain"), store::readActiveClock(),
            [then = std::move(then)](const store::Answer<store::StoredClock>& a) {
                // Not read: nothing known to replace, as when none runs.
                const auto& active = a.value.active;
                const auto& row = a.value.row;
                const bool running = a.outcome.done() && active &&
                                     isGroupRaceCode(active->raceCode) && row &&
                                     sessionRunning(*row);
                then(running ? std::optional<QString>(active->raceCode) : std::nullopt);
            });
}

}  // namespace zun::admin
