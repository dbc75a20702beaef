/*
 * Drives the race screen's rounds. play() sends one round with its writes, and take() feeds the
 * round's standings to the board and keeps the snapshot when the round read one. withSnapshot()
 * hands the 800 ms steps a snapshot, reading one itself when none can be used. snapshotDue() and
 * missed() share roundsSinceSnapshot_ to decide which round also reads the snapshot. used_ marks
 * the steps that have worked on the current snapshot and is cleared whenever a new one arrives. A
 * RoundSource, when set, is asked before the own connection.
 */
#include "race/RaceRounds.h"

#include <QHash>

#include "store/RaceOperations.h"

namespace zun::race {

void RaceRounds::withSnapshot(Step who, bool roundsRunning, std::function<void(bool)> then) {
    // A step is served at once if a snapshot exists and either the rounds run, which keep it
    // fresh, or this step has not yet worked on it; a step asking twice between rounds waits for a
    // new read.
    if (snapshot_ && (roundsRunning || !used_.test(who))) {
        used_.set(who);
        then(true);
        return;
    }
    waiters_.push_back([this, who, then = std::move(then)](bool done) {
        if (done) {
            used_.set(who);
        }
        then(done);
    });
    if (asked_) {
        return;  // joins the read on its way
    }
    // With no watermark nothing has been merged yet, so the read replaces the whole board.
    const bool full = !board_.watermark();
    store::RoundRequest r = request(true, full);
    if (source_) {
        // The source answers synchronously; on a hit the waiters run here and asked_ is never set.
        if (const std::optional<store::RaceRound> round = source_->round(r)) {
            take(full, *round);
            // Waiters are moved out before they run, so one that calls withSnapshot again queues
            // for a fresh read instead of growing this list.
            auto waiters = std::move(waiters_);
            waiters_.clear();
            for (auto& w : waiters) {
                w(snapshot_.has_value());
            }
            return;
        }
    }
    asked_ = true;
    r.after = board_.watermark();
    db_.ask<store::RaceRound>(QString(), store::playRound(r),
                              [this, full](const store::Answer<store::RaceRound>& a) {
                                  const bool done = ok_(a.outcome);
                                  if (done) {
                                      take(full, a.value);
                                  }
                                  asked_ = false;
                                  auto waiters = std::move(waiters_);
                                  waiters_.clear();
                                  for (auto& w : waiters) {
                                      // A waiter gets false when the read failed or brought no
                                      // snapshot.
                                      w(done && snapshot_.has_value());
                                  }
                              });
}

store::RoundRequest RaceRounds::request(bool snapshotRound, bool full) const {
    store::RoundRequest r;
    r.raceCode = app_.activeSessionId;
    r.participantId = app_.race.participantId;
    r.after = full ? std::nullopt : board_.watermark();
    r.rest = snapshotRound;
    r.screenUid = app_.race.screenUid;
    return r;
}

bool RaceRounds::snapshotDue() {
    // Counts only while a snapshot exists: the eighth call after a snapshot round is due again,
    // and missed() sets the count to 8, so the next call is due at once.
    const bool due = !snapshot_ || ++roundsSinceSnapshot_ >= kRoundsPerSnapshot;
    if (due) {
        roundsSinceSnapshot_ = 0;
    }
    return due;
}

void RaceRounds::play(bool snapshotRound, const RoundWrites& writes, Then then) {
    // Each screen re-reads the whole session in a round of its own: a class whose screens
    // started together would otherwise read it all in the same tenth of a second.
    const auto phase = static_cast<int>(qHash(app_.race.screenUid) % kFullStandingsEvery);
    // Example: phase 13 makes the rounds with roundsTaken_ 37, 87 and 137 full reads; roundsTaken_
    // grows only on a done outcome, so a failed round does not move the rotation.
    const bool full = !board_.watermark() || board_.completeReadDue() ||
                      (roundsTaken_ + phase) % kFullStandingsEvery == 0;
    store::RoundRequest r = request(snapshotRound, full);
    if (writes.recordId != 0) {
        r.recordId = writes.recordId;
        r.sisaWkt = writes.sisaWkt;
        r.kecepatan = writes.kecepatan;
    }
    r.presence = writes.presence;
    auto answered = [this, then = std::move(then), full](const store::Answer<store::RaceRound>& a) {
        if (a.outcome.done()) {
            ++roundsTaken_;
        }
        then(a, full);
    };
    if (writes.recordId != 0 || writes.presence) {
        // A write goes to the primary; a round without one may come from the read replica of
        // config.ini.
        db_.ask<store::RaceRound>(QString(), store::playRound(r), std::move(answered));
    } else {
        // A newer round replaces one still waiting, but never one that reads the snapshot.
        db_.askReplica<store::RaceRound>(snapshotRound ? QString() : QStringLiteral("standings"),
                                         store::playRound(r), std::move(answered));
    }
}

void RaceRounds::take(bool full, const store::RaceRound& round) {
    if (full) {
        board_.replaceAll(round.standings);
    } else {
        board_.merge(round.standings);
    }
    takeSnapshot(round);
}

bool RaceRounds::takeShared(bool snapshotRound) {
    // Unlike play(), no per-screen rotation forces a full read here.
    const bool full = !board_.watermark() || board_.completeReadDue();
    const std::optional<store::RaceRound> round = source_->round(request(snapshotRound, full));
    if (!round) {
        return false;
    }
    take(full, *round);
    return true;
}

void RaceRounds::missed() {
    roundsSinceSnapshot_ = kRoundsPerSnapshot;
}

void RaceRounds::takeSnapshot(const store::RaceRound& round) {
    // Only a round that read the rest replaces the snapshot; clearing used_ lets every step work
    // on the new one.
    if (!round.hasRest) {
        return;
    }
    snapshot_ = RaceSnapshot{round.sessions, round.record, round.package, nowMs_()};
    used_.reset();
}

}  // namespace zun::race
