// Session setup and enrolment of the administrator's screen.
#include <algorithm>
#include <cmath>

#include "admin/PaketLogic.h"
#include "store/AdminStore.h"
#include "store/Participants.h"
#include "store/RaceStore.h"
#include "store/SessionStore.h"
#include "store/Sql.h"

namespace zun::admin {
namespace {

const QString kEmptyTitle = QStringLiteral("");

}  // namespace

PaketLogic::PaketLogic(PaketDeps deps, QObject* parent)
    : QObject(parent),
      deps_(std::move(deps)),
      results_(this),
      gateway_(store::DbGateway::synchronous(deps_.connection, deps_.clock)),
      clock_(deps_.app, deps_.clock, *gateway_) {}

void PaketLogic::open() {
    deps_.connection.bukakoneksi();
    cekadafilekonfig();
    loadkodesirkuit();
    s_.Text2 = deps_.clock.today().toString(QStringLiteral("dd/MM/yyyy"));
    describeSelected();
    emit stateChanged();
    offerTakeover();
}

bool PaketLogic::isSingleRole() const {
    return deps_.app.roleCode == QStringLiteral("tunggal");
}

void PaketLogic::databaseFailure(const QString& what) {
    deps_.messages.show(what + QStringLiteral("\nPeriksa koneksi ke server database."),
                        QStringLiteral("Peringatan"), MessageIcon::Critical);
}

bool PaketLogic::acceptNumberKey(int code) {
    if ((code >= 32 && code <= 47) || (code >= 58 && code <= 126)) {
        deps_.messages.show(QStringLiteral("Isi Berupa Angka! Coba Lagi!"), QString(),
                            MessageIcon::None);
        return false;
    }
    return true;
}

void PaketLogic::setTimelimit(const QString& text) {
    s_.timelimit = text.isEmpty() ? QStringLiteral("1") : text;
}

void PaketLogic::loadkodesirkuit() {
    try {
        s_.sirkuitItems = store::circuitCodes(db());
    } catch (const store::DbError&) {
        s_.sirkuitItems.clear();
    }
    if (s_.sirkuitItems.size() >= 2) {
        s_.txt_sirkuit = s_.sirkuitItems.at(1);
    } else if (s_.sirkuitItems.size() == 1) {
        s_.txt_sirkuit = s_.sirkuitItems.front();
    } else {
        s_.txt_sirkuit.clear();
    }
}

QString PaketLogic::nextCode(const QString& prefix, const QString& greatest) const {
    if (greatest.isEmpty()) {
        return prefix + QStringLiteral("-0001");
    }
    // The store only returns codes ending in four digits. After 9999 the number wraps to
    // 0000, as the four-digit code has no room for more.
    const int n = greatest.right(4).toInt() + 1;
    return prefix + QLatin1Char('-') + (QStringLiteral("000") + QString::number(n)).right(4);
}

void PaketLogic::autokoderace() {
    try {
        s_.txt_koderace =
            nextCode(QStringLiteral("R"),
                     store::greatestRaceCode(db(), QStringLiteral("R"), deps_.app.loggedUserId));
    } catch (const store::DbError&) {
        // The previous code stays; the next call tries again.
    }
    emit stateChanged();
}

void PaketLogic::autokoderacegroup() {
    try {
        s_.txt_koderace = nextCode(
            QStringLiteral("G"), store::greatestRaceCode(db(), QStringLiteral("G"), std::nullopt));
    } catch (const store::DbError&) {
    }
    emit stateChanged();
}

void PaketLogic::freshRaceCode() {
    if (isSingleRole()) {
        autokoderace();
    } else {
        autokoderacegroup();
    }
}

bool PaketLogic::validasi() {
    if (s_.txt_sirkuit.isEmpty() || s_.txt_durasi.isEmpty() || s_.txt_maxsalah.isEmpty() ||
        s_.txt_maxbypass.isEmpty() || s_.timelimit.isEmpty()) {
        deps_.messages.show(QStringLiteral("Terdapat Isian yang Masing Kosong Periksa Kembali"),
                            QStringLiteral("Peringatan"), MessageIcon::Critical);
        return false;
    }
    // The number boxes filter typed keys, but a pasted text or a hand-edited
    // settingpaket.txt can still hold something else: refuse it here, before anything is
    // written, rather than as a failed database write.
    for (const QString* box : {&s_.txt_durasi, &s_.txt_maxsalah, &s_.txt_maxbypass}) {
        bool whole = false;
        box->trimmed().toInt(&whole);
        if (!whole) {
            deps_.messages.show(QStringLiteral("Isi Berupa Angka! Coba Lagi!"), QString(),
                                MessageIcon::None);
            return false;
        }
    }
    return true;
}

void PaketLogic::loadActiveSession() {
    try {
        const auto active = store::lookupActiveSession(db());
        // Without an active row the clock has nothing to write to.
        deps_.app.activeSessionId = active ? active->raceCode : QString();
        if (active && !s_.Check3) {
            deps_.app.elapsedSeconds = active->wkt;
        }
    } catch (const store::DbError&) {
    }
}

void PaketLogic::setCheck3(bool checked) {
    s_.Check3 = checked;
    s_.koderaceReadOnly = checked;
    if (checked) {
        freshRaceCode();
    } else {
        loadActiveSession();
    }
    emit stateChanged();
}

void PaketLogic::mulaiMain() {
    simpanfilekonfig();
    if (!validasi()) {
        return;
    }
    // A group session still running is ended as a stop before the new one takes its row:
    // its pupils would otherwise race on with a clock nobody counts. (A single machine's
    // earlier race has nobody left racing in it.)
    const bool group = deps_.app.roleCode == QStringLiteral("server");
    std::optional<QString> replacing = group ? runningSession() : std::nullopt;
    if (replacing &&
        !deps_.messages.askYesNo(QStringLiteral("Lomba ") + *replacing +
                                     QStringLiteral(" Masih Berlangsung.\rHentikan Lomba Itu "
                                                    "dan Mulai Lomba Baru?"),
                                 QStringLiteral("Pertanyaan"), MessageIcon::Question)) {
        return;
    }
    if (group) {
        enrolGroup(replacing);
    } else {
        enrolSingle(replacing);
    }
    emit stateChanged();
}

namespace {

store::Enrolment enrolmentOf(const PaketState& s, const AppState& app, const Clock& clock,
                             const std::function<double()>& random, const QString& participant) {
    store::Enrolment e;
    e.date = clock.today();
    e.raceCode = s.txt_koderace;
    e.packageCode = app.currentPackageCode;
    e.circuitCode = s.txt_sirkuit;
    e.participantId = participant;
    e.minutes = s.txt_durasi;
    e.maxWrong = s.txt_maxsalah;
    e.maxBypass = s.txt_maxbypass;
    e.orderNumber = std::clamp(static_cast<int>(std::floor(random() * 10)), 0, 9);
    return e;
}

store::SessionSetup sessionOf(const PaketState& s) {
    return {s.txt_koderace, s.txt_maxbypass, s.txt_maxsalah, s.txt_durasi};
}

// The waiting seconds typed into the input box; 20 when the answer is not a usable number.
int32_t waitingSeconds(const std::optional<QString>& answer) {
    if (!answer) {
        return 20;
    }
    bool ok = false;
    QString t = answer->trimmed();
    double v = t.toDouble(&ok);
    if (!ok) {
        v = QString(t).replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
    }
    if (!ok || !std::isfinite(v) || std::fabs(v) > 1e9) {
        return 20;
    }
    return static_cast<int32_t>(std::nearbyint(v));  // halves to even
}

}  // namespace

void PaketLogic::enrolGroup(const std::optional<QString>& replacing) {
    if (!deps_.messages.askYesNo(
            QStringLiteral("Apakah Kamu Ingin Mendaftarkan Peserta Lomba Pada Sesi ini?"),
            kEmptyTitle, MessageIcon::Question)) {
        return;
    }
    emit groupPickRequested();
    if (s_.lstgrup.isEmpty()) {
        return;
    }
    try {
        store::inTransaction(db(), [&] {
            if (replacing) {
                store::stopSession(db(), *replacing);
            }
            store::writeSessionRow(db(), sessionOf(s_));
            for (const QString& participant : s_.lstgrup) {
                store::insertRaceRecord(
                    db(), enrolmentOf(s_, deps_.app, deps_.clock, deps_.random, participant));
            }
        });
    } catch (const store::DbError&) {
        databaseFailure(
            QStringLiteral("Pendaftaran Peserta Gagal, Tidak Ada Peserta yang "
                           "Didaftarkan."));
        return;
    }
    deps_.messages.show(QStringLiteral("Update Sebanyak ") + QString::number(s_.lstgrup.size()) +
                            QStringLiteral(" Berhasil Didaftarkan"),
                        kEmptyTitle, MessageIcon::Information);
    emit hideRequested();
    loadActiveSession();
    const auto answer =
        deps_.messages.inputBox(QStringLiteral("Berapa detik waktu tunggu?"), kEmptyTitle, {});
    clock_.start(-waitingSeconds(answer));
    s_.Timer2 = true;
    prepareRaceContext();
    emit raceScreenRequested(s_.txt_koderace);
}

void PaketLogic::enrolSingle(const std::optional<QString>& replacing) {
    bool unknownManualCode = false;
    try {
        store::inTransaction(db(), [&] {
            if (replacing) {
                store::stopSession(db(), *replacing);
            }
            const int records = store::raceRecordCount(db());
            store::writeSessionRow(db(), sessionOf(s_));
            const store::Enrolment e =
                enrolmentOf(s_, deps_.app, deps_.clock, deps_.random, deps_.app.loggedUserId);
            if (records == 0 || s_.Check3) {
                store::insertRaceRecord(db(), e);
                return;
            }
            // A code typed by hand repeats an earlier race of this participant.
            const auto id = store::findRaceRecord(db(), s_.txt_koderace, deps_.app.loggedUserId);
            if (!id) {
                unknownManualCode = true;  // the session row stays written
                return;
            }
            store::rewriteRaceRecord(db(), *id, e);
        });
    } catch (const store::DbError&) {
        databaseFailure(QStringLiteral("Pendaftaran Lomba Gagal, Data Tidak Disimpan."));
        return;
    }
    if (unknownManualCode) {
        deps_.messages.show(
            QStringLiteral("Kode Race Yang Diisi Manual Belum Pernah Dipakai Sebelumnya"),
            kEmptyTitle, MessageIcon::Critical);
        return;
    }
    deps_.messages.show(QStringLiteral("Update Berhasil"), kEmptyTitle, MessageIcon::Information);
    loadActiveSession();
    emit hideRequested();
    clock_.start(0);
    s_.Timer2 = true;
    prepareRaceContext();
    emit raceScreenRequested(s_.txt_koderace);
}

void PaketLogic::prepareRaceContext() {
    // Called as the clock starts for this race.
    s_.clockRaceCode = s_.txt_koderace;
    fillRaceContext(s_.txt_koderace, s_.txt_sirkuit);
}

void PaketLogic::fillRaceContext(const QString& raceCode, const QString& circuitCode) {
    RaceContext& race = deps_.app.race;
    race.participantId = deps_.app.loggedUserId;
    // The name finds the participant's own line in the standings, as after a client's login.
    race.participantName.clear();
    race.chosenSessionId = raceCode;
    race.raceRecordCode = raceCode;
    race.circuitCode = circuitCode;
    race.packageCode = deps_.app.currentPackageCode;
    try {
        if (const auto participant = store::findParticipant(db(), race.participantId)) {
            race.participantName = participant->nama;
        }
    } catch (const store::DbError&) {
        // Without the name the race runs; only the own line is not marked.
    }
    try {
        if (const auto package = store::currentPackage(db())) {
            race.packageCode = package->code;
            race.negativesFlag = package->negatives;
            race.lowerBound = package->lowerBound;
            race.rangeLimit = package->rangeLimit;
        }
    } catch (const store::DbError&) {
        // The race screen rereads the package row on its own timer.
    }
}

void PaketLogic::logout() {
    // The screen closes, and its timers with it.
    s_.Timer1 = false;
    s_.Timer3 = false;
    s_.Timer2 = false;
    clock_.stop();
    emit logoutRequested();
}

}  // namespace zun::admin
