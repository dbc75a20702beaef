// The answer desk of the race screen: the question, the answer box, the answer journal and
// sending what it holds.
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
            store::storeAnswer(a, app_.race.packageCode, bounds, app_.race.screenUid),
            [this, a, last, key](const store::Answer<store::CountedAnswer>& r) {
                if (ok(r.outcome)) {
                    journal_.markStored(a.uid);
                    emit answerStored(a.uid);
                    storedSinceCount_ = true;
                    ++answersStored_;
                    refusalShown_ = false;
                    answerCounted(a, key, r.value);
                } else if (r.outcome.refused() && !r.outcome.transient()) {
                    // Refused by the server (not a lost connection): it would be refused again
                    // now, so it waits in the journal for the next start and the teacher.
                    refusedByServer(a, r.outcome);
                }
                // A deadlock or a lock wait given up leaves it waiting: the next tick sends it
                // again.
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
    store::RaceRecord* known = knownRecord(activeSession());
    if (known && known->id == counted.recordId) {
        // What the statement stored: the counting that follows finds nothing left to write.
        const double correct = counted.sums.nilai / 2.0;
        known->skor = counted.sums.nilai;
        known->benar = correct;
        known->salah = counted.sums.rows - (correct + counted.sums.bypass);
        known->totBypass = counted.sums.bypass;
        known->totalsoal = counted.sums.rows;
    }
}

void RaceLogic::countNow() {
    // Count at once, so the car moves without waiting for the next Timer2 tick. The record
    // read last serves (only its key and the values already stored are needed).
    if (snapshot_) {
        cekhasilWith(snapshot_->record);
        return;
    }
    withSnapshot(kByTimer2, [this](bool done) {
        if (done) {
            cekhasilWith(snapshot_->record);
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

}  // namespace zun::race
