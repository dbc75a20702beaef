// The race screen's standings round: every 100 ms the standings that changed, laid out as
// cars and list, and the participant's finish; the remaining time and the sign of life go with
// the snapshot round.
#include "race/RaceLogic.h"
#include "store/RaceOperations.h"

namespace zun::race {

void RaceLogic::tickStandings() {
    if (holding() || !state_.timers.standings) {
        return;
    }
    db_.gateway().deliver();
    if (!standings_.trackLoaded()) {
        readCircuit();
    }
    // One statement per round: the standings changed since the last and, every few rounds, the
    // snapshot the 800 ms steps work on, with the remaining time and the sign of life waiting
    // for it stored first.
    const bool snapshotRound = rounds_.snapshotDue();
    RoundWrites writes;
    if (snapshotRound) {
        if (pendingTime_) {
            writes = *std::exchange(pendingTime_, std::nullopt);
        }
        writes.presence = presence_.takeWaiting();
    }
    if (rounds_.shared()) {
        takeSharedRound(snapshotRound, writes);
        return;
    }
    if (writes.recordId != 0 && !timeRoundDue()) {
        pendingTime_ = RoundWrites{writes.recordId, writes.sisaWkt, writes.kecepatan, false};
        writes.recordId = 0;
    }
    rounds_.play(snapshotRound, writes,
                 [this, writes](const auto& a, bool full) { takeRound(a, full, writes); });
}

void RaceLogic::takeSharedRound(bool snapshotRound, const RoundWrites& w) {
    if (!rounds_.takeShared(snapshotRound)) {
        missRound(w);  // nothing read for the race yet
        return;
    }
    showStandings();
    if (state_.phase == RacePhase::Closed || presence_.displaced()) {
        return;
    }
    // The shared read brings the record as it stands; what this screen writes of its own goes
    // over its own connection (only the pupil's own account may write its record, so this
    // cannot ride with anybody else's).
    if (w.recordId != 0 && !pendingTime_) {
        pendingTime_ = RoundWrites{w.recordId, w.sisaWkt, w.kecepatan, false};
        if (timeRoundDue()) {
            sendPendingTime();
        }
    }
    if (w.presence) {
        presence_.sign();
    }
}

// A round that read nothing: what it was to write and read goes with the next one.
void RaceLogic::missRound(const RoundWrites& w) {
    if (w.recordId != 0 && !pendingTime_) {
        pendingTime_ = RoundWrites{w.recordId, w.sisaWkt, w.kecepatan, false};
    }
    if (w.presence) {
        presence_.waitForRound();
    }
    rounds_.missed();
    changed();
}

void RaceLogic::takeRound(const store::Answer<store::RaceRound>& a, bool full,
                          const RoundWrites& w) {
    if (!ok(a.outcome)) {
        missRound(w);
        return;
    }
    if (w.presence && a.value.record && a.value.record->screenUid != app_.race.screenUid &&
        state_.phase != RacePhase::Closed) {
        stopDisplaced();  // another login holds the record now
        return;
    }
    rounds_.take(full, a.value);
    showStandings();
}

// The remaining time and speed are stored every second snapshot round: a racing record's time
// moves no standings (they rank it by the session's time), each store costs the server a
// bounded write, and the last one is sent when the race stops.
bool RaceLogic::timeRoundDue() {
    return timeRounds_++ % 2 == 0;
}

void RaceLogic::sendPendingTime() {
    const RoundWrites time = *std::exchange(pendingTime_, std::nullopt);
    store::RaceRecordChanges c;
    c.sisaWkt = time.sisaWkt;
    c.kecepatan = time.kecepatan;
    writeOwnRecord(c, activeSession());
}

void RaceLogic::showStandings() {
    if (!standings_.trackLoaded() || holding() || !state_.timers.standings) {
        // The finish is judged against the circuit; never against one that was not read.
        changed();
        return;
    }
    if (watching_ || !reachedFinish(own_.scoreSum, finishScore_)) {
        standings_.layOut(circuit(), app_.race.participantId, finishScore_);
        // While the race runs for this participant; an ended race keeps its reason, also one
        // the teacher ended that this screen has not yet been told of.
        const auto& snapshot = rounds_.snapshot();
        if (!watching_ && exitReason_ == kNormal && !(snapshot && snapshot->recordEnded())) {
            writeEnding(QStringLiteral("Race"));
        }
    } else {
        finish();
    }
    changed();
}

void RaceLogic::finish() {
    state_.timers.control = false;
    // The finish order is judged on the database server's clock, fair across machines.
    db_.ask<int>(QStringLiteral("finish"),
                 store::claimFinish(activeSession(), app_.race.participantId),
                 [this](const store::Answer<int>& a) { ok(a.outcome); });
    standings_.listAtFinish(circuit(), app_.race.participantId);
    state_.timers.standings = false;
    exitReason_ = kEnded;
    endRecord(QStringLiteral("Finish"));
    state_.timers = RaceTimers{};
    clearQuestion();
    state_.phase = RacePhase::Finished;
    changed();
    say(QStringLiteral("Anda Telah Menyelesaikan Lomba"), QStringLiteral("Informasi"),
        MessageIcon::Information);
    emit raceFinished(app_.role == Role::Client ? FinishAction::EndProgram
                                                : FinishAction::CloseScreen);
}

void RaceLogic::stopDisplaced() {
    if (!presence_.markDisplaced()) {
        return;
    }
    // Answers already given stay in the journal and are still sent; nothing else is written.
    state_.timers = RaceTimers{};
    clearQuestion();
    state_.phase = RacePhase::Stopped;
    changed();
    say(QStringLiteral("Peserta %1 telah login di komputer lain. Lomba di komputer ini "
                       "dihentikan.")
            .arg(app_.race.participantId),
        QStringLiteral("Informasi"), MessageIcon::Exclamation);
}

}  // namespace zun::race
