#include "race/AnswerDesk.h"

#include <QUuid>

#include "race/RaceRules.h"
#include "store/RaceOperations.h"
#include "store/Sql.h"

namespace zun::race {

namespace {

QString q(const std::string& s) {
    return QString::fromStdString(s);
}

}  // namespace

AnswerDesk::AnswerDesk(store::DbClient& db, AppState& app, RaceScreenState& state,
                       store::AnswerJournal& journal, questions::Random& random,
                       char decimalSeparator, Screen& screen)
    : db_(db),
      app_(app),
      state_(state),
      journal_(journal),
      screen_(screen),
      separator_(decimalSeparator),
      engine_(random, decimalSeparator) {}

questions::PackageParameters AnswerDesk::packageParameters() const {
    questions::PackageParameters p;
    p.packageCode = app_.race.packageCode.toStdString();
    p.negativesFlag = store::text(app_.race.negativesFlag).toStdString();
    p.rangeLimit = store::text(app_.race.rangeLimit).toStdString();
    p.lowerBound = app_.race.lowerBound;
    return p;
}

void AnswerDesk::show() {
    const auto& d = engine_.state().display;
    state_.firstOperand = q(d.Label1);
    state_.operatorText = q(d.Label2);
    state_.secondOperand = q(d.Label3);
    state_.equalsSign = q(d.Label5);
    state_.afterAnswer = q(d.lbbelakang);
    state_.afterAnswerSmall = d.lbbelakangSmall;
}

void AnswerDesk::sayQuestionMessage(const questions::Message& m) {
    screen_.say(q(m.text), m.title ? q(*m.title) : QString(), messageIcon(m.icon));
}

void AnswerDesk::nextQuestion() {
    state_.timers.question = false;  // one question per enabling
    const std::optional<questions::Message> error = engine_.next(packageParameters());
    show();
    if (engine_.state().clearAnswerBox) {
        state_.answerText.clear();
    }
    if (error) {
        sayQuestionMessage(*error);
    }
}

void AnswerDesk::submit() {
    if (state_.answerText.size() > store::kAnswerTextMax) {
        // The answer row could not hold it: refused before it is marked, so it is no answer.
        screen_.say(QStringLiteral("Jawaban terlalu panjang: paling banyak %1 karakter. Perbaiki "
                                   "jawaban Anda.")
                        .arg(store::kAnswerTextMax),
                    QStringLiteral("Peringatan"), MessageIcon::Critical);
        return;
    }
    const questions::MarkResult r = engine_.mark(state_.answerText.toStdString());
    if (r.nextQuestion && r.outcome != questions::MarkOutcome::Recorded) {
        state_.timers.question = true;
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

void AnswerDesk::skip(int skipCount, int skipLimit) {
    // Skips still waiting to be stored count against the limit too, and so do skips the
    // server refused: a refusal is no free skip.
    int waitingSkips = refusedOfThisRace(true);
    for (const auto& a : journal_.waiting()) {
        waitingSkips += a.skipped && a.participantId == app_.race.participantId &&
                                a.raceCode == app_.race.raceRecordCode
                            ? 1
                            : 0;
    }
    const questions::SkipResult r = engine_.skip(skipCount + waitingSkips, skipLimit);
    if (!r.allowed) {
        if (r.message) {
            sayQuestionMessage(*r.message);
        }
        return;
    }
    keep(r.record, true, false);
}

void AnswerDesk::answerAutomatically() {
    const questions::AutoAnswer a = engine_.autoAnswer();
    state_.answerText = q(a.text);
    if (a.result.outcome == questions::MarkOutcome::Recorded) {
        keep(a.result.record, true, false);
    } else {
        state_.timers.question = true;
    }
}

int AnswerDesk::refusedOfThisRace(bool skips) const {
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

bool AnswerDesk::keep(const questions::AnswerRecord& r, bool nextQuestion, bool clearBox) {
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
    a.givenWkt = screen_.elapsedNow();
    if (!journal_.append(a)) {
        // Not on this machine's disk: it would be lost with the program, so it is no answer,
        // and the question stays to be answered again.
        if (journal_.diskFull()) {
            screen_.say(QStringLiteral("Disk penuh di komputer ini: jawaban tidak dapat disimpan "
                                       "dan tidak dihitung. Soal tetap sama; jawab lagi setelah "
                                       "guru mengosongkan disk."),
                        QStringLiteral("Peringatan"), MessageIcon::Critical);
        } else {
            screen_.say(QStringLiteral("Jawaban tidak dapat disimpan di komputer ini (%1). "
                                       "Jawaban ini tidak dihitung; soal tetap sama. Beri tahu "
                                       "guru.")
                            .arg(journal_.error()),
                        QStringLiteral("Peringatan"), MessageIcon::Critical);
        }
        return false;
    }
    if (clearBox) {
        state_.answerText.clear();
    }
    if (nextQuestion) {
        state_.timers.question = true;
    }
    if (!screen_.connectionDown()) {
        flush();
    }
    state_.answersWaiting = waiting();
    return true;
}

void AnswerDesk::refusedByServer(const store::AnswerRecord& a, const store::Outcome& refusal) {
    const QString why = refusal.serverDiskFull()
                            ? QStringLiteral("disk penuh di server (%1)").arg(refusal.reason)
                            : refusal.reason;
    journal_.markRefused(a.uid, refusal.reason);
    if (refusalShown_ || screen_.messageOpen()) {
        return;
    }
    refusalShown_ = true;
    screen_.say(QStringLiteral("Server menolak menyimpan jawaban Anda: %1\nJawaban tetap "
                               "tersimpan di komputer ini dan dikirim lagi saat program dibuka "
                               "kembali. Beri tahu guru.")
                    .arg(why),
                QStringLiteral("Peringatan"), MessageIcon::Critical);
}

void AnswerDesk::flush() {
    // The journal is the queue: every answer it holds as waiting is sent, in order, each as
    // a request of its own (a newer request for the same answer replaces one not yet sent;
    // one sent twice is stored once, by its unique id).
    const std::vector<store::AnswerRecord> queue = journal_.waiting();
    for (size_t i = 0; i < queue.size() && !screen_.connectionDown(); ++i) {
        const bool last = i + 1 == queue.size();
        const store::AnswerRecord& a = queue[i];
        // The answer and the counts it makes, in one statement.
        const store::RaceBounds bounds = screen_.bounds();
        db_.ask<store::CountedAnswer>(
            QStringLiteral("answer:") + a.uid,
            store::storeAnswer(a, app_.race.packageCode, bounds, app_.race.screenUid),
            [this, a, last, bounds](const store::Answer<store::CountedAnswer>& r) {
                if (screen_.ok(r.outcome)) {
                    journal_.markStored(a.uid);
                    screen_.noteStored(a.uid);
                    storedSinceCount_ = true;
                    ++stored_;
                    refusalShown_ = false;
                    screen_.answerCounted(a, bounds, r.value);
                } else if (r.outcome.refused() && !r.outcome.transient()) {
                    // Refused by the server (not a lost connection): it would be refused again
                    // now, so it waits in the journal for the next start and the teacher.
                    refusedByServer(a, r.outcome);
                }
                // A deadlock or a lock wait given up leaves it waiting: the next tick sends it
                // again.
                state_.answersWaiting = waiting();
                if (last && storedSinceCount_ && !screen_.connectionDown()) {
                    storedSinceCount_ = false;
                    screen_.countNow();
                }
            });
    }
    state_.answersWaiting = waiting();
}

}  // namespace zun::race
