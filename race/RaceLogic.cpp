#include "race/RaceLogic.h"

#include <QUuid>
#include <cmath>
#include <cstdio>

#include "config/Long2Time.h"
#include "questions/NumberText.h"
#include "store/Sql.h"
#include "store/StandingsStore.h"

namespace zun {
namespace {

// Two reads by different ticks this close together belong to the same 800 ms.
constexpr qint64 kShareWindowMs = 400;
// A lost connection is tried again at most this often, so a missing server does not stall
// every tick on a connection attempt.
constexpr qint64 kReopenEveryMs = 1000;
// Standings re-read what was written this long before the newest write already seen: a
// write still being committed during the previous read is not missed.
constexpr int kStandingsOverlapUs = 100000;
// Every this many standings ticks the whole session is read again (rows that went away,
// names that changed).
constexpr int kFullStandingsEvery = 50;
// The record is signed as alive every this many package ticks (800 ms each): well within
// the time after which the administrator may take the screen as gone.
constexpr int kPresenceEvery = 4;

const QString kNormal = QStringLiteral("normal");
const QString kEnded = QStringLiteral("wkthabis");
const QString kInformasi = QStringLiteral("Informasi");

QString q(const std::string& s) {
    return QString::fromStdString(s);
}
std::string s(const QString& q) {
    return q.toStdString();
}

MessageIcon iconOf(questions::MessageIconKind k) {
    switch (k) {
        case questions::MessageIconKind::Critical:
            return MessageIcon::Critical;
        case questions::MessageIconKind::Exclamation:
            return MessageIcon::Exclamation;
        case questions::MessageIconKind::Information:
            return MessageIcon::Information;
    }
    return MessageIcon::None;
}

// A value held in single precision, shown as the platform shows one (7 significant digits).
double asShownSingle(float f) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.7g", static_cast<double>(f));
    return std::strtod(buf, nullptr);
}

}  // namespace

RaceLogic::RaceLogic(Connection& conn, AppState& app, Messages& messages, const Clock& clock,
                     questions::Random& random, char decimalSeparator,
                     store::AnswerJournal& journal, QObject* parent)
    : QObject(parent),
      conn_(conn),
      app_(app),
      messages_(messages),
      clock_(clock),
      separator_(decimalSeparator),
      engine_(random, decimalSeparator),
      journal_(journal) {}

// ---------------------------------------------------------------- shared reads, connection

template <typename T, typename Read>
const T& RaceLogic::shared(SharedRead<T>& slot, Consumer who, const QString& key, Read read) {
    const qint64 now = nowMs();
    const bool fresh = slot.value && slot.key == key && !slot.used.test(who) &&
                       now >= slot.readAtMs && now - slot.readAtMs < kShareWindowMs;
    if (!fresh) {
        slot.value = read();  // throws DbError: the slot keeps its previous value
        slot.key = key;
        slot.readAtMs = now;
        slot.used.reset();
    }
    slot.used.set(who);
    return *slot.value;
}

const std::vector<store::SessionRow>& RaceLogic::sessionRows(Consumer who) {
    return shared(sessionRead_, who, activeSession(),
                  [&] { return store::sessionRowsOf(conn_.database(), activeSession()); });
}

const std::optional<store::RaceRecord>& RaceLogic::ownRecord(Consumer who,
                                                             const QString& raceCode) {
    return shared(recordRead_, who, raceCode, [&] {
        return store::raceRecord(conn_.database(), raceCode, app_.race.participantId);
    });
}

void RaceLogic::keepStatementsPrepared() {
    const QSqlDatabase db = conn_.database();
    if (db.isValid() && (!prepared_ || prepared_->connectionName() != db.connectionName())) {
        prepared_.emplace(db);
    }
}

bool RaceLogic::ensureConnection() {
    if (!down_ && conn_.isConnected()) {
        return true;
    }
    const qint64 now = nowMs();
    if (lastReopenMs_ && now >= *lastReopenMs_ && now - *lastReopenMs_ < kReopenEveryMs) {
        return false;
    }
    lastReopenMs_ = now;
    if (!conn_.reopenQuietly()) {
        down_ = true;
        state_.connectionDown = true;
        return false;
    }
    down_ = false;
    state_.connectionDown = false;
    keepStatementsPrepared();
    // Whatever was read before the break may be stale.
    sessionRead_.value.reset();
    recordRead_.value.reset();
    flushPending();
    return !down_;
}

void RaceLogic::noteFailure(const std::exception& e) {
    const auto* dbError = dynamic_cast<const store::DbError*>(&e);
    if (dbError && dbError->connectionLost()) {
        down_ = true;
        state_.connectionDown = true;
    }
}

// ---------------------------------------------------------------- messages

void RaceLogic::say(const QString& text, const QString& title, MessageIcon icon) {
    messageOpen_ = true;
    emit messageOpenChanged(true);
    messages_.show(text, title, icon);
    messageOpen_ = false;
    emit messageOpenChanged(false);
}

void RaceLogic::sayQuestionMessage(const questions::Message& m) {
    say(q(m.text), m.title ? q(*m.title) : QString(), iconOf(m.icon));
}

// ---------------------------------------------------------------- loading

void RaceLogic::load() {
    keepStatementsPrepared();
    state_.answersWaiting = answersWaiting();
    if (ensureConnection()) {
        flushPending();  // what an earlier run of the program left in the journal
    }
    signPresence();
    scoreSum_ = 0;
    exitReason_ = kNormal;
    state_.phase = RacePhase::Running;
    loadt_penyisihan();
    state_.track.clear();
    state_.cars.clear();
    tampilkansirkuit();
    state_.timers.Timer1 = true;
    tampilidentitas();
    state_.timers.Timer2 = true;
    state_.timers.Timer3 = true;
    state_.timers.timerkendali = true;
    state_.timers.timerpantau = true;
    state_.timers.timerupdatekode = true;
    const bool automatic = session_.answerMode == QStringLiteral("O");
    state_.timers.timerjawabotomatis = automatic;
    state_.Text2Enabled = !automatic;
    changed();
}

void RaceLogic::applySession(const std::optional<store::SessionRow>& row) {
    if (!row) {
        return;  // the previous parameters stay
    }
    session_.countdownFlag = row->hitMundur;
    session_.remainingSeconds = row->sisawkt;
    session_.totalSeconds = static_cast<int16_t>(row->lama * 60);
    session_.startTime = row->wktMulai;
    session_.elapsedSeconds = row->wkt;
    session_.duration = row->lama;
    session_.answerMode = row->modeJawab;
    session_.skipLimit = static_cast<int16_t>(row->maxBypass);
    session_.wrongLimit = static_cast<int16_t>(row->maxSalah);
    app_.race.countdownFlag = session_.countdownFlag;
    app_.race.remainingSeconds = session_.remainingSeconds;
    app_.race.totalSeconds = static_cast<int16_t>(session_.totalSeconds);
    app_.race.startTime = session_.startTime;
    sessionReadAtMs_ = nowMs();
}

std::optional<int> RaceLogic::elapsedNow() const {
    if (!sessionReadAtMs_) {
        return std::nullopt;
    }
    // The session's seconds as last read, moved on by this machine's clock since: during an
    // outage the session row cannot be read, but the time of an answer still counts.
    const qint64 since = std::max<qint64>(0, nowMs() - *sessionReadAtMs_);
    return session_.elapsedSeconds + static_cast<int>(since / 1000);
}

void RaceLogic::loadt_penyisihan() {
    if (!ensureConnection()) {
        return;
    }
    try {
        applySession(store::activeSessionRow(conn_.database(), activeSession()));
    } catch (const std::exception& e) {
        noteFailure(e);
    }
}

void RaceLogic::tampilidentitas() {
    if (!ensureConnection()) {
        return;
    }
    try {
        const auto who = store::participantIdentity(conn_.database(), app_.race.participantId);
        if (!who) {
            return;
        }
        state_.lbidpeserta = app_.race.participantId;
        state_.lbnama = who->nama;
        state_.lbkelas = who->kelas;
        state_.lbkdpaket = app_.race.packageCode;
        state_.lblama = QString::number(session_.duration) + QStringLiteral(" menit");
        state_.lbsisamundur = Long2Time(session_.duration * 60);
        state_.Shape1 = warnaColour(who->warna);
    } catch (const std::exception& e) {
        noteFailure(e);
    }
}

void RaceLogic::tampilkansirkuit() {
    if (!ensureConnection()) {
        return;
    }
    try {
        const store::Track track = store::circuitTrack(conn_.database(), circuit());
        finishScore_ = static_cast<int16_t>(track.points.size());
        trackPoints_.clear();
        for (const auto& p : track.points) {
            trackPoints_.push_back({p.x, p.y});
        }
        board_.setTrack(track);
        trackLoaded_ = true;
        state_.track = trackPoints_;
        state_.trackLineWidth = lineWidth_;
    } catch (const std::exception& e) {
        noteFailure(e);  // the previous finish score stays, nothing is drawn
    }
}

// ---------------------------------------------------------------- Timer1: the question

questions::PackageParameters RaceLogic::packageParameters() const {
    questions::PackageParameters p;
    p.packageCode = s(app_.race.packageCode);
    p.negativesFlag = s(store::text(app_.race.negativesFlag));
    p.rangeLimit = s(store::text(app_.race.rangeLimit));
    p.lowerBound = app_.race.lowerBound;
    return p;
}

void RaceLogic::showQuestion() {
    const auto& d = engine_.state().display;
    state_.Label1 = q(d.Label1);
    state_.Label2 = q(d.Label2);
    state_.Label3 = q(d.Label3);
    state_.Label5 = q(d.Label5);
    state_.lbbelakang = q(d.lbbelakang);
    state_.lbbelakangSmall = d.lbbelakangSmall;
}

void RaceLogic::tickTimer1() {
    if (holding() || !state_.timers.Timer1) {
        return;
    }
    state_.timers.Timer1 = false;  // one question per enabling
    const std::optional<questions::Message> error = engine_.next(packageParameters());
    showQuestion();
    if (engine_.state().clearAnswerBox) {
        state_.Text2.clear();
    }
    if (error) {
        sayQuestionMessage(*error);
    }
    changed();
}

// ---------------------------------------------------------------- answers

void RaceLogic::setText2(const QString& text) {
    state_.Text2 = text;
}

void RaceLogic::Text2_KeyDown(int key) {
    // A paused race takes no answers: they would score while the clock stands still.
    if (holding() || !state_.Text2Enabled || state_.phase == RacePhase::Paused) {
        return;
    }
    if (key == kKeyEnter) {
        submitAnswer();
    } else if (key == kKeyDown) {
        skipQuestionNow();
    } else {
        return;
    }
    changed();
}

void RaceLogic::submitAnswer() {
    if (state_.Text2.size() > store::kAnswerTextMax) {
        // The answer row could not hold it: refused before it is marked, so it is no answer.
        say(QStringLiteral("Jawaban terlalu panjang: paling banyak %1 karakter. Perbaiki "
                           "jawaban Anda.")
                .arg(store::kAnswerTextMax),
            QStringLiteral("Peringatan"), MessageIcon::Critical);
        return;
    }
    const questions::MarkResult r = engine_.mark(s(state_.Text2));
    if (r.nextQuestion) {
        state_.timers.Timer1 = true;
    }
    switch (r.outcome) {
        case questions::MarkOutcome::Refused:
            if (r.message) {
                sayQuestionMessage(*r.message);
            }
            return;
        case questions::MarkOutcome::Failed:
            return;  // silently, the box keeps its text
        case questions::MarkOutcome::Recorded:
            if (keep(r.record)) {
                state_.Text2.clear();
            }
            return;
    }
}

void RaceLogic::skipQuestionNow() {
    // Skips still waiting to be stored count against the limit too.
    int waitingSkips = 0;
    for (const auto& a : journal_.waiting()) {
        waitingSkips += a.skipped && a.participantId == app_.race.participantId &&
                                a.raceCode == app_.race.raceRecordCode
                            ? 1
                            : 0;
    }
    const questions::SkipResult r = engine_.skip(skipCount_ + waitingSkips, session_.skipLimit);
    if (!r.allowed) {
        if (r.message) {
            sayQuestionMessage(*r.message);
        }
        return;
    }
    if (keep(r.record)) {
        state_.timers.Timer1 = true;
    }
}

bool RaceLogic::keep(const questions::AnswerRecord& r) {
    store::AnswerRecord a;
    a.raceCode = app_.race.raceRecordCode;
    a.participantId = app_.race.participantId;
    a.soal = q(r.soal);
    a.jwbsiswa = q(r.jwbsiswa);
    a.key = q(r.key);
    a.nilai = r.nilai;
    a.skipped = r.bypass;
    a.ket = q(r.ket);
    a.uid = QUuid::createUuid().toString(QUuid::WithoutBraces);
    a.givenWkt = elapsedNow();
    if (!journal_.append(a)) {
        // Not on this machine's disk: it would be lost with the program, so it is no answer.
        say(QStringLiteral("Jawaban tidak dapat disimpan di komputer ini (%1). Jawaban ini tidak "
                           "dihitung; beri tahu guru.")
                .arg(journal_.error()),
            QStringLiteral("Peringatan"), MessageIcon::Critical);
        return false;
    }
    if (!down_) {
        flushPending();
    }
    state_.answersWaiting = answersWaiting();
    return true;
}

void RaceLogic::refusedByServer(const store::AnswerRecord& a, const std::exception& e) {
    // The server's own words, without the statement the error text ends with.
    QString reason = QString::fromUtf8(e.what());
    reason = reason.left(reason.lastIndexOf(QStringLiteral(" ["))).trimmed();
    journal_.markRefused(a.uid, reason);
    if (refusalShown_) {
        return;
    }
    refusalShown_ = true;
    say(QStringLiteral("Server menolak menyimpan jawaban Anda: %1\nJawaban tetap tersimpan di "
                       "komputer ini dan dikirim lagi saat program dibuka kembali. Beri tahu "
                       "guru.")
            .arg(reason),
        QStringLiteral("Peringatan"), MessageIcon::Critical);
}

void RaceLogic::flushPending() {
    bool stored = false;
    while (!journal_.waiting().empty() && !down_) {
        const store::AnswerRecord a = journal_.waiting().front();
        try {
            store::insertAnswer(conn_.database(), a);
            journal_.markStored(a.uid);
            emit answerStored(a.uid);
            stored = true;
            refusalShown_ = false;
        } catch (const std::exception& e) {
            noteFailure(e);
            if (!down_) {
                // Refused by the server (not a lost connection): it would be refused again
                // now, so it waits in the journal for the next start and the teacher.
                refusedByServer(a, e);
            }
        }
    }
    state_.answersWaiting = answersWaiting();
    if (stored && !down_) {
        // Count at once, so the car moves without waiting for the next Timer2 tick. The
        // record read last serves (only its key and the values already stored are needed).
        try {
            if (!recordRead_.value || recordRead_.key != activeSession()) {
                ownRecord(kByAnswer, activeSession());
            }
            cekhasilWith(*recordRead_.value);
        } catch (const std::exception& e) {
            noteFailure(e);
        }
    }
}

void RaceLogic::tickTimerjawabotomatis() {
    if (holding() || !state_.timers.timerjawabotomatis || state_.phase == RacePhase::Paused) {
        return;
    }
    state_.timers.Timer1 = true;
    const questions::AutoAnswer a = engine_.autoAnswer();
    state_.Text2 = q(a.text);
    if (a.result.outcome == questions::MarkOutcome::Recorded) {
        keep(a.result.record);
    }
    changed();
}

// ---------------------------------------------------------------- progress: cekhasil, Timer2

void RaceLogic::writeOwnRecord(const store::RaceRecordChanges& changes, const QString& raceCode) {
    if (displaced_) {
        return;  // the record belongs to the participant's newer login
    }
    auto& known = recordRead_.value;
    if (known && *known && recordRead_.key == raceCode) {
        const store::RaceRecordChanges needed = changes.minus(**known);
        if (needed.empty()) {
            return;  // the record already holds these values
        }
        store::updateRaceRecord(conn_.database(), (*known)->id, needed);
        needed.applyTo(**known);
        return;
    }
    store::updateRaceRecordOf(conn_.database(), raceCode, app_.race.participantId, changes);
}

void RaceLogic::cekhasil() {
    if (!ensureConnection()) {
        return;
    }
    try {
        cekhasilWith(ownRecord(kByTimer2, activeSession()));
    } catch (const std::exception& e) {
        noteFailure(e);
    }
}

void RaceLogic::cekhasilWith(const std::optional<store::RaceRecord>& record) {
    try {
        // Only answers given while the race ran for the participant count.
        const store::RaceBounds bounds{finishScore_, session_.wrongLimit, session_.totalSeconds};
        const store::AnswerSums sums =
            store::answerSums(conn_.database(), app_.race.raceRecordCode, app_.race.packageCode,
                              app_.race.participantId, bounds);
        const auto scoreSum = static_cast<int16_t>(sums.nilai);
        const auto skipped = static_cast<int16_t>(sums.bypass);
        const double correct = scoreSum / 2.0;
        const double wrong = sums.rows - (correct + skipped);
        correctShown_ = correct;
        state_.lbbenar = q(questions::numberText(correct, separator_));
        state_.Label9 = state_.lbbenar;
        state_.lbsalah = q(questions::numberText(wrong, separator_));
        state_.lbskip = QString::number(skipped);
        if (!record) {
            return;  // no record to store into: the counts stay as they were
        }
        if (!app_.race.screenUid.isEmpty() && !record->screenUid.isEmpty() &&
            record->screenUid != app_.race.screenUid) {
            stopDisplaced();
            return;
        }
        skipCount_ = skipped;
        wrongCount_ = static_cast<int16_t>(wrong);
        scoreSum_ = scoreSum;
        store::RaceRecordChanges c;
        c.benar = correct;
        c.totBypass = skipped;
        c.salah = wrong;
        c.skor = scoreSum;
        c.totalsoal = sums.rows;
        writeOwnRecord(c, activeSession());
    } catch (const std::exception& e) {
        noteFailure(e);
    }
}

void RaceLogic::tickTimer2() {
    if (holding() || !state_.timers.Timer2 || !ensureConnection()) {
        return;
    }
    flushPending();
    try {
        applySession(store::firstActive(sessionRows(kByTimer2)));
        int32_t elapsed = session_.elapsedSeconds;
        state_.Label7 = Long2Time(elapsed);
        const double correct = correctShown_ == 0 ? 0.00001 : correctShown_;
        if (elapsed == 0) {
            elapsed = 1;
        }
        speed_ = static_cast<float>(questions::roundHalfEven(correct / elapsed, 2));
        state_.lbkec = q(questions::numberText(asShownSingle(speed_), separator_)) +
                       QStringLiteral(" soal / detik");
        cekhasilWith(ownRecord(kByTimer2, activeSession()));
        state_.gauge.fed = true;
        state_.gauge.needle = speed_ <= 0 ? 0.01 : asShownSingle(speed_);
    } catch (const std::exception& e) {
        noteFailure(e);
    }
    changed();
}

// ---------------------------------------------------------------- Timer3: time and limits

void RaceLogic::endAutomaticAnswering() {
    // Once the race is over for the participant nothing more is answered for them.
    state_.timers.timerjawabotomatis = false;
}

void RaceLogic::tickTimer3() {
    if (holding() || !state_.timers.Timer3 || !ensureConnection()) {
        return;
    }
    try {
        const QString chosen = app_.race.chosenSessionId;
        const bool hasRecord = ownRecord(kByTimer3, chosen).has_value();
        applySession(store::firstActive(sessionRows(kByTimer3)));
        state_.lbsisamundur = Long2Time(session_.remainingSeconds);
        if (!hasRecord) {
            changed();
            return;  // nothing to store the time into: the tick ends here
        }
        store::RaceRecordChanges c;
        c.sisaWkt = session_.remainingSeconds;
        c.kecepatan = asShownSingle(speed_);
        writeOwnRecord(c, chosen);
    } catch (const std::exception& e) {
        noteFailure(e);
        changed();
        return;
    }

    if (!warned_ && wrongCount_ == session_.wrongLimit - 1) {
        warned_ = true;
        say(QStringLiteral("Salah Anda Sudah") + QString::number(wrongCount_) +
                QStringLiteral(" bila salah lagi maka Anda Keluar dari lomba"),
            QString(), MessageIcon::Information);
    } else if (wrongCount_ >= session_.wrongLimit) {
        state_.timers.Timer3 = false;
        state_.timers.timerkendali = false;
        say(QStringLiteral("Jumlah Jawaban yg salah melebihi batas kesalahan Maksimum (") +
                QString::number(session_.wrongLimit) + QStringLiteral(")"),
            kInformasi, MessageIcon::Critical);
        state_.timers.Timer2 = false;
        state_.Text2Enabled = false;
        endAutomaticAnswering();
        exitReason_ = kEnded;
        state_.phase = RacePhase::Out;
        update_keterangan(QStringLiteral("Out"));
        perbaharui_status(QStringLiteral("S"));
    }

    if (session_.remainingSeconds <= 0) {
        state_.timers.timerpantau = false;
        state_.timers.Timer3 = false;
        state_.timers.timerkendali = false;
        say(QStringLiteral("Waktu ujian telah habis xxx"), kInformasi, MessageIcon::None);
        state_.Text2Enabled = false;
        endAutomaticAnswering();
        // A race that already ended (out, finished) keeps the reason it ended with.
        const bool finished = finishScore_ > 0 && scoreSum_ >= finishScore_;
        if (!finished && state_.phase != RacePhase::Out) {
            update_keterangan(QStringLiteral("Game Over"));
        }
        exitReason_ = kEnded;
        if (state_.phase != RacePhase::Out) {
            state_.phase = RacePhase::TimeUp;
        }
    }

    const int lines = state_.List2.size();
    for (int k = 1; k <= lines; ++k) {
        const QStringList fields = state_.List2.at(k - 1).split(QLatin1Char(':'));
        if (fields.size() > 1 &&
            fields.at(1).compare(app_.race.participantName, Qt::CaseInsensitive) == 0) {
            state_.Label16 = QString::number(k) + QStringLiteral(" dari ") +
                             QString::number(lines) + QStringLiteral(" peserta");
        }
    }
    changed();
}

// ---------------------------------------------------------------- race control

void RaceLogic::tickTimerkendali() {
    if (holding() || !state_.timers.timerkendali) {
        return;
    }
    kendalirace();
    changed();
}

void RaceLogic::kendalirace() {
    if (!ensureConnection()) {
        return;
    }
    QString code;
    bool endedByAdmin = false;
    try {
        const auto& rows = sessionRows(kByKendali);
        if (!rows.empty()) {
            code = rows.front().kendali;
        }
        if (exitReason_ == kNormal && code != QStringLiteral("S") && code != QStringLiteral("W")) {
            // A race the administrator ended while its session row went on to a new session
            // (or was never seen stopped here) shows in this participant's own record.
            const auto& record = ownRecord(kByKendali, activeSession());
            endedByAdmin = record && record->status == QStringLiteral("S");
        }
    } catch (const std::exception& e) {
        noteFailure(e);
        return;
    }
    switch (controlAction(code, state_.phase, endedByAdmin)) {
        case ControlAction::Stop:
            state_.pauseMessage.clear();
            say(QStringLiteral("Race Dihentikan oleh Admin"), kInformasi, MessageIcon::Information);
            kosong();
            state_.timers.Timer2 = false;
            state_.timers.Timer3 = false;
            state_.timers.timerpantau = false;
            state_.timers.timerkendali = false;
            state_.timers.timerjawabotomatis = false;
            state_.phase = RacePhase::Stopped;
            // The record has ended: closing the screen leaves it at "S", not open to a new
            // login.
            exitReason_ = kEnded;
            break;
        case ControlAction::Pause:
            state_.timers.Timer2 = false;
            state_.timers.Timer3 = false;
            state_.timers.timerpantau = false;
            answerBoxBeforePause_ = state_.Text2Enabled;
            state_.Text2Enabled = false;
            state_.phase = RacePhase::Paused;
            // Shown without blocking, so this timer sees the resume and closes it.
            state_.pauseMessage = QStringLiteral("Race di pause oleh Admin");
            break;
        case ControlAction::Resume:
            // What the pause stopped runs again.
            state_.timers.Timer2 = true;
            state_.timers.Timer3 = true;
            state_.timers.timerpantau = true;
            state_.Text2Enabled = answerBoxBeforePause_;
            state_.phase = RacePhase::Running;
            state_.pauseMessage.clear();
            break;
        case ControlAction::None:
            break;
    }
}

ControlAction controlAction(const QString& kendali, RacePhase phase, bool recordEnded) {
    const bool ended = phase == RacePhase::Stopped || phase == RacePhase::Finished ||
                       phase == RacePhase::Closed || phase == RacePhase::NotLoaded;
    if (ended) {
        return ControlAction::None;
    }
    if (kendali == QStringLiteral("S") || kendali == QStringLiteral("W") || recordEnded) {
        return ControlAction::Stop;
    }
    if (kendali == QStringLiteral("P")) {
        return phase == RacePhase::Running ? ControlAction::Pause : ControlAction::None;
    }
    // Any other code, "R" included, ends a pause.
    return phase == RacePhase::Paused ? ControlAction::Resume : ControlAction::None;
}

bool RaceLogic::kontrollomba(const QString& code) {
    if (!ensureConnection()) {
        return false;
    }
    try {
        store::writeKendali(conn_.database(), activeSession(), code);
        sessionRead_.value.reset();
        return true;
    } catch (const std::exception& e) {
        noteFailure(e);
        return false;
    }
}

// ---------------------------------------------------------------- current package

void RaceLogic::tickTimerupdatekode() {
    if (holding() || !state_.timers.timerupdatekode) {
        return;
    }
    updatekodeujian();
    if (++presenceTicks_ % kPresenceEvery == 0) {
        signPresence();
    }
    changed();
}

void RaceLogic::signPresence(bool leaving) {
    if (displaced_ || !ensureConnection()) {
        return;
    }
    try {
        const store::Presence p =
            store::refreshPresence(conn_.database(), activeSession(), app_.race.participantId,
                                   app_.race.screenUid, leaving);
        if (p == store::Presence::Displaced && !leaving) {
            stopDisplaced();
        }
    } catch (const std::exception& e) {
        noteFailure(e);
    }
}

void RaceLogic::stopDisplaced() {
    if (displaced_) {
        return;
    }
    displaced_ = true;
    // Answers already given stay in the journal and are still sent; nothing else is written.
    state_.timers = RaceTimers{};
    kosong();
    state_.phase = RacePhase::Stopped;
    changed();
    say(QStringLiteral("Peserta %1 telah login di komputer lain. Lomba di komputer ini "
                       "dihentikan.")
            .arg(app_.race.participantId),
        kInformasi, MessageIcon::Exclamation);
}

void RaceLogic::updatekodeujian() {
    if (!ensureConnection()) {
        return;
    }
    std::optional<store::CurrentPackage> p;
    try {
        p = store::currentPackage(conn_.database());
    } catch (const std::exception& e) {
        noteFailure(e);
        return;
    }
    if (!p) {
        if (!noPackageShown_) {
            noPackageShown_ = true;
            say(QStringLiteral("Tidak Ada Data"), QString(), MessageIcon::None);
        }
        return;
    }
    noPackageShown_ = false;
    app_.race.packageCode = p->code;
    app_.currentPackageCode = p->code;
    app_.race.negativesFlag = p->negatives;
    app_.race.lowerBound = p->lowerBound;
    app_.race.rangeLimit = p->rangeLimit;
    state_.lbkdpaket = p->code;
}

// ---------------------------------------------------------------- standings, finish

void RaceLogic::tickTimerpantau() {
    if (holding() || !state_.timers.timerpantau || !ensureConnection()) {
        return;
    }
    try {
        if (!trackLoaded_) {
            tampilkansirkuit();
        }
        const bool full = board_.watermark().isEmpty() || pantauTicks_ % kFullStandingsEvery == 0;
        const QString since = full ? QString() : board_.watermark();
        auto rows = replica_.run(conn_.database(), conn_.settings(), [&](const QSqlDatabase& db) {
            return store::standingsChangedSince(db, activeSession(), since,
                                                full ? 0 : kStandingsOverlapUs);
        });
        if (full) {
            board_.replaceAll(std::move(rows));
        } else {
            board_.merge(std::move(rows));
        }
        ++pantauTicks_;
    } catch (const std::exception& e) {
        noteFailure(e);
        changed();
        return;
    }
    if (!trackLoaded_) {
        // The finish is judged against the track; never against a track that was not read.
        changed();
        return;
    }
    if (scoreSum_ < finishScore_) {
        state_.track = trackPoints_;
        state_.trackLineWidth = lineWidth_;
        state_.cars.clear();
        state_.List2.clear();
        int rank = 0;
        for (const auto& line : board_.ranked(circuit())) {
            state_.cars.push_back(
                {line.at, warnaColour(line.row.warna), lineWidth_, line.row.nama});
            ++rank;
            state_.List2 << QStringLiteral("Urutan-") + QString::number(rank) + QLatin1Char(':') +
                                line.row.nama + QLatin1Char(':') + QString::number(line.row.skor);
            lineWidth_ = kCarLineWidth;
        }
        // While the race runs for this participant; an ended race keeps its reason.
        if (exitReason_ == kNormal) {
            update_keterangan(QStringLiteral("Race"));
        }
    } else {
        finish();
    }
    changed();
}

void RaceLogic::finish() {
    state_.timers.timerkendali = false;
    if (ensureConnection()) {
        try {
            // The finish order is judged on the database server's clock, fair across machines.
            store::recordFinish(conn_.database(), activeSession(), app_.race.participantId);
        } catch (const std::exception& e) {
            noteFailure(e);
        }
    }
    state_.List2.clear();
    int rank = 0;
    for (const auto& line : board_.ranked(circuit())) {
        ++rank;
        state_.List2 << QStringLiteral("Urutan-") + QString::number(rank) + QLatin1Char(':') +
                            line.row.nama + QLatin1Char(':') + QString::number(line.row.skor);
        lineWidth_ = kCarLineWidth;
    }
    state_.timers.timerpantau = false;
    perbaharui_status(QStringLiteral("S"));
    exitReason_ = kEnded;
    update_keterangan(QStringLiteral("Finish"));
    state_.timers = RaceTimers{};
    kosong();
    state_.phase = RacePhase::Finished;
    changed();
    say(QStringLiteral("Anda Telah Menyelesaikan Lomba"), kInformasi, MessageIcon::Information);
    emit raceFinished(app_.roleCode == QStringLiteral("client") ? FinishAction::EndProgram
                                                                : FinishAction::CloseScreen);
}

// ---------------------------------------------------------------- record writes, closing

void RaceLogic::perbaharui_status(const QString& status) {
    if (!ensureConnection()) {
        return;
    }
    try {
        store::RaceRecordChanges c;
        c.status = status;
        writeOwnRecord(c, activeSession());
    } catch (const std::exception& e) {
        noteFailure(e);
    }
}

void RaceLogic::update_keterangan(const QString& text) {
    if (!ensureConnection()) {
        return;
    }
    try {
        store::RaceRecordChanges c;
        c.keterangan = text;
        writeOwnRecord(c, activeSession());
    } catch (const std::exception& e) {
        noteFailure(e);
    }
}

void RaceLogic::kosong() {
    state_.Label1 = QStringLiteral("0");
    state_.Label3 = QStringLiteral("0");
    state_.Text2Enabled = false;
}

void RaceLogic::close() {
    if (state_.phase == RacePhase::Closed) {
        return;
    }
    state_.timers = RaceTimers{};
    if (!journal_.waiting().empty() && !down_) {
        flushPending();
    }
    if (!displaced_) {
        perbaharui_status(exitReason_ == kNormal ? QStringLiteral("M") : QStringLiteral("S"));
        signPresence(true);
    }
    state_.phase = RacePhase::Closed;
    changed();
    emit closed();
}

void RaceLogic::pressX() {
    if (state_.phase == RacePhase::Closed) {
        return;
    }
    if (!displaced_) {
        perbaharui_status(QStringLiteral("M"));
    }
    close();
    const bool admin =
        app_.roleCode == QStringLiteral("tunggal") || app_.roleCode == QStringLiteral("server");
    emit navigateBack(admin ? BackTarget::Administration : BackTarget::Entry);
}

}  // namespace zun
