// The race screen's coordinator: building it, what its parts ask of it, loading and closing.
#include "race/RaceLogic.h"

#include <utility>

#include "config/Long2Time.h"
#include "race/WarnaColour.h"
#include "store/RaceOperations.h"

namespace zun::race {

using config::Long2Time;

// Parts are built in the order the members are declared, so standings_ exists before rounds_ takes
// its board. Each part's outcome callback goes through ok(), so a lost connection seen by any part
// marks the whole screen as down.
RaceLogic::RaceLogic(RaceDeps deps, QObject* parent)
    : QObject(parent),
      db_(deps.gateway),
      app_(deps.app),
      messages_(deps.messages),
      clock_(deps.clock),
      separator_(deps.decimalSeparator),
      standings_(state_),
      rounds_(
          db_, standings_.board(), app_, [this](const store::Outcome& o) { return ok(o); },
          [this] { return nowMs(); }),
      desk_(db_, app_, state_, deps.journal, deps.random, deps.decimalSeparator, *this),
      presence_(
          db_, app_, [this](const store::Outcome& o) { return ok(o); },
          [this] {
              // The displacement callback can still fire after close(); a closed screen is not
              // stopped a second time.
              if (state_.phase != RacePhase::Closed) {
                  stopDisplaced();
              }
          }) {}

// Every database outcome passes through here. A lost connection sets down_ and returns false. Any
// outcome that is neither lost nor Done, such as a refusal, returns false and leaves down_ as it
// was.
bool RaceLogic::ok(const store::Outcome& outcome) {
    if (outcome.connectionLost()) {
        down_ = true;
        state_.connectionDown = true;
        return false;
    }
    // Only a Done answer ends the break, because a refusal proves nothing about the connection.
    // Clearing the rounds and the cached sums makes the next tick read them again, and flushing
    // the desk resends the journal.
    if (outcome.done() && down_) {
        // Back: whatever was read before the break may be stale, and the journal is replayed.
        down_ = false;
        state_.connectionDown = false;
        rounds_.forget();
        sums_.reset();
        desk_.flush();
    }
    return outcome.done();
}

// messageOpen_ stays true only while messages_.show runs. holding() checks it, so ticks that
// arrive during that time return at once.
void RaceLogic::say(const QString& text, const QString& title, MessageIcon icon) {
    messageOpen_ = true;
    emit messageOpenChanged(true);
    messages_.show(text, title, icon);
    messageOpen_ = false;
    emit messageOpenChanged(false);
}

// Returns nullopt until a session row has been applied, because the elapsed time is counted from
// the moment that row was read.
std::optional<int> RaceLogic::elapsedNow() const {
    if (!sessionReadAtMs_) {
        return std::nullopt;
    }
    return elapsedAt(session_, *sessionReadAtMs_, nowMs());
}

// When the standings timer is off, no round will carry the pending remaining time or the waiting
// sign of life, so both are sent here on their own.
void RaceLogic::changed() {
    if (pendingTime_ && !state_.timers.standings) {
        sendPendingTime();
    }
    if (presence_.waiting() && !state_.timers.standings) {
        presence_.takeWaiting();
        presence_.sign();
    }
    emit stateChanged();
}

// The phase is set to Running before the session read begins, so a close() made while the read is
// on its way leaves Closed, and the callback below returns early.
void RaceLogic::load() {
    // The teacher's machine has no race of its own in a group race: its view only watches.
    watching_ = app_.role == Role::Server;
    state_.watching = watching_;
    if (!watching_) {
        state_.answersWaiting = desk_.waiting();
        desk_.flush();  // what an earlier run of the program left in the journal
        presence_.sign();
    }
    own_.scoreSum = 0;
    exitReason_ = kNormal;
    state_.phase = RacePhase::Running;
    readSession([this] {
        if (state_.phase == RacePhase::Closed) {
            return;
        }
        standings_.clear();
        readCircuit();
        state_.timers.question = !watching_;
        readIdentity();
        state_.timers.counts = true;
        state_.timers.remainingTime = true;
        state_.timers.control = true;
        state_.timers.standings = true;
        state_.timers.package = true;
        // With answer mode "O" on a pupil's machine, the automatic-answer timer runs and the
        // answer box stays disabled. On the teacher's machine both stay off.
        const bool automatic = session_.answerMode == QStringLiteral("O");
        state_.timers.automaticAnswer = automatic && !watching_;
        state_.answerEnabled = !automatic && !watching_;
        changed();
    });
}

// A missing row keeps the old parameters and the old read time, so elapsedNow goes on counting
// from the last row that was read.
void RaceLogic::applySession(const std::optional<store::SessionRow>& row, qint64 readAtMs) {
    if (!row) {
        return;  // the previous parameters stay
    }
    session_ = sessionParameters(*row);
    standings_.board().setRemaining(row->sisawkt);
    app_.race.countdownFlag = session_.countdownFlag;
    app_.race.startTime = session_.startTime;
    sessionReadAtMs_ = readAtMs;
}

void RaceLogic::readSession(std::function<void()> then) {
    db_.ask<std::optional<store::SessionRow>>(
        QString(), store::readActiveSession(activeSession()),
        [this, then = std::move(then)](const store::Answer<std::optional<store::SessionRow>>& a) {
            // then runs even when the read failed, so loading goes on with the parameters it
            // already had.
            if (ok(a.outcome)) {
                applySession(a.value, nowMs());
            }
            if (then) {
                then();
            }
        });
}

void RaceLogic::readIdentity() {
    db_.ask<std::optional<store::ParticipantIdentity>>(
        QString(), store::readIdentity(app_.race.participantId),
        [this](const store::Answer<std::optional<store::ParticipantIdentity>>& a) {
            if (!ok(a.outcome) || !a.value) {
                return;
            }
            const auto& who = *a.value;
            state_.participantId = app_.race.participantId;
            state_.name = who.nama;
            state_.className = who.kelas;
            state_.packageCode = app_.race.packageCode;
            // A duration of 30 shows "30 menit", and the remaining time starts from
            // Long2Time(1800).
            state_.lengthText = QString::number(session_.duration) + QStringLiteral(" menit");
            state_.remainingText = Long2Time(session_.duration * 60);
            state_.colour = warnaColour(who.warna);
            changed();
        });
}

void RaceLogic::readCircuit() {
    db_.ask<store::Track>(QStringLiteral("track"), store::readTrack(circuit()),
                          [this](const store::Answer<store::Track>& a) {
                              if (!ok(a.outcome)) {
                                  return;  // the previous finish score stays, nothing is drawn
                              }
                              // The finish score is the number of points on the track: a track of
                              // 40 points finishes at a score of 40.
                              finishScore_ = static_cast<int16_t>(a.value.points.size());
                              standings_.setTrack(a.value);
                          });
}

void RaceLogic::clearQuestion() {
    state_.firstOperand = QStringLiteral("0");
    state_.secondOperand = QStringLiteral("0");
    state_.answerEnabled = false;
}

// Keys other than Enter and Down return without calling changed(), so no stateChanged is emitted
// for them.
void RaceLogic::answerKeyDown(int key) {
    // A paused race takes no answers: they would score while the clock stands still.
    if (holding() || watching_ || !state_.answerEnabled || state_.phase == RacePhase::Paused) {
        return;
    }
    if (key == kKeyEnter) {
        desk_.submit();
    } else if (key == kKeyDown) {
        desk_.skip(own_.skipCount, session_.skipLimit);
    } else {
        return;
    }
    changed();
}

void RaceLogic::tickQuestion() {
    if (holding() || !state_.timers.question) {
        return;
    }
    desk_.nextQuestion();
    changed();
}

void RaceLogic::tickAutomaticAnswer() {
    if (holding() || watching_ || !state_.timers.automaticAnswer ||
        state_.phase == RacePhase::Paused) {
        return;
    }
    desk_.answerAutomatically();
    changed();
}

// Closing twice does nothing. Timers return to their defaults first, so no tick runs during the
// closing writes. The journal is flushed only while connected.
void RaceLogic::close() {
    if (state_.phase == RacePhase::Closed) {
        return;
    }
    state_.timers = RaceTimers{};
    if (!watching_ && !desk_.journalEmpty() && !down_) {
        desk_.flush();
    }
    // A displaced screen writes no Status, because the record now belongs to the other login.
    if (!presence_.displaced() && !watching_) {
        // Only a race still running may be taken up again; one that ended stays ended.
        writeStatus(exitReason_ == kNormal ? QStringLiteral("M") : QStringLiteral("S"));
        presence_.sign(true);
    }
    // The phase is set to Closed before changed(), so the widget sees the final state before
    // closed() is emitted.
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
    // close() runs first, so the Status is written before the next screen is chosen by role.
    const bool admin = administers(app_.role);
    emit navigateBack(admin ? BackTarget::Administration : BackTarget::Entry);
}

}  // namespace zun::race
