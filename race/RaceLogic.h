#pragma once

#include <QObject>
#include <QString>
#include <bitset>
#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "config/Connection.h"
#include "core/AppState.h"
#include "core/Clock.h"
#include "core/Messages.h"
#include "questions/QuestionEngine.h"
#include "questions/Random.h"
#include "race/RaceRules.h"
#include "race/RaceSnapshot.h"
#include "race/RaceState.h"
#include "race/StandingsBoard.h"
#include "store/AnswerJournal.h"
#include "store/DbGateway.h"
#include "store/RaceRound.h"
#include "store/RaceStore.h"
#include "store/SessionStore.h"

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

// The session parameters the race screen keeps (loadt_penyisihan).
struct SessionParameters {
    QString countdownFlag;         // hit_mundur
    int32_t remainingSeconds = 0;  // sisawkt
    int64_t totalSeconds = 0;      // lama x 60: wide, as a long race's seconds are many
    QString startTime;             // wkt_mulai
    int32_t elapsedSeconds = 0;    // wkt
    int duration = 0;              // lama, minutes
    QString answerMode;            // mode_jawab, "O" = automatic
    int16_t skipLimit = 0;         // max_bypass
    int16_t wrongLimit = 0;        // max_salah
};

// The race screen (Form1) without its window: loading, the seven timers as tick methods,
// answer entry, race control, progress accounting, standings and closing. The widget owns the
// QTimers (the table in RaceTimer.h), starts and stops them as state().timers says after
// every stateChanged, calls the tick methods and renders state(); tests call the same
// methods directly.
//
// Ticks hold still while a message box raised by this screen is open (messageOpen()), so a
// message never stacks and the screen does not move on underneath it. Every database request
// goes through the gateway: with a threaded gateway a tick only asks and takes up the answers
// that arrived since (the screen never waits on the network; while the connection is lost
// state().connectionDown says so and answers are still taken); with a synchronous one each
// answer is taken up before the tick returns. A request that did not end Done ends the work
// that needed it. Every answer goes through the answer journal on the machine's
// disk before it counts as given, and from there to the database, in order and once: at
// load, after every reconnect and on each Timer2 tick. The screen signs its record as alive
// on the package timer; when another login has taken the record it stops.
class RaceLogic : public QObject {
    Q_OBJECT
  public:
    // gateway: the program's database gateway; app: process-wide values, with app.race filled
    // by the login and app.activeSessionId by the active-session lookup; decimalSeparator: of
    // the number texts shown and recorded; journal: this machine's answer journal (its waiting
    // answers, of any participant, are sent at load).
    RaceLogic(store::DbGateway& gateway, AppState& app, Messages& messages, const Clock& clock,
              questions::Random& random, char decimalSeparator, store::AnswerJournal& journal,
              QObject* parent = nullptr);

    // Loading the screen: session parameters, track and finish score, the first question,
    // identity, answer mode. Starts the timers of the running state.
    void load();

    const RaceScreenState& state() const { return state_; }

    // --- Timer ticks (each returns at once while a message box is open or the timer is off).
    void tickTimer1();              // question generation
    void tickTimer2();              // speed, counts, gauge (runs cekhasil)
    void tickTimer3();              // remaining time, wrong limit, time up, position text
    void tickTimerjawabotomatis();  // automatic answering
    void tickTimerkendali();        // race control code (kendalirace)
    void tickTimerpantau();         // standings, circuit, finish
    void tickTimerupdatekode();     // current package (updatekodeujian)

    // --- Answer box.
    // The answer box's text as the participant edits it.
    void setText2(const QString& text);
    // Key pressed in the answer box: Enter submits, Down skips, others do nothing.
    void Text2_KeyDown(int key);

    // --- Closing.
    // Closing the screen any way: stores Status "M" while the race could go on, else "S" (a
    // record that ended keeps "S" and its ending whatever this screen knew).
    void close();
    // The "X" button: close, then navigateBack.
    void pressX();

    // --- Procedures of the screen (public so tests and the widget can call them).
    void tampilidentitas();
    // then runs once the session row was read (or could not be).
    void loadt_penyisihan(std::function<void()> then = {});
    void tampilkansirkuit();
    void kendalirace();
    void updatekodeujian();
    void cekhasil();
    void perbaharui_status(const QString& status);
    void update_keterangan(const QString& text);
    void kosong();
    // Writes the control code of the active session (for the administrator's race control).
    // Returns false when the database refused or did not answer (known at once with a
    // synchronous gateway; a threaded one returns true once asked).
    bool kontrollomba(const QString& code);

    // --- Read-only values.
    bool messageOpen() const { return messageOpen_; }
    const SessionParameters& session() const { return session_; }
    int16_t scoreSum() const { return scoreSum_; }
    int16_t wrongCount() const { return wrongCount_; }
    int16_t skipCount() const { return skipCount_; }
    int16_t finishScore() const { return finishScore_; }
    float speed() const { return speed_; }
    const QString& exitReason() const { return exitReason_; }
    bool warned() const { return warned_; }
    int answersWaiting() const { return static_cast<int>(journal_.waiting().size()); }
    // True once another login of the participant has taken the record: the screen stopped.
    bool displaced() const { return displaced_; }
    // True on the teacher's machine ("Server"): the view watches the race and takes no
    // answers, writes no record and leaves the answer journal alone.
    bool watching() const { return watching_; }
    const questions::QuestionState& question() const { return engine_.state(); }
    // The standings as last read (for measurements and the end-to-end checks).
    const std::vector<StandingsBoard::Line>& standingsLines() { return board_.ranked(circuit()); }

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
    // The 800 ms steps that work on the snapshot.
    enum Consumer { kByTimer2, kByTimer3, kByKendali, kByKode, kConsumers };
    struct SumsKey;
    using OwnRecord = std::optional<store::RaceRecord>;

    // Runs then(done) with the snapshot_ to work on: while the rounds run, the last one they
    // read; while they do not, one read now for a step that has used the last already (one
    // read serves every step waiting for it).
    void withSnapshot(Consumer who, std::function<void(bool)> then);
    void takeSnapshot(const store::RaceRound& round);
    // The own record as last read, when raceCode is the active session's; null otherwise.
    store::RaceRecord* knownRecord(const QString& raceCode);
    // Notes what an outcome says about the connection (lost, or back: the journal is then
    // replayed); true when it is Done.
    bool ok(const store::Outcome& outcome);
    // Takes up the answers the gateway has for this screen.
    void deliver();
    // The session row read at readAtMs (on this screen's clock).
    void applySession(const std::optional<store::SessionRow>& row, qint64 readAtMs);
    void cekhasilWith(OwnRecord record);
    // Counts from the answer sums: shown, and stored into the record.
    void countWith(const OwnRecord& record, const store::AnswerSums& sums);
    void countNow();
    void writeOwnRecord(const store::RaceRecordChanges& changes, const QString& raceCode);
    // Timer3 with the snapshot: the remaining time shown and stored, then the limits.
    void remainingTimeWith(bool done, bool hasRecord, const QString& chosen);
    void timeAndLimits();
    void applyControl(const QString& code, bool endedByAdmin);
    // Ends the own record: Status "S" with its ending ("Out", "Finish"), in one write.
    void endRecord(const QString& ending);
    // Whether the own record as last read has ended (Status "S"), told or not.
    bool recordEnded();
    void standings();

    void say(const QString& text, const QString& title, MessageIcon icon);
    void sayQuestionMessage(const questions::Message& m);
    void showQuestion();
    void submitAnswer();
    void skipQuestionNow();
    // Journals the answer and sends it, then the next question follows. False when this
    // machine's disk did not take it: the question stays.
    bool keep(const questions::AnswerRecord& r, bool nextQuestion, bool clearBox);
    void flushPending();
    // The server refused an answer: it stays in the journal for the next start.
    void refusedByServer(const store::AnswerRecord& a, const store::Outcome& refusal);
    // Answers the server refused during this run: they count against the limits as given.
    int refusedOfThisRace(bool skips) const;
    void signPresence(bool leaving = false);
    void stopDisplaced();
    std::optional<int> elapsedNow() const;
    bool holding() const { return messageOpen_ || state_.phase == RacePhase::Closed; }
    void endAutomaticAnswering();
    QString circuit() const { return app_.race.circuitCode; }
    QString activeSession() const { return app_.activeSessionId; }
    questions::PackageParameters packageParameters() const;
    void finish();
    // Cars and standings list from the ranked lines, only when what they show changed.
    void layOutStandings();
    // The standings line of the ranked row at `index` (0 for the leader).
    StandingsLine lineOf(size_t index, const store::StandingsRow& row) const;
    Rgb colourOf(const QVariant& warna);
    // Every change of state goes out through here; a remaining time still waiting for the
    // next standings round is sent on its own once no round will come.
    void changed() {
        if (pendingTime_ && !state_.timers.timerpantau) {
            sendPendingTime();
        }
        if (presenceDue_ && !state_.timers.timerpantau) {
            presenceDue_ = false;
            signPresence();
        }
        emit stateChanged();
    }
    void sendPendingTime();
    void takeRound(bool full, const store::RaceRound& round);
    // What bounds the counting now, and the key of the sums read for it after `stored` answers.
    store::RaceBounds raceBounds() const;
    SumsKey sumsKey(const store::RaceBounds& bounds, uint64_t stored) const;
    void answerCounted(const store::AnswerRecord& a, const SumsKey& key,
                       const store::CountedAnswer& counted);
    qint64 nowMs() const { return clock_.now().toMSecsSinceEpoch(); }

    store::DbClient db_;
    AppState& app_;
    Messages& messages_;
    const Clock& clock_;
    char separator_;
    questions::QuestionEngine engine_;

    RaceScreenState state_;
    SessionParameters session_;
    StandingsBoard board_;
    std::vector<CircuitPoint> trackPoints_;
    bool trackLoaded_ = false;
    int lineWidth_ = kInitialLineWidth;
    int pantauTicks_ = 0;
    int trackVersion_ = 0;

    // What the last layout showed, to tell whether the next one would change anything.
    struct LaidOutLine {
        int64_t recordId = 0;
        int skor = 0;
        double x = 0;
        double y = 0;
        QString nama;
        QVariant warna;
        bool operator==(const LaidOutLine&) const = default;
    };
    struct LaidOut {
        uint64_t boardVersion = 0;
        int lineWidth = 0;
        int trackVersion = 0;
        QString circuit;
        std::vector<LaidOutLine> lines;
    };
    std::optional<LaidOut> laidOut_;
    uint64_t list2Version_ = 0;
    std::optional<uint64_t> positionFor_;
    std::optional<QString> position_;  // the position text the current list gives
    std::unordered_map<QString, std::pair<bool, Rgb>> colours_;  // colour by stored code

    // The answer sums last read, and what they were read for.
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
    std::optional<CachedSums> sums_;
    uint64_t answersStored_ = 0;  // answers this screen has stored

    int16_t scoreSum_ = 0;
    int16_t wrongCount_ = 0;
    int16_t skipCount_ = 0;
    int16_t finishScore_ = 0;
    double correctShown_ = 0;  // the number lbbenar shows
    float speed_ = 0;
    QString exitReason_ = QStringLiteral("normal");
    bool warned_ = false;
    bool answerBoxBeforePause_ = false;
    bool noPackageShown_ = false;
    bool messageOpen_ = false;

    store::AnswerJournal& journal_;
    std::optional<qint64> sessionReadAtMs_;  // when the session's elapsed seconds were read
    bool sessionPaused_ = false;             // the stored clock held still at that read
    bool refusalShown_ = false;              // one message for a series of refused answers

    bool displaced_ = false;
    bool watching_ = false;
    int presenceTicks_ = 0;
    bool down_ = false;
    bool storedSinceCount_ = false;  // answers stored since the counts were last read
    // The remaining time and speed Timer3 computed, to go with a standings round.
    struct PendingTime {
        int64_t recordId = 0;
        store::RaceRecordChanges changes;
    };
    std::optional<PendingTime> pendingTime_;
    bool presenceDue_ = false;  // the sign of life goes with the next snapshot round

    std::optional<RaceSnapshot> snapshot_;
    std::bitset<kConsumers> snapshotUsed_;  // the steps that worked on snapshot_ already
    int roundsSinceSnapshot_ = 0;           // standings rounds since the last snapshot round
    bool snapshotAsked_ = false;            // a step's own snapshot read is on its way
    std::vector<std::function<void(bool)>> snapshotWaiters_;
};

}  // namespace zun::race
