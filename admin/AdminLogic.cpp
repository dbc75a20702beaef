// Session setup and enrolment of the administrator's screen.
#include <QHash>

#include "admin/AdminLogic.h"
#include "admin/Enrolment.h"

namespace zun::admin {
namespace {

const QString kEmptyTitle = QStringLiteral("");

}  // namespace

AdminLogic::AdminLogic(AdminDeps deps, QObject* parent)
    : QObject(parent),
      deps_(std::move(deps)),
      results_(this),
      db_(deps_.gateway),
      clock_(deps_.app, deps_.clock, db_.gateway()) {}

void AdminLogic::open() {
    // A server restarted since the last screen: the next request opens anew, without
    // waiting out the backoff (and without the screen's thread waiting on the network).
    db_.gateway().reconnect();
    cekadafilekonfig();
    loadkodesirkuit();
    s_.raceDate = deps_.clock.today().toString(QStringLiteral("dd/MM/yyyy"));
    describeSelected();
    emit stateChanged();
    offerTakeover();
}

bool AdminLogic::isSingleRole() const {
    return deps_.app.role == Role::Single;
}

void AdminLogic::stepFailed(const QString& what, const store::Outcome& outcome) {
    const QString why = outcome.refused() && !outcome.reason.isEmpty()
                            ? outcome.reason
                            : QStringLiteral("Periksa koneksi ke server database.");
    deps_.messages.show(what + QLatin1Char('\n') + why, QStringLiteral("Peringatan"),
                        MessageIcon::Critical);
}

bool AdminLogic::acceptNumberKey(int code) {
    if ((code >= 32 && code <= 47) || (code >= 58 && code <= 126)) {
        deps_.messages.show(QStringLiteral("Isi Berupa Angka! Coba Lagi!"), QString(),
                            MessageIcon::None);
        return false;
    }
    return true;
}

void AdminLogic::setTimelimit(const QString& text) {
    s_.modelMinutesText = text.isEmpty() ? QStringLiteral("1") : text;
}

void AdminLogic::loadkodesirkuit() {
    request(QStringLiteral("circuits"), store::readCircuits(),
            [this](const store::Answer<QStringList>& a) {
                s_.circuitCodes = a.outcome.done() ? a.value : QStringList();
                if (s_.circuitCodes.size() >= 2) {
                    s_.circuitCode = s_.circuitCodes.at(1);
                } else if (s_.circuitCodes.size() == 1) {
                    s_.circuitCode = s_.circuitCodes.front();
                } else {
                    s_.circuitCode.clear();
                }
                emit stateChanged();
            });
}

void AdminLogic::autokoderace() {
    request(QStringLiteral("racecode"),
            store::readLatestRaceCode(QStringLiteral("R"), deps_.app.loggedUserId),
            [this](const store::Answer<QString>& a) {
                if (a.outcome.done()) {
                    s_.raceCode = nextRaceCode(QStringLiteral("R"), a.value);
                }
                // Otherwise the previous code stays; the next call tries again.
                emit stateChanged();
            });
}

void AdminLogic::autokoderacegroup() {
    request(QStringLiteral("racecode"),
            store::readLatestRaceCode(QStringLiteral("G"), std::nullopt),
            [this](const store::Answer<QString>& a) {
                if (a.outcome.done()) {
                    s_.raceCode = nextRaceCode(QStringLiteral("G"), a.value);
                }
                emit stateChanged();
            });
}

void AdminLogic::freshRaceCode() {
    if (isSingleRole()) {
        autokoderace();
    } else {
        autokoderacegroup();
    }
}

bool AdminLogic::validasi() {
    if (s_.circuitCode.isEmpty() || s_.minutesText.isEmpty() || s_.maxWrongText.isEmpty() ||
        s_.maxSkipText.isEmpty() || s_.modelMinutesText.isEmpty()) {
        deps_.messages.show(QStringLiteral("Terdapat Isian yang Masing Kosong Periksa Kembali"),
                            QStringLiteral("Peringatan"), MessageIcon::Critical);
        return false;
    }
    // The number boxes filter typed keys, but a pasted text or a hand-edited
    // settingpaket.txt can still hold something else: refuse it here, before anything is
    // written, rather than as a failed database write.
    for (const QString* box : {&s_.minutesText, &s_.maxWrongText, &s_.maxSkipText}) {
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

void AdminLogic::loadActiveSession(std::function<void()> done) {
    const bool asked =
        request(QStringLiteral("active"), store::findActiveSession(),
                [this, done](const store::Answer<std::optional<store::ActiveSession>>& a) {
                    if (a.outcome.done()) {
                        applyActiveSession(a.value);
                    }
                    if (done) {
                        done();
                    }
                });
    if (!asked && done) {
        done();  // the lookup on its way brings the same row
    }
}

void AdminLogic::applyActiveSession(const std::optional<store::ActiveSession>& active) {
    // Without an active row the clock has nothing to write to.
    deps_.app.activeSessionId = active ? active->raceCode : QString();
    if (active && !s_.autoRaceCode) {
        deps_.app.elapsedSeconds = active->wkt;
    }
}

void AdminLogic::setAutoRaceCode(bool checked) {
    s_.autoRaceCode = checked;
    s_.raceCodeReadOnly = checked;
    if (checked) {
        freshRaceCode();
    } else {
        loadActiveSession();
    }
    emit stateChanged();
}

QString AdminLogic::nextFocus(const QString& element) {
    static const QHash<QString, QString> next = {
        {QStringLiteral("txt_durasi"), QStringLiteral("txt_maxsalah")},
        {QStringLiteral("txt_maxsalah"), QStringLiteral("txt_maxbypass")},
        {QStringLiteral("txt_maxbypass"), QStringLiteral("Check1")},
        {QStringLiteral("timelimit"), QStringLiteral("Command1")},
    };
    return next.value(element);
}

bool AdminLogic::setText(const QString& element, const QString& text) {
    QString* const field = element == u"txt_sirkuit"     ? &s_.circuitCode
                           : element == u"txt_koderace"  ? &s_.raceCode
                           : element == u"txt_durasi"    ? &s_.minutesText
                           : element == u"txt_maxsalah"  ? &s_.maxWrongText
                           : element == u"txt_maxbypass" ? &s_.maxSkipText
                                                         : nullptr;
    if (field == nullptr) {
        return false;
    }
    *field = text;
    return true;
}

void AdminLogic::mulaiMain() {
    if (busy_.contains(QStringLiteral("mulaiMain")) || busy_.contains(QStringLiteral("enrol"))) {
        return;  // the enrolment asked before is on its way
    }
    simpanfilekonfig();
    if (!validasi()) {
        return;
    }
    // A group session still running is ended as a stop before the new one takes its row:
    // its pupils would otherwise race on with a clock nobody counts. (A single machine's
    // earlier race has nobody left racing in it.)
    if (deps_.app.role != Role::Server) {
        enrolSingle(std::nullopt);
        emit stateChanged();
        return;
    }
    askRunningSession([this](const std::optional<QString>& replacing) {
        if (replacing &&
            !deps_.messages.askYesNo(QStringLiteral("Lomba ") + *replacing +
                                         QStringLiteral(" Masih Berlangsung.\rHentikan Lomba Itu "
                                                        "dan Mulai Lomba Baru?"),
                                     QStringLiteral("Pertanyaan"), MessageIcon::Question)) {
            return;
        }
        enrolGroup(replacing);
        emit stateChanged();
    });
}

namespace {

RaceSetup setupOf(const AdminState& s) {
    return {s.raceCode, s.circuitCode, s.minutesText, s.maxWrongText, s.maxSkipText};
}

}  // namespace

void AdminLogic::enrolGroup(const std::optional<QString>& replacing) {
    if (!deps_.messages.askYesNo(
            QStringLiteral("Apakah Kamu Ingin Mendaftarkan Peserta Lomba Pada Sesi ini?"),
            kEmptyTitle, MessageIcon::Question)) {
        return;
    }
    emit groupPickRequested();
    if (s_.lstgrup.isEmpty()) {
        return;
    }
    const std::vector<store::Enrolment> enrolments = groupEnrolments(
        setupOf(s_), deps_.app.currentPackageCode, deps_.clock.today(), s_.lstgrup, deps_.random);
    const int count = static_cast<int>(enrolments.size());
    // One transaction: a failure leaves the old race and every record as they were.
    request(QStringLiteral("enrol"),
            store::enrolGroup(replacing, sessionOf(setupOf(s_)), enrolments),
            [this, count](const store::Answer<std::optional<store::ActiveSession>>& a) {
                if (!a.outcome.done()) {
                    stepFailed(QStringLiteral("Pendaftaran Peserta Gagal, Tidak Ada Peserta yang "
                                              "Didaftarkan."),
                               a.outcome);
                    return;
                }
                deps_.messages.show(QStringLiteral("Update Sebanyak ") + QString::number(count) +
                                        QStringLiteral(" Berhasil Didaftarkan"),
                                    kEmptyTitle, MessageIcon::Information);
                emit hideRequested();
                applyActiveSession(a.value);
                const auto answer = deps_.messages.inputBox(
                    QStringLiteral("Berapa detik waktu tunggu?"), kEmptyTitle, {});
                clock_.start(-waitingSeconds(answer));
                s_.clockTicking = true;
                s_.clockRaceCode = s_.raceCode;
                emit stateChanged();
                openRaceScreen(s_.raceCode, s_.circuitCode);
            });
}

void AdminLogic::enrolSingle(const std::optional<QString>& replacing) {
    const store::Enrolment e =
        enrolmentOf(setupOf(s_), deps_.app.currentPackageCode, deps_.clock.today(),
                    deps_.app.loggedUserId, deps_.random());
    request(
        QStringLiteral("enrol"),
        store::enrolSingle(replacing, sessionOf(setupOf(s_)), e, s_.autoRaceCode),
        [this](const store::Answer<store::SingleEnrolment>& a) {
            if (!a.outcome.done()) {
                stepFailed(QStringLiteral("Pendaftaran Lomba Gagal, Data Tidak Disimpan."),
                           a.outcome);
                return;
            }
            if (a.value.unknownManualCode) {
                deps_.messages.show(
                    QStringLiteral("Kode Race Yang Diisi Manual Belum Pernah Dipakai Sebelumnya"),
                    kEmptyTitle, MessageIcon::Critical);
                return;
            }
            deps_.messages.show(QStringLiteral("Update Berhasil"), kEmptyTitle,
                                MessageIcon::Information);
            applyActiveSession(a.value.active);
            emit hideRequested();
            clock_.start(0);
            s_.clockTicking = true;
            s_.clockRaceCode = s_.raceCode;
            emit stateChanged();
            openRaceScreen(s_.raceCode, s_.circuitCode);
        });
}

void AdminLogic::openRaceScreen(const QString& raceCode,
                                const std::optional<QString>& circuitCode) {
    db_.ask<store::RaceContextRead>(
        QString(), store::readRaceContext(deps_.app.loggedUserId, raceCode, !circuitCode),
        [this, raceCode, circuitCode](const store::Answer<store::RaceContextRead>& a) {
            RaceContext& race = deps_.app.race;
            race.participantId = deps_.app.loggedUserId;
            // The name finds the participant's own line in the standings, as after a
            // client's login; without it the race runs, only the own line is not marked.
            race.participantName = a.value.participant ? a.value.participant->nama : QString();
            race.chosenSessionId = raceCode;
            race.raceRecordCode = raceCode;
            race.circuitCode = circuitCode.value_or(a.value.circuit.value_or(s_.circuitCode));
            race.packageCode = deps_.app.currentPackageCode;
            // Without the package row the race screen rereads it on its own timer.
            if (const auto& package = a.value.package) {
                race.packageCode = package->code;
                race.negativesFlag = package->negatives;
                race.lowerBound = package->lowerBound;
                race.rangeLimit = package->rangeLimit;
            }
            emit raceScreenRequested(raceCode);
        });
}

void AdminLogic::logout() {
    // The race runs on and ends on time without this program, but nobody can pause or stop
    // it until a server-role program logs in again: say so first when this program's clock
    // counts for a group race.
    const QString running = clock_.running() ? runningRace() : QString();
    if (!running.isEmpty() &&
        !deps_.messages.askYesNo(QStringLiteral("Lomba ") + running +
                                     QStringLiteral(" Masih Berlangsung dan Berakhir Tepat "
                                                    "Waktu.\rJeda dan Hentikan Lomba Baru Bisa "
                                                    "Setelah Komputer Server Login Lagi.\r"
                                                    "Tetap Logout?"),
                                 QStringLiteral("Pertanyaan"), MessageIcon::Question)) {
        return;
    }
    // The screen closes, and its timers with it.
    s_.rotationTicking = false;
    s_.watchTicking = false;
    s_.clockTicking = false;
    clock_.stop();
    emit logoutRequested();
}

}  // namespace zun::admin
