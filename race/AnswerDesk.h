#pragma once

#include <QString>
#include <cstdint>
#include <optional>

#include "core/AppState.h"
#include "core/Messages.h"
#include "questions/QuestionEngine.h"
#include "questions/Random.h"
#include "race/RaceState.h"
#include "store/AnswerJournal.h"
#include "store/DbGateway.h"
#include "store/RaceRound.h"
#include "store/RaceStore.h"

namespace zun::race {

// The race screen's answer desk: the question, the answer box, the answer journal on this
// machine's disk and sending what it holds. Every answer goes into the journal before it counts
// as given, and from there to the database, in order and once.
class AnswerDesk {
  public:
    // What the desk needs of the screen it serves.
    class Screen {
      public:
        virtual ~Screen() = default;
        // A message box; the screen holds still while it is open.
        virtual void say(const QString& text, const QString& title, MessageIcon icon) = 0;
        virtual bool messageOpen() const = 0;
        // Notes what an outcome says about the connection; true when it is Done.
        virtual bool ok(const store::Outcome& outcome) = 0;
        virtual bool connectionDown() const = 0;
        // The session's elapsed seconds now, when the session was read.
        virtual std::optional<int> elapsedNow() const = 0;
        // What bounds the counting now.
        virtual store::RaceBounds bounds() const = 0;
        // The statement that stored an answer counted it too (asked: the bounds it was sent
        // with).
        virtual void answerCounted(const store::AnswerRecord& a, const store::RaceBounds& asked,
                                   const store::CountedAnswer& counted) = 0;
        // Answers were stored since the counts were last read: count now.
        virtual void countNow() = 0;
        virtual void noteStored(const QString& uid) = 0;
    };

    AnswerDesk(store::DbClient& db, AppState& app, RaceScreenState& state,
               store::AnswerJournal& journal, questions::Random& random, char decimalSeparator,
               Screen& screen);

    // The next question, shown (one per enabling of the question timer).
    void nextQuestion();
    // The answer box's text as the participant edits it.
    void setText(const QString& text) { state_.answerText = text; }
    // Enter in the answer box: the answer is marked and kept.
    void submit();
    // Down in the answer box: the question is skipped while skips are left. skipCount: the
    // skips stored; skipLimit: the session's.
    void skip(int skipCount, int skipLimit);
    // One answer given for the participant (automatic answering).
    void answerAutomatically();
    // Sends every answer the journal holds as waiting, in order.
    void flush();

    const questions::QuestionState& question() const { return engine_.state(); }
    int waiting() const { return static_cast<int>(journal_.waiting().size()); }
    bool journalEmpty() const { return journal_.waiting().empty(); }
    // Answers this screen has stored.
    uint64_t stored() const { return stored_; }
    // Answers of this race the server refused during this run: they count against the limits
    // as given (skips, or wrong answers).
    int refusedOfThisRace(bool skips) const;

  private:
    void show();
    void sayQuestionMessage(const questions::Message& m);
    // Journals the answer and sends it, then the next question follows. False when this
    // machine's disk did not take it: the question stays.
    bool keep(const questions::AnswerRecord& r, bool nextQuestion, bool clearBox);
    // The server refused an answer: it stays in the journal for the next start.
    void refusedByServer(const store::AnswerRecord& a, const store::Outcome& refusal);
    questions::PackageParameters packageParameters() const;

    store::DbClient& db_;
    AppState& app_;
    RaceScreenState& state_;
    store::AnswerJournal& journal_;
    Screen& screen_;
    char separator_;
    questions::QuestionEngine engine_;
    uint64_t stored_ = 0;
    bool storedSinceCount_ = false;  // answers stored since the counts were last read
    bool refusalShown_ = false;      // one message for a series of refused answers
};

}  // namespace zun::race
