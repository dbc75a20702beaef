// The 800 ms steps of the race screen, on the snapshot: counts and speed, the remaining time
// and the limits, race control and the current package.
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

void RaceLogic::cekhasil() {
    withSnapshot(kByTimer2, [this](bool done) {
        if (done) {
            cekhasilWith(snapshot_->record);
        }
    });
}

store::RaceBounds RaceLogic::raceBounds() const {
    // The database takes a bound up to INT's range; a longer race is bounded there.
    const auto total = static_cast<int>(
        std::min<int64_t>(session_.totalSeconds, std::numeric_limits<int32_t>::max()));
    return store::RaceBounds{finishScore_, session_.wrongLimit, total};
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

void RaceLogic::cekhasilWith(OwnRecord record) {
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
    db_.ask<store::AnswerSums>(QStringLiteral("sums"),
                               store::sumAnswers(app_.race.raceRecordCode, app_.race.packageCode,
                                                 app_.race.participantId, bounds),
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
    deliver();
    if (!watching_) {
        flushPending();
    }
    withSnapshot(kByTimer2, [this](bool done) {
        if (!done || holding() || !state_.timers.Timer2) {
            changed();
            return;
        }
        applySession(store::firstActive(snapshot_->sessions), snapshot_->readAtMs);
        int32_t elapsed = session_.elapsedSeconds;
        state_.elapsedText = Long2Time(elapsed);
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
        cekhasilWith(snapshot_->record);
        state_.gauge.fed = true;
        state_.gauge.needle = speed_ <= 0 ? 0.01 : asShownSingle(speed_);
        changed();
    });
}

void RaceLogic::endAutomaticAnswering() {
    // Once the race is over for the participant nothing more is answered for them.
    state_.timers.timerjawabotomatis = false;
}

void RaceLogic::tickTimer3() {
    if (holding() || !state_.timers.Timer3) {
        return;
    }
    deliver();
    const QString chosen = app_.race.chosenSessionId;
    if (chosen == activeSession()) {
        withSnapshot(kByTimer3, [this, chosen](bool done) {
            remainingTimeWith(done, done && snapshot_->record.has_value(), chosen);
        });
        return;
    }
    // The record of a session other than the active one is read on its own.
    db_.ask<OwnRecord>(QString(), store::readRecord(chosen, app_.race.participantId),
                       [this, chosen](const store::Answer<OwnRecord>& a) {
                           if (!ok(a.outcome)) {
                               changed();
                               return;
                           }
                           withSnapshot(kByTimer3,
                                        [this, chosen, has = a.value.has_value()](bool done) {
                                            remainingTimeWith(done, has, chosen);
                                        });
                       });
}

void RaceLogic::remainingTimeWith(bool done, bool hasRecord, const QString& chosen) {
    if (!done || holding() || !state_.timers.Timer3) {
        changed();
        return;
    }
    applySession(store::firstActive(snapshot_->sessions), snapshot_->readAtMs);
    state_.remainingText = Long2Time(session_.remainingSeconds);
    if (!hasRecord || watching_) {
        changed();
        return;  // nothing to store the time into: the tick ends here
    }
    store::RaceRecordChanges c;
    c.sisaWkt = session_.remainingSeconds;
    c.kecepatan = asShownSingle(speed_);
    const store::RaceRecord* known = knownRecord(chosen);
    if (state_.timers.timerpantau && !displaced_ && known && !db_.gateway().hasReplica()) {
        // Goes with the next snapshot round (that round runs on the primary, so not where a
        // read replica serves the rounds).
        const store::RaceRecordChanges needed = c.minus(*known);
        if (needed.empty()) {
            pendingTime_.reset();
        } else {
            pendingTime_ = PendingTime{known->id, needed};
        }
    } else {
        writeOwnRecord(c, chosen);
    }
    timeAndLimits();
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
        position_ = positionText(state_.standings);
    }
    if (position_) {
        state_.positionText = *position_;
    }
    changed();
}

void RaceLogic::tickTimerkendali() {
    if (holding() || !state_.timers.timerkendali) {
        return;
    }
    deliver();
    kendalirace();
    changed();
}

void RaceLogic::kendalirace() {
    withSnapshot(kByKendali, [this](bool done) {
        if (!done) {
            return;
        }
        const QString code = snapshot_->controlCode();
        // A race the administrator ended while its session row went on to a new session (or
        // was never seen stopped here) shows in this participant's own record.
        const bool endedByAdmin = exitReason_ == kNormal && code != QStringLiteral("S") &&
                                  code != QStringLiteral("W") && snapshot_->record &&
                                  snapshot_->record->status == QStringLiteral("S");
        applyControl(code, endedByAdmin);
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

bool RaceLogic::kontrollomba(const QString& code) {
    // Known at once only with a synchronous gateway; otherwise true once asked.
    bool stored = !db_.gateway().isSynchronous();
    db_.ask<int>(
        QStringLiteral("kendali"), store::setControlCode(activeSession(), code),
        [this, &stored, sync = db_.gateway().isSynchronous()](const store::Answer<int>& a) {
            const bool done = ok(a.outcome);
            if (done) {
                snapshot_.reset();  // read afresh: it holds the code before this one
            }
            if (sync) {
                stored = done;
            }
        });
    return stored;
}

void RaceLogic::tickTimerupdatekode() {
    if (holding() || !state_.timers.timerupdatekode) {
        return;
    }
    deliver();
    updatekodeujian();
    if (!watching_ && ++presenceTicks_ % kPresenceEvery == 0) {
        if (state_.timers.timerpantau && !displaced_ && !db_.gateway().hasReplica()) {
            presenceDue_ = true;  // with the next snapshot round (on the primary)
        } else {
            signPresence();
        }
    }
    changed();
}

void RaceLogic::updatekodeujian() {
    withSnapshot(kByKode, [this](bool done) {
        if (!done) {
            return;
        }
        const auto& p = snapshot_->package;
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

}  // namespace zun::race
