#include "race/RaceLogic.h"

#include <QHash>
#include <QUuid>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>

#include "config/Long2Time.h"
#include "questions/NumberText.h"
#include "race/RaceTimer.h"
#include "race/StandingsLine.h"
#include "race/WarnaColour.h"
#include "store/SameText.h"
#include "store/Sql.h"
#include "store/StandingsStore.h"

namespace zun::race {

using config::Connection;
using config::Long2Time;

namespace {

// The reads the ticks of the same 800 ms share (DbClient::askShared).
const QString kSessionRead = QStringLiteral("session");
const QString kRecordRead = QStringLiteral("record");
const QString kPackageRead = QStringLiteral("package");
// Answer sums read from the database serve at most this many more countings (800 ms each)
// while no answer was stored.
constexpr int kSumsReusedAtMost = 7;
// Every this many standings ticks the whole session is read again (rows that went away,
// names that changed).
constexpr int kFullStandingsEvery = 50;
// The record is signed as alive every this many package ticks (800 ms each): well within
// the time after which the administrator may take the screen as gone.
constexpr int kPresenceEvery = 4;
// Until the 800 ms ticks have shown their rhythm, the session rows, package and own record
// come with every standings round at least this long after the last that brought them.
constexpr qint64 kRestEveryMs = 150;
// Then they come with the first round this close before an 800 ms tick is due, so the tick
// takes them at most DbClient::kOfferWindowMs old (with room for a tick a little late).
constexpr qint64 kRestLeadMs = 170;
// Timer3's remaining time and the sign of life wait at most this long for that round.
constexpr qint64 kWritesWaitMs = 800;

const QString kNormal = QStringLiteral("normal");
const QString kEnded = QStringLiteral("wkthabis");
const QString kInformasi = QStringLiteral("Informasi");

QString q(const std::string& s) {
    return QString::fromStdString(s);
}
std::string s(const QString& q) {
    return q.toStdString();
}

// The names of the fields a change sets: writes of the same fields supersede each other.
QString fieldsOf(const store::RaceRecordChanges& c) {
    QString f;
    const auto add = [&f](bool set, const char* name) {
        if (set) {
            f += QLatin1String(name) + QLatin1Char(',');
        }
    };
    add(c.status.has_value(), "status");
    add(c.keterangan.has_value(), "keterangan");
    add(c.skor.has_value(), "skor");
    add(c.benar.has_value(), "benar");
    add(c.salah.has_value(), "salah");
    add(c.totBypass.has_value(), "totbypass");
    add(c.totalsoal.has_value(), "totalsoal");
    add(c.sisaWkt.has_value(), "sisawkt");
    add(c.kecepatan.has_value(), "kecepatan");
    return f;
}

// A value held in single precision, shown as the platform shows one (7 significant digits).
double asShownSingle(float f) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.7g", static_cast<double>(f));
    return std::strtod(buf, nullptr);
}

}  // namespace

RaceLogic::RaceLogic(store::DbGateway& gateway, AppState& app, Messages& messages,
                     const Clock& clock, questions::Random& random, char decimalSeparator,
                     store::AnswerJournal& journal, QObject* parent)
    : RaceLogic(nullptr, &gateway, app, messages, clock, random, decimalSeparator, journal,
                parent) {}

RaceLogic::RaceLogic(Connection& conn, AppState& app, Messages& messages, const Clock& clock,
                     questions::Random& random, char decimalSeparator,
                     store::AnswerJournal& journal, QObject* parent)
    : RaceLogic(store::DbGateway::synchronous(conn, clock), nullptr, app, messages, clock, random,
                decimalSeparator, journal, parent) {}

RaceLogic::RaceLogic(std::unique_ptr<store::DbGateway> own, store::DbGateway* gateway,
                     AppState& app, Messages& messages, const Clock& clock,
                     questions::Random& random, char decimalSeparator,
                     store::AnswerJournal& journal, QObject* parent)
    : QObject(parent),
      ownGateway_(std::move(own)),
      db_(ownGateway_ ? *ownGateway_ : *gateway),
      app_(app),
      messages_(messages),
      clock_(clock),
      separator_(decimalSeparator),
      engine_(random, decimalSeparator),
      journal_(journal) {}

// ---------------------------------------------------------------- the database, through the
// gateway

void RaceLogic::readSession(Consumer who, std::function<void(bool, const SessionRows&)> then) {
    db_.askShared<SessionRows>(
        kSessionRead, activeSession(), who,
        [code = activeSession()](const QSqlDatabase& db) { return store::sessionRowsOf(db, code); },
        [this, then = std::move(then)](const store::Answer<SessionRows>& a) {
            then(ok(a.outcome), a.value);
        });
}

void RaceLogic::readOwnRecord(Consumer who, const QString& raceCode,
                              std::function<void(bool, const OwnRecord&)> then) {
    db_.askShared<OwnRecord>(
        kRecordRead, raceCode, who,
        [raceCode, id = app_.race.participantId](const QSqlDatabase& db) {
            return store::raceRecord(db, raceCode, id);
        },
        [this, then = std::move(then)](const store::Answer<OwnRecord>& a) {
            then(ok(a.outcome), a.value);
        });
}

bool RaceLogic::ok(const store::Outcome& outcome) {
    if (outcome.connectionLost()) {
        down_ = true;
        state_.connectionDown = true;
        return false;
    }
    if (outcome.done() && down_) {
        // Back: whatever was read before the break may be stale, and the journal is replayed.
        down_ = false;
        state_.connectionDown = false;
        db_.forgetAll();
        sums_.reset();
        flushPending();
    }
    return outcome.done();
}

void RaceLogic::deliver() {
    db_.gateway().deliver();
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
    say(q(m.text), m.title ? q(*m.title) : QString(), messageIcon(m.icon));
}

// ---------------------------------------------------------------- loading

void RaceLogic::load() {
    // The teacher's machine has no race of its own in a group race: its view only watches.
    watching_ = app_.role == Role::Server;
    state_.watching = watching_;
    if (!watching_) {
        state_.answersWaiting = answersWaiting();
        flushPending();  // what an earlier run of the program left in the journal
        signPresence();
    }
    scoreSum_ = 0;
    exitReason_ = kNormal;
    state_.phase = RacePhase::Running;
    loadt_penyisihan([this] {
        if (state_.phase == RacePhase::Closed) {
            return;
        }
        state_.track.clear();
        state_.cars.clear();
        laidOut_.reset();
        tampilkansirkuit();
        state_.timers.Timer1 = !watching_;
        tampilidentitas();
        state_.timers.Timer2 = true;
        state_.timers.Timer3 = true;
        state_.timers.timerkendali = true;
        state_.timers.timerpantau = true;
        state_.timers.timerupdatekode = true;
        const bool automatic = session_.answerMode == QStringLiteral("O");
        state_.timers.timerjawabotomatis = automatic && !watching_;
        state_.Text2Enabled = !automatic && !watching_;
        changed();
    });
}

void RaceLogic::applySession(const std::optional<store::SessionRow>& row) {
    if (!row) {
        return;  // the previous parameters stay
    }
    session_.countdownFlag = row->hitMundur;
    session_.remainingSeconds = row->sisawkt;
    board_.setRemaining(row->sisawkt);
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
    sessionPaused_ = row->clock && row->clock->pausedAtUs;
    sessionReadAtMs_ = nowMs();
}

std::optional<int> RaceLogic::elapsedNow() const {
    if (!sessionReadAtMs_) {
        return std::nullopt;
    }
    // The session's seconds as last read, moved on by this machine's clock since: during an
    // outage the session row cannot be read, but the time of an answer still counts. A
    // paused (or stopped) clock stays where it was read.
    const qint64 since = sessionPaused_ ? 0 : std::max<qint64>(0, nowMs() - *sessionReadAtMs_);
    return session_.elapsedSeconds + static_cast<int>(since / 1000);
}

void RaceLogic::loadt_penyisihan(std::function<void()> then) {
    db_.ask<std::optional<store::SessionRow>>(
        QString(),
        [code = activeSession()](const QSqlDatabase& db) {
            return store::activeSessionRow(db, code);
        },
        [this, then = std::move(then)](const store::Answer<std::optional<store::SessionRow>>& a) {
            if (ok(a.outcome)) {
                applySession(a.value);
            }
            if (then) {
                then();
            }
        });
}

void RaceLogic::tampilidentitas() {
    db_.ask<std::optional<store::ParticipantIdentity>>(
        QString(),
        [id = app_.race.participantId](const QSqlDatabase& db) {
            return store::participantIdentity(db, id);
        },
        [this](const store::Answer<std::optional<store::ParticipantIdentity>>& a) {
            if (!ok(a.outcome) || !a.value) {
                return;
            }
            const auto& who = *a.value;
            state_.lbidpeserta = app_.race.participantId;
            state_.lbnama = who.nama;
            state_.lbkelas = who.kelas;
            state_.lbkdpaket = app_.race.packageCode;
            state_.lblama = QString::number(session_.duration) + QStringLiteral(" menit");
            state_.lbsisamundur = Long2Time(session_.duration * 60);
            state_.Shape1 = warnaColour(who.warna);
            changed();
        });
}

void RaceLogic::tampilkansirkuit() {
    db_.ask<store::Track>(
        QStringLiteral("track"),
        [code = circuit()](const QSqlDatabase& db) { return store::circuitTrack(db, code); },
        [this](const store::Answer<store::Track>& a) {
            if (!ok(a.outcome)) {
                return;  // the previous finish score stays, nothing is drawn
            }
            finishScore_ = static_cast<int16_t>(a.value.points.size());
            trackPoints_.clear();
            for (const auto& p : a.value.points) {
                trackPoints_.push_back({p.x, p.y});
            }
            board_.setTrack(a.value);
            trackLoaded_ = true;
            ++trackVersion_;
            state_.track = trackPoints_;
            state_.trackLineWidth = lineWidth_;
        });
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
    if (holding() || watching_ || !state_.Text2Enabled || state_.phase == RacePhase::Paused) {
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
    if (r.nextQuestion && r.outcome != questions::MarkOutcome::Recorded) {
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
            keep(r.record, r.nextQuestion, true);
            return;
    }
}

void RaceLogic::skipQuestionNow() {
    // Skips still waiting to be stored count against the limit too, and so do skips the
    // server refused: a refusal is no free skip.
    int waitingSkips = refusedOfThisRace(true);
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
    keep(r.record, true, false);
}

int RaceLogic::refusedOfThisRace(bool skips) const {
    int n = 0;
    for (const auto& refused : journal_.refused()) {
        const store::AnswerRecord& a = refused.answer;
        n += a.participantId == app_.race.participantId && a.raceCode == app_.race.raceRecordCode &&
                     (skips ? a.skipped : !a.skipped && a.nilai == 0)
                 ? 1
                 : 0;
    }
    return n;
}

bool RaceLogic::keep(const questions::AnswerRecord& r, bool nextQuestion, bool clearBox) {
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
        // Not on this machine's disk: it would be lost with the program, so it is no answer,
        // and the question stays to be answered again.
        if (journal_.diskFull()) {
            say(QStringLiteral("Disk penuh di komputer ini: jawaban tidak dapat disimpan dan "
                               "tidak dihitung. Soal tetap sama; jawab lagi setelah guru "
                               "mengosongkan disk."),
                QStringLiteral("Peringatan"), MessageIcon::Critical);
        } else {
            say(QStringLiteral("Jawaban tidak dapat disimpan di komputer ini (%1). Jawaban ini "
                               "tidak dihitung; soal tetap sama. Beri tahu guru.")
                    .arg(journal_.error()),
                QStringLiteral("Peringatan"), MessageIcon::Critical);
        }
        return false;
    }
    if (clearBox) {
        state_.Text2.clear();
    }
    if (nextQuestion) {
        state_.timers.Timer1 = true;
    }
    if (!down_) {
        flushPending();
    }
    state_.answersWaiting = answersWaiting();
    return true;
}

void RaceLogic::refusedByServer(const store::AnswerRecord& a, const store::Outcome& refusal) {
    const QString why = refusal.serverDiskFull()
                            ? QStringLiteral("disk penuh di server (%1)").arg(refusal.reason)
                            : refusal.reason;
    journal_.markRefused(a.uid, refusal.reason);
    if (refusalShown_ || messageOpen_) {
        return;
    }
    refusalShown_ = true;
    say(QStringLiteral("Server menolak menyimpan jawaban Anda: %1\nJawaban tetap tersimpan di "
                       "komputer ini dan dikirim lagi saat program dibuka kembali. Beri tahu "
                       "guru.")
            .arg(why),
        QStringLiteral("Peringatan"), MessageIcon::Critical);
}

void RaceLogic::flushPending() {
    // The journal is the queue: every answer it holds as waiting is sent, in order, each as
    // a request of its own (a newer request for the same answer replaces one not yet sent;
    // one sent twice is stored once, by its unique id).
    const std::vector<store::AnswerRecord> waiting = journal_.waiting();
    for (size_t i = 0; i < waiting.size() && !down_; ++i) {
        const bool last = i + 1 == waiting.size();
        const store::AnswerRecord& a = waiting[i];
        // The answer and the counts it makes, in one statement.
        const store::RaceBounds bounds = raceBounds();
        const SumsKey key = sumsKey(bounds, 0);
        db_.ask<store::CountedAnswer>(
            QStringLiteral("answer:") + a.uid,
            [a, bounds, package = app_.race.packageCode,
             screen = app_.race.screenUid](const QSqlDatabase& db) {
                return store::storeAnswerCounted(db, a, package, bounds, screen);
            },
            [this, a, last, key](const store::Answer<store::CountedAnswer>& r) {
                if (ok(r.outcome)) {
                    journal_.markStored(a.uid);
                    emit answerStored(a.uid);
                    storedSinceCount_ = true;
                    ++answersStored_;
                    refusalShown_ = false;
                    answerCounted(a, key, r.value);
                } else if (r.outcome.refused()) {
                    // Refused by the server (not a lost connection): it would be refused again
                    // now, so it waits in the journal for the next start and the teacher.
                    refusedByServer(a, r.outcome);
                }
                state_.answersWaiting = answersWaiting();
                if (last && storedSinceCount_ && !down_) {
                    storedSinceCount_ = false;
                    countNow();
                }
            });
    }
    state_.answersWaiting = answersWaiting();
}

void RaceLogic::answerCounted(const store::AnswerRecord& a, const SumsKey& asked,
                              const store::CountedAnswer& counted) {
    if (a.participantId != app_.race.participantId || a.raceCode != app_.race.raceRecordCode) {
        return;  // an answer of another participant or race, left in the journal
    }
    // The sums as they stand after this answer serve the next counting without a read.
    SumsKey key = asked;
    key.answersStored = answersStored_;
    sums_ = CachedSums{key, counted.sums, 0};
    if (counted.recordId == 0) {
        return;
    }
    OwnRecord* known = db_.sharedValue<OwnRecord>(kRecordRead, activeSession());
    if (known && *known && (*known)->id == counted.recordId) {
        // What the statement stored: the counting that follows finds nothing left to write.
        const double correct = counted.sums.nilai / 2.0;
        (*known)->skor = counted.sums.nilai;
        (*known)->benar = correct;
        (*known)->salah = counted.sums.rows - (correct + counted.sums.bypass);
        (*known)->totBypass = counted.sums.bypass;
        (*known)->totalsoal = counted.sums.rows;
    }
}

void RaceLogic::countNow() {
    // Count at once, so the car moves without waiting for the next Timer2 tick. The record
    // read last serves (only its key and the values already stored are needed).
    if (const OwnRecord* known = db_.sharedValue<OwnRecord>(kRecordRead, activeSession())) {
        cekhasilWith(*known);
        return;
    }
    readOwnRecord(kByAnswer, activeSession(), [this](bool done, const OwnRecord& record) {
        if (done) {
            cekhasilWith(record);
        }
    });
}

void RaceLogic::tickTimerjawabotomatis() {
    if (holding() || watching_ || !state_.timers.timerjawabotomatis ||
        state_.phase == RacePhase::Paused) {
        return;
    }
    const questions::AutoAnswer a = engine_.autoAnswer();
    state_.Text2 = q(a.text);
    if (a.result.outcome == questions::MarkOutcome::Recorded) {
        keep(a.result.record, true, false);
    } else {
        state_.timers.Timer1 = true;
    }
    changed();
}

// ---------------------------------------------------------------- progress: cekhasil, Timer2

void RaceLogic::writeOwnRecord(const store::RaceRecordChanges& changes, const QString& raceCode) {
    if (displaced_) {
        return;  // the record belongs to the participant's newer login
    }
    OwnRecord* known = db_.sharedValue<OwnRecord>(kRecordRead, raceCode);
    if (known && *known && changes.minus(**known).empty()) {
        return;  // the record already holds these values
    }
    // A newer write of the same fields replaces one not yet sent.
    const QString key = QStringLiteral("write:") + fieldsOf(changes);
    if (known && *known) {
        const store::RaceRecordChanges needed = changes.minus(**known);
        db_.ask<int>(
            key,
            [id = (*known)->id, needed](const QSqlDatabase& db) {
                return store::updateRaceRecord(db, id, needed);
            },
            [this, raceCode, needed, id = (*known)->id](const store::Answer<int>& a) {
                if (!ok(a.outcome) || a.value == 0) {
                    // Not written (a record that ended keeps its Status and its ending): the
                    // kept copy stays as the database has it.
                    return;
                }
                // The kept copy stays current, so the next tick sends only what changed.
                OwnRecord* now = db_.sharedValue<OwnRecord>(kRecordRead, raceCode);
                if (now && *now && (*now)->id == id) {
                    needed.applyTo(**now);
                }
            });
        return;
    }
    db_.ask<int>(
        key,
        [raceCode, id = app_.race.participantId, changes](const QSqlDatabase& db) {
            return store::updateRaceRecordOf(db, raceCode, id, changes);
        },
        [this](const store::Answer<int>& a) { ok(a.outcome); });
}

void RaceLogic::cekhasil() {
    readOwnRecord(kByTimer2, activeSession(), [this](bool done, const OwnRecord& record) {
        if (done) {
            cekhasilWith(record);
        }
    });
}

store::RaceBounds RaceLogic::raceBounds() const {
    return store::RaceBounds{finishScore_, session_.wrongLimit, session_.totalSeconds};
}

RaceLogic::SumsKey RaceLogic::sumsKey(const store::RaceBounds& bounds, uint64_t stored) const {
    return SumsKey{app_.race.raceRecordCode,
                   app_.race.packageCode,
                   app_.race.participantId,
                   bounds.finishScore,
                   bounds.wrongLimit,
                   bounds.totalSeconds,
                   stored};
}

void RaceLogic::cekhasilWith(const OwnRecord& record) {
    // Only answers given while the race ran for the participant count.
    const store::RaceBounds bounds = raceBounds();
    // The sums change only with an answer stored or with what bounds them; summed again every
    // few countings all the same, for answers another machine of the participant sent.
    SumsKey key = sumsKey(bounds, answersStored_);
    if (sums_ && sums_->key == key && sums_->reuses < kSumsReusedAtMost) {
        ++sums_->reuses;
        countWith(record, sums_->sums);
        return;
    }
    db_.ask<store::AnswerSums>(
        QStringLiteral("sums"),
        [code = app_.race.raceRecordCode, package = app_.race.packageCode,
         id = app_.race.participantId, bounds](const QSqlDatabase& db) {
            return store::answerSums(db, code, package, id, bounds);
        },
        [this, record, key](const store::Answer<store::AnswerSums>& a) {
            if (!ok(a.outcome)) {
                return;
            }
            sums_ = CachedSums{key, a.value, 0};
            countWith(record, a.value);
        });
}

void RaceLogic::countWith(const OwnRecord& record, const store::AnswerSums& sums) {
    if (state_.phase == RacePhase::Closed) {
        return;
    }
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
    // Wrong answers the server refused count against the limit as given.
    wrongCount_ = static_cast<int16_t>(wrong + refusedOfThisRace(false));
    scoreSum_ = scoreSum;
    store::RaceRecordChanges c;
    c.benar = correct;
    c.totBypass = skipped;
    c.salah = wrong;
    c.skor = scoreSum;
    c.totalsoal = sums.rows;
    writeOwnRecord(c, activeSession());
}

void RaceLogic::tickTimer2() {
    if (holding() || !state_.timers.Timer2) {
        return;
    }
    lastTickMs_[kByTimer2] = nowMs();
    deliver();
    if (!watching_) {
        flushPending();
    }
    readSession(kByTimer2, [this](bool done, const SessionRows& rows) {
        if (!done || holding() || !state_.timers.Timer2) {
            changed();
            return;
        }
        applySession(store::firstActive(rows));
        int32_t elapsed = session_.elapsedSeconds;
        state_.Label7 = Long2Time(elapsed);
        if (watching_) {
            changed();
            return;  // no answers of its own to count
        }
        const double correct = correctShown_ == 0 ? 0.00001 : correctShown_;
        if (elapsed == 0) {
            elapsed = 1;
        }
        speed_ = static_cast<float>(questions::roundHalfEven(correct / elapsed, 2));
        state_.lbkec = q(questions::numberText(asShownSingle(speed_), separator_)) +
                       QStringLiteral(" soal / detik");
        readOwnRecord(kByTimer2, activeSession(), [this](bool done, const OwnRecord& record) {
            if (done) {
                cekhasilWith(record);
                state_.gauge.fed = true;
                state_.gauge.needle = speed_ <= 0 ? 0.01 : asShownSingle(speed_);
            }
            changed();
        });
    });
}

// ---------------------------------------------------------------- Timer3: time and limits

void RaceLogic::endAutomaticAnswering() {
    // Once the race is over for the participant nothing more is answered for them.
    state_.timers.timerjawabotomatis = false;
}

void RaceLogic::tickTimer3() {
    if (holding() || !state_.timers.Timer3) {
        return;
    }
    lastTickMs_[kByTimer3] = nowMs();
    deliver();
    const QString chosen = app_.race.chosenSessionId;
    readOwnRecord(kByTimer3, chosen, [this, chosen](bool recordRead, const OwnRecord& record) {
        if (!recordRead) {
            changed();
            return;
        }
        readSession(kByTimer3, [this, chosen, hasRecord = record.has_value()](
                                   bool done, const SessionRows& rows) {
            if (!done || holding() || !state_.timers.Timer3) {
                changed();
                return;
            }
            applySession(store::firstActive(rows));
            state_.lbsisamundur = Long2Time(session_.remainingSeconds);
            if (!hasRecord || watching_) {
                changed();
                return;  // nothing to store the time into: the tick ends here
            }
            store::RaceRecordChanges c;
            c.sisaWkt = session_.remainingSeconds;
            c.kecepatan = asShownSingle(speed_);
            const OwnRecord* known = db_.sharedValue<OwnRecord>(kRecordRead, chosen);
            if (chosen == activeSession() && state_.timers.timerpantau && !displaced_ && known &&
                *known && !db_.gateway().hasReplica()) {
                // Goes with the standings round before the next 800 ms tick (that round runs on
                // the primary, so not where a read replica serves the rounds).
                const store::RaceRecordChanges needed = c.minus(**known);
                if (needed.empty()) {
                    pendingTime_.reset();
                } else {
                    pendingTime_ = PendingTime{(*known)->id, needed};
                }
            } else {
                writeOwnRecord(c, chosen);
            }
            timeAndLimits();
        });
    });
}

void RaceLogic::timeAndLimits() {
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
        endRecord(QStringLiteral("Out"));
    }

    if (session_.remainingSeconds <= 0) {
        state_.timers.timerpantau = false;
        state_.timers.Timer3 = false;
        state_.timers.timerkendali = false;
        say(QStringLiteral("Waktu ujian telah habis xxx"), kInformasi, MessageIcon::None);
        state_.Text2Enabled = false;
        endAutomaticAnswering();
        // A race that already ended (out, finished) keeps the reason it ended with. The
        // record ends now, not only when the screen closes: a program that crashes or is
        // killed before that leaves no record open to a new login.
        const bool finished = finishScore_ > 0 && scoreSum_ >= finishScore_;
        if (!finished && state_.phase != RacePhase::Out) {
            endRecord(QStringLiteral("Game Over"));
        } else {
            perbaharui_status(QStringLiteral("S"));
        }
        exitReason_ = kEnded;
        if (state_.phase != RacePhase::Out) {
            state_.phase = RacePhase::TimeUp;
        }
    }

    if (positionFor_ != list2Version_) {
        // The list changes only when the standings are laid out: searched once per change.
        positionFor_ = list2Version_;
        position_.reset();
        for (const StandingsLine& line : state_.List2) {
            if (line.own) {
                position_ = QString::number(line.rank) + QStringLiteral(" dari ") +
                            QString::number(state_.List2.size()) + QStringLiteral(" peserta");
            }
        }
    }
    if (position_) {
        state_.Label16 = *position_;
    }
    changed();
}

// ---------------------------------------------------------------- race control

void RaceLogic::tickTimerkendali() {
    if (holding() || !state_.timers.timerkendali) {
        return;
    }
    lastTickMs_[kByKendali] = nowMs();
    deliver();
    kendalirace();
    changed();
}

void RaceLogic::kendalirace() {
    readSession(kByKendali, [this](bool done, const SessionRows& rows) {
        if (!done) {
            return;
        }
        const QString code = rows.empty() ? QString() : rows.front().kendali;
        if (exitReason_ == kNormal && code != QStringLiteral("S") && code != QStringLiteral("W")) {
            // A race the administrator ended while its session row went on to a new session
            // (or was never seen stopped here) shows in this participant's own record.
            readOwnRecord(kByKendali, activeSession(),
                          [this, code](bool recordRead, const OwnRecord& record) {
                              if (recordRead) {
                                  applyControl(code,
                                               record && record->status == QStringLiteral("S"));
                              }
                          });
            return;
        }
        applyControl(code, false);
    });
}

void RaceLogic::applyControl(const QString& code, bool endedByAdmin) {
    if (holding()) {
        return;  // the next tick reads the code again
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
    changed();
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
    // Known at once only with a synchronous gateway; otherwise true once asked.
    bool stored = !db_.gateway().isSynchronous();
    db_.ask<int>(
        QStringLiteral("kendali"),
        [session = activeSession(), code](const QSqlDatabase& db) {
            return store::writeKendali(db, session, code);
        },
        [this, &stored, sync = db_.gateway().isSynchronous()](const store::Answer<int>& a) {
            const bool done = ok(a.outcome);
            if (done) {
                db_.forget(kSessionRead);
            }
            if (sync) {
                stored = done;
            }
        });
    return stored;
}

// ---------------------------------------------------------------- current package

void RaceLogic::tickTimerupdatekode() {
    if (holding() || !state_.timers.timerupdatekode) {
        return;
    }
    lastTickMs_[kByKode] = nowMs();
    deliver();
    updatekodeujian();
    if (!watching_ && ++presenceTicks_ % kPresenceEvery == 0) {
        if (state_.timers.timerpantau && !displaced_ && !db_.gateway().hasReplica()) {
            presenceDue_ = true;  // with a standings round (on the primary)
        } else {
            signPresence();
        }
    }
    changed();
}

void RaceLogic::signPresence(bool leaving) {
    if (displaced_) {
        return;
    }
    db_.ask<store::Presence>(
        leaving ? QStringLiteral("leaving") : QStringLiteral("presence"),
        [session = activeSession(), id = app_.race.participantId, uid = app_.race.screenUid,
         leaving](const QSqlDatabase& db) {
            return store::refreshPresence(db, session, id, uid, leaving);
        },
        [this, leaving](const store::Answer<store::Presence>& a) {
            if (ok(a.outcome) && a.value == store::Presence::Displaced && !leaving &&
                state_.phase != RacePhase::Closed) {
                stopDisplaced();
            }
        });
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
    db_.askShared<std::optional<store::CurrentPackage>>(
        kPackageRead, QString(), kByKode,
        [](const QSqlDatabase& db) { return store::currentPackage(db); },
        [this](const store::Answer<std::optional<store::CurrentPackage>>& a) {
            if (!ok(a.outcome)) {
                return;
            }
            const auto& p = a.value;
            if (!p) {
                if (!noPackageShown_ && !holding()) {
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
        });
}

// ---------------------------------------------------------------- standings, finish

void RaceLogic::tickTimerpantau() {
    if (holding() || !state_.timers.timerpantau) {
        return;
    }
    deliver();
    if (!trackLoaded_) {
        tampilkansirkuit();
    }
    // Each screen re-reads the whole session in a tick of its own: a class whose screens
    // started together would otherwise read it all in the same tenth of a second.
    const auto phase = static_cast<int>(qHash(app_.race.screenUid) % kFullStandingsEvery);
    const bool full = !board_.watermark() || board_.completeReadDue() ||
                      (pantauTicks_ + phase) % kFullStandingsEvery == 0;
    // One statement per round: the standings changed since the last, and, in the round just
    // before an 800 ms tick, what those ticks read (session rows, package, own record), with
    // Timer3's remaining time and the sign of life stored first. The writes wait for that
    // round (at most kWritesWaitMs), so one procedure call carries them all.
    store::RoundRequest request;
    request.raceCode = activeSession();
    request.participantId = app_.race.participantId;
    request.after = full ? std::nullopt : board_.watermark();
    const qint64 now = nowMs();
    const bool rest = restDue(now);
    if (!pendingTime_ && !presenceDue_) {
        writesWaitingMs_.reset();
    } else if (!writesWaitingMs_ || now < *writesWaitingMs_) {
        writesWaitingMs_ = now;
    }
    const bool writeNow = rest || (writesWaitingMs_ && now - *writesWaitingMs_ >= kWritesWaitMs);
    const std::optional<PendingTime> time =
        writeNow ? std::exchange(pendingTime_, std::nullopt) : std::nullopt;
    if (time) {
        request.recordId = time->recordId;
        request.sisaWkt = time->changes.sisaWkt;
        request.kecepatan = time->changes.kecepatan;
    }
    const bool presence = writeNow && std::exchange(presenceDue_, false) && !displaced_;
    if (writeNow) {
        writesWaitingMs_.reset();
    }
    request.presence = presence;
    request.rest = rest || presence;
    if (request.rest) {
        restAskedMs_ = now;
    }
    request.screenUid = app_.race.screenUid;
    auto work = [request](const QSqlDatabase& db) { return store::raceRound(db, request); };
    auto then = [this, full, time, presence](const store::Answer<store::RaceRound>& a) {
        if (!ok(a.outcome)) {
            // What the round was to write goes with the next one.
            if (time && !pendingTime_) {
                pendingTime_ = time;
            }
            presenceDue_ = presenceDue_ || presence;
            restAskedMs_.reset();
            changed();
            return;
        }
        if (presence && a.value.record && a.value.record->screenUid != app_.race.screenUid &&
            state_.phase != RacePhase::Closed) {
            stopDisplaced();  // another login holds the record now
            return;
        }
        if (time && !a.value.hasRest) {
            // The kept record holds what the round stored, so the next tick sends only what
            // changed since.
            OwnRecord* kept = db_.sharedValue<OwnRecord>(kRecordRead, activeSession());
            if (kept && *kept && (*kept)->id == time->recordId) {
                time->changes.applyTo(**kept);
            }
        }
        takeRound(full, a.value);
    };
    if (time || presence) {
        // A write goes to the primary; a round without one may come from the read replica of
        // config.ini.
        db_.ask<store::RaceRound>(QString(), std::move(work), std::move(then));
    } else {
        db_.askReplica<store::RaceRound>(QStringLiteral("standings"), std::move(work),
                                         std::move(then));
    }
}

bool RaceLogic::restDue(qint64 now) const {
    if (restAskedMs_ && now < *restAskedMs_) {
        return true;  // the clock went back
    }
    bool known = false;
    for (const std::optional<qint64>& last : lastTickMs_) {
        if (!last) {
            continue;
        }
        const qint64 due = *last + raceTimer(RaceTimer::Timer2).intervalMs;
        if (now >= due) {
            continue;  // that timer is late or off: its tick reads for itself
        }
        known = true;
        const bool served = restAskedMs_ && *restAskedMs_ < due &&
                            due - *restAskedMs_ <= store::DbClient::kOfferWindowMs;
        if (now >= due - kRestLeadMs && !served) {
            return true;
        }
    }
    return !known && (!restAskedMs_ || now - *restAskedMs_ >= kRestEveryMs);
}

void RaceLogic::takeRound(bool full, const store::RaceRound& round) {
    if (full) {
        board_.replaceAll(round.standings);
    } else {
        board_.merge(round.standings);
    }
    if (round.hasRest) {
        db_.offer(kSessionRead, activeSession(), round.sessions);
        db_.offer(kRecordRead, activeSession(), round.record);
        db_.offer(kPackageRead, QString(), round.package);
    }
    ++pantauTicks_;
    standings();
}

void RaceLogic::sendPendingTime() {
    const PendingTime time = *std::exchange(pendingTime_, std::nullopt);
    writeOwnRecord(time.changes, activeSession());
}

void RaceLogic::standings() {
    if (!trackLoaded_ || holding() || !state_.timers.timerpantau) {
        // The finish is judged against the track; never against a track that was not read.
        changed();
        return;
    }
    if (watching_ || scoreSum_ < finishScore_) {
        layOutStandings();
        // While the race runs for this participant; an ended race keeps its reason, also one
        // the teacher ended that this screen has not yet been told of.
        if (!watching_ && exitReason_ == kNormal && !recordEnded()) {
            update_keterangan(QStringLiteral("Race"));
        }
    } else {
        finish();
    }
    changed();
}

void RaceLogic::layOutStandings() {
    const auto& lines = board_.ranked(circuit());
    const bool sameFrame = laidOut_ && laidOut_->lineWidth == lineWidth_ &&
                           laidOut_->trackVersion == trackVersion_ &&
                           laidOut_->circuit == circuit();
    if (sameFrame && laidOut_->boardVersion == board_.version()) {
        return;  // nothing read since the last layout changed the standings
    }
    // What the cars and the list show: the order, and each line's point, name, colour, score.
    const auto shows = [](const LaidOutLine& o, const StandingsBoard::Line& l) {
        return o.recordId == l.row->recordId && o.skor == l.row->skor && o.x == l.at.x &&
               o.y == l.at.y && o.nama == l.row->nama && o.warna == l.row->warna;
    };
    if (sameFrame && std::equal(laidOut_->lines.begin(), laidOut_->lines.end(), lines.begin(),
                                lines.end(), shows)) {
        laidOut_->boardVersion = board_.version();
        return;  // a change the circuit and the list do not show (remaining time, counts)
    }
    // Only the entries whose line changed are made anew, in place: an answer moves a few lines,
    // and the others keep their car and their text (and the lists keep their memory).
    std::vector<LaidOutLine> shown;
    std::vector<CarMark> cars;
    std::vector<StandingsLine> list;
    if (sameFrame && laidOut_->lines.size() == state_.cars.size() &&
        state_.cars.size() == state_.List2.size()) {
        shown = std::move(laidOut_->lines);
        cars = std::move(state_.cars);
        list = std::move(state_.List2);
    }
    const int startWidth = lineWidth_;
    if (!sameFrame) {
        state_.track = trackPoints_;
        state_.trackLineWidth = lineWidth_;
    }
    for (size_t k = 0; k < lines.size(); ++k) {
        const StandingsBoard::Line& line = lines[k];
        if (k < shown.size() && shows(shown[k], line)) {
            lineWidth_ = kCarLineWidth;
            continue;
        }
        LaidOutLine now{line.row->recordId, line.row->skor, line.at.x,
                        line.at.y,          line.row->nama, line.row->warna};
        StandingsLine text = lineOf(k, *line.row);
        CarMark car{line.at, colourOf(line.row->warna), lineWidth_, line.row->nama, text.own};
        car.finished =
            !line.row->finishAt.isEmpty() || (finishScore_ > 0 && line.row->skor >= finishScore_);
        if (k < shown.size()) {
            shown[k] = std::move(now);
            cars[k] = std::move(car);
            list[k] = std::move(text);
        } else {
            shown.push_back(std::move(now));
            cars.push_back(std::move(car));
            list.push_back(std::move(text));
        }
        lineWidth_ = kCarLineWidth;
    }
    shown.resize(lines.size());
    cars.resize(lines.size());
    list.resize(lines.size());
    state_.cars = std::move(cars);
    state_.List2 = std::move(list);
    ++list2Version_;
    laidOut_ = LaidOut{board_.version(), startWidth, trackVersion_, circuit(), std::move(shown)};
}

StandingsLine RaceLogic::lineOf(size_t index, const store::StandingsRow& row) const {
    // The participant's id, compared as the database compares it, tells the own line: names
    // may repeat and may hold any character.
    const QString& ownId = app_.race.participantId;
    return {static_cast<int>(index) + 1, row.participantId, row.nama, row.skor,
            !ownId.isEmpty() && store::sameText(row.participantId, ownId)};
}

Rgb RaceLogic::colourOf(const QVariant& warna) {
    if (!warna.isNull() &&
        (warna.typeId() == QMetaType::Int || warna.typeId() == QMetaType::LongLong)) {
        return warnaColour(warna);  // a whole number: nothing to convert
    }
    // A colour code stored as text: converted once per distinct value.
    const QString key = warna.isNull() ? QString() : warna.toString();
    const auto found = colours_.find(key);
    if (found != colours_.end() && found->second.first == warna.isNull()) {
        return found->second.second;
    }
    const Rgb c = warnaColour(warna);
    colours_[key] = {warna.isNull(), c};
    return c;
}

void RaceLogic::finish() {
    state_.timers.timerkendali = false;
    // The finish order is judged on the database server's clock, fair across machines.
    db_.ask<int>(
        QStringLiteral("finish"),
        [session = activeSession(), id = app_.race.participantId](const QSqlDatabase& db) {
            return store::recordFinish(db, session, id);
        },
        [this](const store::Answer<int>& a) { ok(a.outcome); });
    state_.List2.clear();
    ++list2Version_;
    const auto& lines = board_.ranked(circuit());
    for (size_t k = 0; k < lines.size(); ++k) {
        state_.List2.push_back(lineOf(k, *lines[k].row));
        lineWidth_ = kCarLineWidth;
    }
    state_.timers.timerpantau = false;
    exitReason_ = kEnded;
    endRecord(QStringLiteral("Finish"));
    state_.timers = RaceTimers{};
    kosong();
    state_.phase = RacePhase::Finished;
    changed();
    say(QStringLiteral("Anda Telah Menyelesaikan Lomba"), kInformasi, MessageIcon::Information);
    emit raceFinished(app_.role == Role::Client ? FinishAction::EndProgram
                                                : FinishAction::CloseScreen);
}

// ---------------------------------------------------------------- record writes, closing

void RaceLogic::perbaharui_status(const QString& status) {
    store::RaceRecordChanges c;
    c.status = status;
    writeOwnRecord(c, activeSession());
}

void RaceLogic::update_keterangan(const QString& text) {
    store::RaceRecordChanges c;
    c.keterangan = text;
    writeOwnRecord(c, activeSession());
}

void RaceLogic::endRecord(const QString& ending) {
    // Status and ending in one write: the record never shows "S" without its ending.
    store::RaceRecordChanges c;
    c.status = QStringLiteral("S");
    c.keterangan = ending;
    writeOwnRecord(c, activeSession());
}

bool RaceLogic::recordEnded() {
    const OwnRecord* known = db_.sharedValue<OwnRecord>(kRecordRead, activeSession());
    return known && *known && store::sameText((*known)->status, u"S");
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
    if (!watching_ && !journal_.waiting().empty() && !down_) {
        flushPending();
    }
    if (!displaced_ && !watching_) {
        // Only a race still running may be taken up again; one that ended stays ended.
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
    // The closing rule decides the Status: "M" only for a race that could go on.
    close();
    const bool admin = administers(app_.role);
    emit navigateBack(admin ? BackTarget::Administration : BackTarget::Entry);
}

}  // namespace zun::race
