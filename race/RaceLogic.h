#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

#include "core/AppState.h"
#include "core/Clock.h"
#include "core/Messages.h"
#include "questions/Random.h"
#include "race/AnswerDesk.h"
#include "race/RacePresence.h"
#include "race/RaceRounds.h"
#include "race/RaceRules.h"
#include "race/RaceState.h"
#include "race/RoundSource.h"
#include "race/StandingsView.h"
#include "store/AnswerJournal.h"
#include "store/DbGateway.h"

namespace zun::race {

// What the program does after the finish message.
enum class FinishAction {
    EndProgram,  // a pupil's machine: the program ends
    CloseScreen  // the administrator's machine or a single machine: only the race screen
                 // closes, the program (and the session clock of every client) carries on
};

// Where the "X" button leads.
enum class BackTarget {
    Administration,  // roles "tunggal" and "server": prepare the next race code, refresh the
                     // results, show the administration screen, then run the active-session
                     // lookup
    Entry            // role "client": the entry screen
};

// Everything the race screen logic needs from outside.
struct RaceDeps {
    // The program's database gateway (tests, screenshots and simulations build a synchronous
    // one).
    store::DbGateway& gateway;
    // Process-wide values, with app.race filled by the login and app.activeSessionId by the
    // active-session lookup.
    AppState& app;
    Messages& messages;
    const Clock& clock;
    questions::Random& random;  // the numbers of the questions
    char decimalSeparator;      // of the number texts shown and recorded
    // This machine's answer journal (its waiting answers, of any participant, are sent at
    // load).
    store::AnswerJournal& journal;
};

// The race screen without its window, as a coordinator over its parts: the rounds that read
// the race (RaceRounds), the answer desk (AnswerDesk), the standings view (StandingsView), the
// sign of life (RacePresence) and the rules (RaceRules.h) it applies to what the rounds read.
// The widget owns the QTimers (the table in RaceTimer.h), starts and stops them as
// state().timers says after every stateChanged, calls the tick methods and renders state();
// tests call the same methods directly.
//
// Ticks hold still while a message box raised by this screen is open (messageOpen()), so a
// message never stacks and the screen does not move on underneath it. Every database request
// goes through the gateway: with a threaded gateway a tick only asks and takes up the answers
// that arrived since (the screen never waits on the network; while the connection is lost
// state().connectionDown says so and answers are still taken); with a synchronous one each
// answer is taken up before the tick returns. A request that did not end Done ends the work
// that needed it. The screen signs its record as alive on the package timer; when another
// login has taken the record it stops.
class RaceLogic : public QObject, private AnswerDesk::Screen {
    Q_OBJECT
  public:
    explicit RaceLogic(RaceDeps deps, QObject* parent = nullptr);

    // Reads the rounds from source (outliving this screen) instead of over the own
    // connection; set before load(). Null: the own connection reads them again.
    void useRoundSource(RoundSource* source) { rounds_.useSource(source); }

    // Loading the screen: session parameters, circuit and finish score, the first question,
    // identity, answer mode. Starts the timers of the running state.
    void load();

    const RaceScreenState& state() const { return state_; }
    // A prepared screen for previews, screenshots and the view's tests: replaces the whole
    // state (its timers included) without asking the database.
    void stage(const RaceScreenState& prepared) {
        state_ = prepared;
        emit stateChanged();
    }

    // --- Timer ticks (each returns at once while a message box is open or the timer is off).
    void tickQuestion();         // the next question
    void tickCounts();           // speed, counts, gauge
    void tickRemainingTime();    // remaining time, wrong limit, time up, position text
    void tickAutomaticAnswer();  // automatic answering
    void tickControl();          // race control code
    void tickStandings();        // standings round, circuit, finish
    void tickPackage();          // current package, sign of life

    // --- Answer box.
    // The answer box's text as the participant edits it.
    void setAnswerText(const QString& text) { desk_.setText(text); }
    // Key pressed in the answer box: Enter submits, Down skips, others do nothing.
    void answerKeyDown(int key);

    // --- Closing.
    // Closing the screen any way: stores Status "M" while the race could go on, else "S" (a
    // record that ended keeps "S" and its ending whatever this screen knew).
    void close();
    // The "X" button: close, then navigateBack.
    void pressX();

    // Counts the own answers now (as the counts step does), for measurements.
    void countAnswers();
    // Writes the control code of the active session (for the administrator's race control).
    // Returns false when the database refused or did not answer (known at once with a
    // synchronous gateway; a threaded one returns true once asked).
    bool setControlCode(const QString& code);

    // --- Read-only values.
    bool messageOpen() const override { return messageOpen_; }
    const SessionParameters& session() const { return session_; }
    int16_t scoreSum() const { return own_.scoreSum; }
    int16_t wrongCount() const { return own_.wrongCount; }
    int16_t skipCount() const { return own_.skipCount; }
    int16_t finishScore() const { return finishScore_; }
    float speed() const { return own_.speed; }
    const QString& exitReason() const { return exitReason_; }
    int answersWaiting() const { return desk_.waiting(); }
    // True once another login of the participant has taken the record: the screen stopped.
    bool displaced() const { return presence_.displaced(); }
    // True on the teacher's machine ("Server"): the view watches the race and takes no
    // answers, writes no record and leaves the answer journal alone.
    bool watching() const { return watching_; }
    const questions::QuestionState& question() const { return desk_.question(); }
    // The standings as last read (for measurements and the end-to-end checks).
    const std::vector<StandingsBoard::Line>& standingsLines() {
        return standings_.ranked(circuit());
    }

  signals:
    void stateChanged();
    // A message box raised by a tick opened (true) or closed (false).
    void messageOpenChanged(bool open);
    // The participant reached the finish and has been told so.
    void raceFinished(FinishAction action);
    // The screen has closed (its timers are off; the window may go).
    void closed();
    // After "X": the screen to show next.
    void navigateBack(BackTarget target);
    // An answer or skip record was stored (uid of the answer); for measurements.
    void answerStored(const QString& uid);

  private:
    using OwnRecord = std::optional<store::RaceRecord>;

    // --- What the answer desk asks of the screen.
    void say(const QString& text, const QString& title, MessageIcon icon) override;
    bool ok(const store::Outcome& outcome) override;
    bool connectionDown() const override { return down_; }
    std::optional<int> elapsedNow() const override;
    store::RaceBounds bounds() const override { return raceBounds(finishScore_, session_); }
    void answerCounted(const store::AnswerRecord& a, const store::RaceBounds& asked,
                       const store::CountedAnswer& counted) override;
    void countNow() override;
    void noteStored(const QString& uid) override { emit answerStored(uid); }

    // --- Loading (RaceLogic.cpp).
    // Reads the session row, then runs `then` once it was read (or could not be).
    void readSession(std::function<void()> then = {});
    void applySession(const std::optional<store::SessionRow>& row, qint64 readAtMs);
    void readIdentity();
    void readCircuit();
    // The question and the answer box emptied (the race ended for the participant).
    void clearQuestion();

    // --- The own record (RaceRecordWrites.cpp).
    // The own record as last read, when raceCode is the active session's; null otherwise.
    store::RaceRecord* knownRecord(const QString& raceCode);
    void writeOwnRecord(const store::RaceRecordChanges& changes, const QString& raceCode);
    void writeStatus(const QString& status);
    void writeEnding(const QString& text);
    // Ends the own record: Status "S" with its ending ("Out", "Finish"), in one write.
    void endRecord(const QString& ending);

    // --- The 800 ms steps on the snapshot (RaceSteps.cpp).
    void countWith(const OwnRecord& record);
    void storeCounts(const OwnRecord& record, const store::AnswerSums& sums);
    void remainingTimeWith(bool done, bool hasRecord, const QString& chosen);
    void timeAndLimits();
    void applyControl(ControlAction action);
    void applyPackage();

    // --- The standings round and the finish (RaceStandingsRound.cpp).
    void takeRound(const store::Answer<store::RaceRound>& a, bool full, const RoundWrites& w);
    // The round from the shared read (the web service's pupils of one race): only what is
    // this screen's own to write goes over its own connection.
    void takeSharedRound(bool snapshotRound, const RoundWrites& w);
    void showStandings();
    void finish();
    void stopDisplaced();
    // The remaining time waiting for the next standings round, sent on its own once no
    // round will come.
    void sendPendingTime();
    bool timeRoundDue();
    void missRound(const RoundWrites& w);

    bool holding() const { return messageOpen_ || state_.phase == RacePhase::Closed; }
    void endAutomaticAnswering() { state_.timers.automaticAnswer = false; }
    QString circuit() const { return app_.race.circuitCode; }
    QString activeSession() const { return app_.activeSessionId; }
    qint64 nowMs() const { return clock_.now().toMSecsSinceEpoch(); }
    // Every change of state goes out through here; what waits for the next standings round is
    // sent on its own once no round will come.
    void changed();

    store::DbClient db_;
    AppState& app_;
    Messages& messages_;
    const Clock& clock_;
    char separator_;

    RaceScreenState state_;
    StandingsView standings_;
    RaceRounds rounds_;
    AnswerDesk desk_;
    RacePresence presence_;

    SessionParameters session_;
    std::optional<qint64> sessionReadAtMs_;  // when the session's elapsed seconds were read
    int16_t finishScore_ = 0;

    // The participant's counts as last stored, and the speed shown.
    struct OwnCounts {
        int16_t scoreSum = 0;
        int16_t wrongCount = 0;
        int16_t skipCount = 0;
        double correctShown = 0;  // the number the right answers' label shows
        float speed = 0;
    } own_;
    // The answer sums last read, and what they were read for: they change only with an
    // answer stored or with what bounds them.
    struct SumsKey {
        QString recordCode;
        QString packageCode;
        QString participantId;
        int finishScore = 0;
        int wrongLimit = 0;
        int totalSeconds = 0;
        uint64_t answersStored = 0;
        bool operator==(const SumsKey&) const = default;
    };
    struct CachedSums {
        SumsKey key;
        store::AnswerSums sums;
        int reuses = 0;
    };
    SumsKey sumsKey(const store::RaceBounds& bounds, uint64_t stored) const;
    std::optional<CachedSums> sums_;

    // Why the screen ends: "normal" while the race could go on, "wkthabis" once it ended.
    static inline const QString kNormal = QStringLiteral("normal");
    static inline const QString kEnded = QStringLiteral("wkthabis");
    QString exitReason_ = kNormal;
    bool warned_ = false;
    bool answerBoxBeforePause_ = false;
    bool noPackageShown_ = false;
    bool messageOpen_ = false;
    bool watching_ = false;
    bool down_ = false;
    // The remaining time and speed computed, to go with the next snapshot round.
    std::optional<RoundWrites> pendingTime_;
    int timeRounds_ = 0;  // snapshot rounds with a time to store (see timeRoundDue)
};

}  // namespace zun::race
