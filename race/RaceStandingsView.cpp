// The standings round and the snapshot it reads, the standings laid out as cars and list, and
// the finish.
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

// gateway
void RaceLogic::withSnapshot(Consumer who, std::function<void(bool)> then) {
    if (snapshot_ && (state_.timers.timerpantau || !snapshotUsed_.test(who))) {
        snapshotUsed_.set(who);
        then(true);
        return;
    }
    snapshotWaiters_.push_back([this, who, then = std::move(then)](bool done) {
        if (done) {
            snapshotUsed_.set(who);
        }
        then(done);
    });
    if (snapshotAsked_) {
        return;  // joins the read on its way
    }
    store::RoundRequest request;
    request.raceCode = activeSession();
    request.participantId = app_.race.participantId;
    request.after = board_.watermark();
    request.rest = true;
    request.screenUid = app_.race.screenUid;
    const bool full = !board_.watermark();
    if (roundSource_) {
        if (const std::optional<store::RaceRound> round = roundSource_->round(request)) {
            takeSharedRound(full, *round);
            auto waiters = std::move(snapshotWaiters_);
            snapshotWaiters_.clear();
            for (auto& w : waiters) {
                w(snapshot_.has_value());
            }
            return;
        }
    }
    snapshotAsked_ = true;
    db_.ask<store::RaceRound>(QString(), store::playRound(request),
                              [this, full](const store::Answer<store::RaceRound>& a) {
                                  const bool done = ok(a.outcome);
                                  if (done) {
                                      if (full) {
                                          board_.replaceAll(a.value.standings);
                                      } else {
                                          board_.merge(a.value.standings);
                                      }
                                      takeSnapshot(a.value);
                                  }
                                  snapshotAsked_ = false;
                                  auto waiters = std::move(snapshotWaiters_);
                                  snapshotWaiters_.clear();
                                  for (auto& w : waiters) {
                                      w(done && snapshot_.has_value());
                                  }
                              });
}

void RaceLogic::takeSnapshot(const store::RaceRound& round) {
    if (!round.hasRest) {
        return;
    }
    snapshot_ = RaceSnapshot{round.sessions, round.record, round.package, nowMs()};
    snapshotUsed_.reset();
}

store::RaceRecord* RaceLogic::knownRecord(const QString& raceCode) {
    if (!snapshot_ || !snapshot_->record || raceCode != activeSession()) {
        return nullptr;
    }
    return &*snapshot_->record;
}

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
    // One statement per round: the standings changed since the last, and every
    // kRoundsPerSnapshot rounds the snapshot the 800 ms steps work on (session rows, package,
    // own record), with the remaining time and the sign of life waiting for it stored first.
    const bool rest = !snapshot_ || ++roundsSinceSnapshot_ >= kRoundsPerSnapshot;
    if (rest) {
        roundsSinceSnapshot_ = 0;
    }
    store::RoundRequest request;
    request.raceCode = activeSession();
    request.participantId = app_.race.participantId;
    request.after = full ? std::nullopt : board_.watermark();
    request.rest = rest;
    const std::optional<PendingTime> time =
        rest ? std::exchange(pendingTime_, std::nullopt) : std::nullopt;
    if (time) {
        request.recordId = time->recordId;
        request.sisaWkt = time->changes.sisaWkt;
        request.kecepatan = time->changes.kecepatan;
    }
    const bool presence = rest && std::exchange(presenceDue_, false) && !displaced_;
    request.presence = presence;
    request.screenUid = app_.race.screenUid;
    if (roundSource_) {
        sharedRound(request, full, time, presence);
        return;
    }
    auto then = [this, full, time, presence](const store::Answer<store::RaceRound>& a) {
        if (!ok(a.outcome)) {
            // What the round was to write and read goes with the next one.
            if (time && !pendingTime_) {
                pendingTime_ = time;
            }
            presenceDue_ = presenceDue_ || presence;
            roundsSinceSnapshot_ = kRoundsPerSnapshot;
            changed();
            return;
        }
        if (presence && a.value.record && a.value.record->screenUid != app_.race.screenUid &&
            state_.phase != RacePhase::Closed) {
            stopDisplaced();  // another login holds the record now
            return;
        }
        takeRound(full, a.value);
    };
    if (time || presence) {
        // A write goes to the primary; a round without one may come from the read replica of
        // config.ini.
        db_.ask<store::RaceRound>(QString(), store::playRound(request), std::move(then));
    } else {
        // A newer round replaces one still waiting, but never one that reads the snapshot.
        db_.askReplica<store::RaceRound>(rest ? QString() : QStringLiteral("standings"),
                                         store::playRound(request), std::move(then));
    }
}

void RaceLogic::takeRound(bool full, const store::RaceRound& round) {
    if (full) {
        board_.replaceAll(round.standings);
    } else {
        board_.merge(round.standings);
    }
    takeSnapshot(round);
    ++pantauTicks_;
    standings();
}

void RaceLogic::takeSharedRound(bool full, const store::RaceRound& round) {
    if (full) {
        board_.replaceAll(round.standings);
    } else {
        board_.merge(round.standings);
    }
    takeSnapshot(round);
}

void RaceLogic::sharedRound(const store::RoundRequest& request, bool full,
                            const std::optional<PendingTime>& time, bool presence) {
    const std::optional<store::RaceRound> round = roundSource_->round(request);
    if (!round) {
        // Nothing read for the race yet: what was to be written goes with the next round.
        if (time && !pendingTime_) {
            pendingTime_ = time;
        }
        presenceDue_ = presenceDue_ || presence;
        roundsSinceSnapshot_ = kRoundsPerSnapshot;
        changed();
        return;
    }
    takeRound(full, *round);
    if (state_.phase == RacePhase::Closed || displaced_) {
        return;
    }
    // The shared read brings the record as it stands; what this screen writes of its own goes
    // over its own connection (only the pupil's own account may write its record, so this
    // cannot ride with anybody else's). The remaining time and speed go every second snapshot
    // round: a racing record's time moves no standings (they rank it by the session's time),
    // and the last one is sent when the race stops.
    if (time && !pendingTime_) {
        pendingTime_ = time;
        if (++sharedTimeRounds_ % 2 == 0) {
            sendPendingTime();
        }
    }
    if (presence) {
        signPresence();
    }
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
        state_.cars.size() == state_.standings.size()) {
        shown = std::move(laidOut_->lines);
        cars = std::move(state_.cars);
        list = std::move(state_.standings);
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
    state_.standings = std::move(list);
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
    db_.ask<int>(QStringLiteral("finish"),
                 store::claimFinish(activeSession(), app_.race.participantId),
                 [this](const store::Answer<int>& a) { ok(a.outcome); });
    state_.standings.clear();
    ++list2Version_;
    const auto& lines = board_.ranked(circuit());
    for (size_t k = 0; k < lines.size(); ++k) {
        state_.standings.push_back(lineOf(k, *lines[k].row));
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

}  // namespace zun::race
