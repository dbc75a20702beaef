// The race screen's coordinator: building it, loading, the record writes and closing.
#include "race/RaceLogic.h"

#include <QHash>
#include <QUuid>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <utility>

#include "config/Long2Time.h"
#include "questions/NumberText.h"
#include "race/RaceLogicParts.h"
#include "race/RaceTimer.h"
#include "race/StandingsLine.h"
#include "race/WarnaColour.h"
#include "store/RaceOperations.h"
#include "store/SameText.h"
#include "store/Sql.h"
#include "store/StandingsStore.h"

namespace zun::race {

using config::Long2Time;

namespace {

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

}  // namespace

RaceLogic::RaceLogic(store::DbGateway& gateway, AppState& app, Messages& messages,
                     const Clock& clock, questions::Random& random, char decimalSeparator,
                     store::AnswerJournal& journal, QObject* parent)
    : QObject(parent),
      db_(gateway),
      app_(app),
      messages_(messages),
      clock_(clock),
      separator_(decimalSeparator),
      engine_(random, decimalSeparator),
      journal_(journal) {}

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
        snapshot_.reset();
        sums_.reset();
        flushPending();
    }
    return outcome.done();
}

void RaceLogic::deliver() {
    db_.gateway().deliver();
}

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

void RaceLogic::applySession(const std::optional<store::SessionRow>& row, qint64 readAtMs) {
    if (!row) {
        return;  // the previous parameters stay
    }
    session_.countdownFlag = row->hitMundur;
    session_.remainingSeconds = row->sisawkt;
    board_.setRemaining(row->sisawkt);
    session_.totalSeconds = raceLengthSeconds(row->lama);
    session_.startTime = row->wktMulai;
    session_.elapsedSeconds = row->wkt;
    session_.duration = row->lama;
    session_.answerMode = row->modeJawab;
    session_.skipLimit = static_cast<int16_t>(row->maxBypass);
    session_.wrongLimit = static_cast<int16_t>(row->maxSalah);
    app_.race.countdownFlag = session_.countdownFlag;
    app_.race.startTime = session_.startTime;
    sessionPaused_ = row->clock && row->clock->pausedAtUs;
    sessionReadAtMs_ = readAtMs;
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
        QString(), store::readActiveSession(activeSession()),
        [this, then = std::move(then)](const store::Answer<std::optional<store::SessionRow>>& a) {
            if (ok(a.outcome)) {
                applySession(a.value, nowMs());
            }
            if (then) {
                then();
            }
        });
}

void RaceLogic::tampilidentitas() {
    db_.ask<std::optional<store::ParticipantIdentity>>(
        QString(), store::readIdentity(app_.race.participantId),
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
            state_.remainingText = Long2Time(session_.duration * 60);
            state_.Shape1 = warnaColour(who.warna);
            changed();
        });
}

void RaceLogic::tampilkansirkuit() {
    db_.ask<store::Track>(QStringLiteral("track"), store::readTrack(circuit()),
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

void RaceLogic::writeOwnRecord(const store::RaceRecordChanges& changes, const QString& raceCode) {
    if (displaced_) {
        return;  // the record belongs to the participant's newer login
    }
    const store::RaceRecord* known = knownRecord(raceCode);
    if (known && changes.minus(*known).empty()) {
        return;  // the record already holds these values
    }
    // A newer write of the same fields replaces one not yet sent.
    const QString key = QStringLiteral("write:") + fieldsOf(changes);
    if (known) {
        const store::RaceRecordChanges needed = changes.minus(*known);
        db_.ask<int>(key, store::writeRecord(known->id, needed),
                     [this, raceCode, needed, id = known->id](const store::Answer<int>& a) {
                         if (!ok(a.outcome) || a.value == 0) {
                             // Not written (a record that ended keeps its Status and its ending):
                             // the kept copy stays as the database has it.
                             return;
                         }
                         // The kept copy stays current, so the next tick sends only what changed.
                         store::RaceRecord* now = knownRecord(raceCode);
                         if (now && now->id == id) {
                             needed.applyTo(*now);
                         }
                     });
        return;
    }
    db_.ask<int>(key, store::writeRecordOf(raceCode, app_.race.participantId, changes),
                 [this](const store::Answer<int>& a) { ok(a.outcome); });
}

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
    return snapshot_ && snapshot_->recordEnded();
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
