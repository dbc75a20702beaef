// The 800 ms steps of the race screen: each takes the snapshot the rounds read, asks the rules
// (RaceRules.h) what it means and shows and stores that: counts and speed, the remaining time
// and the limits, race control and the current package.
#include <cstdio>
#include <cstdlib>

#include "config/Long2Time.h"
#include "questions/NumberText.h"
#include "race/RaceLogic.h"
#include "store/RaceOperations.h"

namespace zun::race {

using config::Long2Time;

namespace {

// Answer sums read from the database serve at most this many more countings (800 ms each)
// while no answer was stored.
constexpr int kSumsReusedAtMost = 7;

const QString kInformasi = QStringLiteral("Informasi");

// A value held in single precision, shown as the platform shows one (7 significant digits).
double asShownSingle(float f) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.7g", static_cast<double>(f));
    return std::strtod(buf, nullptr);
}

}  // namespace

// --- Counts and speed.

RaceLogic::SumsKey RaceLogic::sumsKey(const store::RaceBounds& bounds, uint64_t stored) const {
    return SumsKey{app_.race.raceRecordCode,
                   app_.race.packageCode,
                   app_.race.participantId,
                   bounds.finishScore,
                   bounds.wrongLimit,
                   bounds.totalSeconds,
                   stored};
}

void RaceLogic::countAnswers() {
    rounds_.withSnapshot(RaceRounds::kCounts, state_.timers.standings, [this](bool done) {
        if (done) {
            countWith(rounds_.snapshot()->record);
        }
    });
}

void RaceLogic::countNow() {
    // Count at once, so the car moves without waiting for the next counts step. The record
    // read last serves (only its key and the values already stored are needed).
    if (rounds_.snapshot()) {
        countWith(rounds_.snapshot()->record);
        return;
    }
    countAnswers();
}

void RaceLogic::countWith(const OwnRecord& record) {
    // Only answers given while the race ran for the participant count.
    const store::RaceBounds b = bounds();
    // The sums change only with an answer stored or with what bounds them; summed again every
    // few countings all the same, for answers another machine of the participant sent.
    const SumsKey key = sumsKey(b, desk_.stored());
    if (sums_ && sums_->key == key && sums_->reuses < kSumsReusedAtMost) {
        ++sums_->reuses;
        storeCounts(record, sums_->sums);
        return;
    }
    db_.ask<store::AnswerSums>(QStringLiteral("sums"),
                               store::sumAnswers(app_.race.raceRecordCode, app_.race.packageCode,
                                                 app_.race.participantId, b),
                               [this, record, key](const store::Answer<store::AnswerSums>& a) {
                                   if (!ok(a.outcome)) {
                                       return;
                                   }
                                   sums_ = CachedSums{key, a.value, 0};
                                   storeCounts(record, a.value);
                               });
}

void RaceLogic::storeCounts(const OwnRecord& record, const store::AnswerSums& sums) {
    if (state_.phase == RacePhase::Closed) {
        return;
    }
    const Counts counts = countsOf(sums);
    own_.correctShown = counts.correct;
    state_.correctText = QString::fromStdString(questions::numberText(counts.correct, separator_));
    state_.correctTally = state_.correctText;
    state_.wrongText = QString::fromStdString(questions::numberText(counts.wrong, separator_));
    state_.skippedText = QString::number(counts.skipped);
    if (!record) {
        return;  // no record to store into: the counts stay as they were
    }
    if (!app_.race.screenUid.isEmpty() && !record->screenUid.isEmpty() &&
        record->screenUid != app_.race.screenUid) {
        stopDisplaced();
        return;
    }
    own_.skipCount = counts.skipped;
    // Wrong answers the server refused count against the limit as given.
    own_.wrongCount = static_cast<int16_t>(counts.wrong + desk_.refusedOfThisRace(false));
    own_.scoreSum = counts.scoreSum;
    store::RaceRecordChanges c;
    c.benar = counts.correct;
    c.totBypass = counts.skipped;
    c.salah = counts.wrong;
    c.skor = counts.scoreSum;
    c.totalsoal = counts.answered;
    writeOwnRecord(c, activeSession());
}

void RaceLogic::answerCounted(const store::AnswerRecord& a, const store::RaceBounds& asked,
                              const store::CountedAnswer& counted) {
    if (a.participantId != app_.race.participantId || a.raceCode != app_.race.raceRecordCode) {
        return;  // an answer of another participant or race, left in the journal
    }
    // The sums as they stand after this answer serve the next counting without a read.
    sums_ = CachedSums{sumsKey(asked, desk_.stored()), counted.sums, 0};
    if (counted.recordId == 0) {
        return;
    }
    store::RaceRecord* known = knownRecord(activeSession());
    if (known && known->id == counted.recordId) {
        // What the statement stored: the counting that follows finds nothing left to write.
        const Counts c = countsOf(counted.sums);
        known->skor = counted.sums.nilai;
        known->benar = c.correct;
        known->salah = c.wrong;
        known->totBypass = counted.sums.bypass;
        known->totalsoal = counted.sums.rows;
    }
}

void RaceLogic::tickCounts() {
    if (holding() || !state_.timers.counts) {
        return;
    }
    db_.gateway().deliver();
    if (!watching_) {
        desk_.flush();
    }
    rounds_.withSnapshot(RaceRounds::kCounts, state_.timers.standings, [this](bool done) {
        if (!done || holding() || !state_.timers.counts) {
            changed();
            return;
        }
        const RaceSnapshot& snapshot = *rounds_.snapshot();
        applySession(store::firstActive(snapshot.sessions), snapshot.readAtMs);
        state_.elapsedText = Long2Time(session_.elapsedSeconds);
        if (watching_) {
            changed();
            return;  // no answers of its own to count
        }
        own_.speed = speedOf(own_.correctShown, session_.elapsedSeconds);
        state_.speedText =
            QString::fromStdString(questions::numberText(asShownSingle(own_.speed), separator_)) +
            QStringLiteral(" soal / detik");
        countWith(snapshot.record);
        state_.gauge.fed = true;
        state_.gauge.needle = own_.speed <= 0 ? 0.01 : asShownSingle(own_.speed);
        changed();
    });
}

// --- Remaining time and limits.

void RaceLogic::tickRemainingTime() {
    if (holding() || !state_.timers.remainingTime) {
        return;
    }
    db_.gateway().deliver();
    const QString chosen = app_.race.chosenSessionId;
    const bool running = state_.timers.standings;
    if (chosen == activeSession()) {
        rounds_.withSnapshot(RaceRounds::kRemainingTime, running, [this, chosen](bool done) {
            remainingTimeWith(done, done && rounds_.snapshot()->record.has_value(), chosen);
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
                           rounds_.withSnapshot(
                               RaceRounds::kRemainingTime, state_.timers.standings,
                               [this, chosen, has = a.value.has_value()](bool done) {
                                   remainingTimeWith(done, has, chosen);
                               });
                       });
}

void RaceLogic::remainingTimeWith(bool done, bool hasRecord, const QString& chosen) {
    if (!done || holding() || !state_.timers.remainingTime) {
        changed();
        return;
    }
    const RaceSnapshot& snapshot = *rounds_.snapshot();
    applySession(store::firstActive(snapshot.sessions), snapshot.readAtMs);
    state_.remainingText = Long2Time(session_.remainingSeconds);
    if (!hasRecord || watching_) {
        changed();
        return;  // nothing to store the time into: the step ends here
    }
    store::RaceRecordChanges c;
    c.sisaWkt = session_.remainingSeconds;
    c.kecepatan = asShownSingle(own_.speed);
    const store::RaceRecord* known = knownRecord(chosen);
    if (state_.timers.standings && !presence_.displaced() && known && !db_.gateway().hasReplica()) {
        // Goes with the next snapshot round (that round runs on the primary, so not where a
        // read replica serves the rounds).
        const store::RaceRecordChanges needed = c.minus(*known);
        if (needed.empty()) {
            pendingTime_.reset();
        } else {
            pendingTime_ = RoundWrites{known->id, needed.sisaWkt, needed.kecepatan, false};
        }
    } else {
        writeOwnRecord(c, chosen);
    }
    timeAndLimits();
}

void RaceLogic::timeAndLimits() {
    switch (wrongLimit(own_.wrongCount, session_.wrongLimit, warned_)) {
        case WrongLimit::Warn:
            warned_ = true;
            say(wrongWarningText(own_.wrongCount), QString(), MessageIcon::Information);
            break;
        case WrongLimit::Out:
            state_.timers.remainingTime = false;
            state_.timers.control = false;
            say(wrongOutText(session_.wrongLimit), kInformasi, MessageIcon::Critical);
            state_.timers.counts = false;
            state_.answerEnabled = false;
            endAutomaticAnswering();
            exitReason_ = kEnded;
            state_.phase = RacePhase::Out;
            endRecord(QStringLiteral("Out"));
            break;
        case WrongLimit::None:
            break;
    }

    const TimeUp up = timeUp(session_.remainingSeconds, own_.scoreSum, finishScore_, state_.phase);
    if (up != TimeUp::No) {
        state_.timers.standings = false;
        state_.timers.remainingTime = false;
        state_.timers.control = false;
        say(QStringLiteral("Waktu ujian telah habis xxx"), kInformasi, MessageIcon::None);
        state_.answerEnabled = false;
        endAutomaticAnswering();
        // The record ends now, not only when the screen closes: a program that crashes or is
        // killed before that leaves no record open to a new login.
        if (up == TimeUp::GameOver) {
            endRecord(QStringLiteral("Game Over"));
        } else {
            writeStatus(QStringLiteral("S"));
        }
        exitReason_ = kEnded;
        if (state_.phase != RacePhase::Out) {
            state_.phase = RacePhase::TimeUp;
        }
    }

    if (const std::optional<QString> position = standings_.position()) {
        state_.positionText = *position;
    }
    changed();
}

// --- Race control.

void RaceLogic::tickControl() {
    if (holding() || !state_.timers.control) {
        return;
    }
    db_.gateway().deliver();
    rounds_.withSnapshot(RaceRounds::kControl, state_.timers.standings, [this](bool done) {
        if (done && !holding()) {  // while a message is open the next step reads it again
            applyControl(controlAction(*rounds_.snapshot(), state_.phase, exitReason_ != kNormal));
        }
    });
    changed();
}

void RaceLogic::applyControl(ControlAction action) {
    switch (action) {
        case ControlAction::Stop:
            state_.pauseMessage.clear();
            say(QStringLiteral("Race Dihentikan oleh Admin"), kInformasi, MessageIcon::Information);
            clearQuestion();
            state_.timers.counts = false;
            state_.timers.remainingTime = false;
            state_.timers.standings = false;
            state_.timers.control = false;
            state_.timers.automaticAnswer = false;
            state_.phase = RacePhase::Stopped;
            // The record has ended: closing the screen leaves it at "S", not open to a new
            // login.
            exitReason_ = kEnded;
            break;
        case ControlAction::Pause:
            state_.timers.counts = false;
            state_.timers.remainingTime = false;
            state_.timers.standings = false;
            answerBoxBeforePause_ = state_.answerEnabled;
            state_.answerEnabled = false;
            state_.phase = RacePhase::Paused;
            // Shown without blocking, so the control step sees the resume and closes it.
            state_.pauseMessage = QStringLiteral("Race di pause oleh Admin");
            break;
        case ControlAction::Resume:
            // What the pause stopped runs again.
            state_.timers.counts = true;
            state_.timers.remainingTime = true;
            state_.timers.standings = true;
            state_.answerEnabled = answerBoxBeforePause_;
            state_.phase = RacePhase::Running;
            state_.pauseMessage.clear();
            break;
        case ControlAction::None:
            break;
    }
    changed();
}

bool RaceLogic::setControlCode(const QString& code) {
    // Known at once only with a synchronous gateway; otherwise true once asked.
    bool stored = !db_.gateway().isSynchronous();
    db_.ask<int>(
        QStringLiteral("kendali"), store::setControlCode(activeSession(), code),
        [this, &stored, sync = db_.gateway().isSynchronous()](const store::Answer<int>& a) {
            const bool done = ok(a.outcome);
            if (done) {
                rounds_.forget();  // read afresh: it holds the code before this one
            }
            if (sync) {
                stored = done;
            }
        });
    return stored;
}

// --- The current package and the sign of life.

void RaceLogic::tickPackage() {
    if (holding() || !state_.timers.package) {
        return;
    }
    db_.gateway().deliver();
    rounds_.withSnapshot(RaceRounds::kPackage, state_.timers.standings, [this](bool done) {
        if (done) {
            applyPackage();
        }
    });
    if (!watching_ && presence_.dueOnStep()) {
        if (state_.timers.standings && !presence_.displaced() && !db_.gateway().hasReplica()) {
            presence_.waitForRound();  // with the next snapshot round (on the primary)
        } else {
            presence_.sign();
        }
    }
    changed();
}

void RaceLogic::applyPackage() {
    const PackageChange change = packageChange(*rounds_.snapshot(), noPackageShown_);
    if (!change.package) {
        if (change.sayNoPackage && !holding()) {
            noPackageShown_ = true;
            say(QStringLiteral("Tidak Ada Data"), QString(), MessageIcon::None);
        }
        return;
    }
    noPackageShown_ = false;
    const store::CurrentPackage& p = *change.package;
    app_.race.packageCode = p.code;
    app_.currentPackageCode = p.code;
    app_.race.negativesFlag = p.negatives;
    app_.race.lowerBound = p.lowerBound;
    app_.race.rangeLimit = p.rangeLimit;
    state_.packageCode = p.code;
}

}  // namespace zun::race
