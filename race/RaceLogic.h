#pragma once

#include <QObject>
#include <QString>
#include <bitset>
#include <optional>
#include <vector>

#include "config/Connection.h"
#include "core/AppState.h"
#include "core/Clock.h"
#include "core/Messages.h"
#include "questions/QuestionEngine.h"
#include "questions/Random.h"
#include "race/RaceState.h"
#include "race/StandingsBoard.h"
#include "store/AnswerJournal.h"
#include "store/RaceStore.h"
#include "store/ReadReplica.h"
#include "store/SessionStore.h"
#include "store/Sql.h"

namespace zun {

// Key codes the answer box reacts to.
inline constexpr int kKeyEnter = 13;
inline constexpr int kKeyDown = 40;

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

// What the race screen does about the session's control code (kendalirace).
enum class ControlAction { None, Pause, Resume, Stop };

// The race-control rule: "S" or "W", or the participant's own record ended by the
// administrator (recordEnded), stop a race that has not ended; "P" pauses a running race;
// any other code resumes a paused one. A race that ended or was never loaded does nothing.
ControlAction controlAction(const QString& kendali, RacePhase phase, bool recordEnded);

// The session parameters the race screen keeps (loadt_penyisihan).
struct SessionParameters {
    QString countdownFlag;         // hit_mundur
    int32_t remainingSeconds = 0;  // sisawkt
    int32_t totalSeconds = 0;      // lama x 60
    QString startTime;             // wkt_mulai
    int32_t elapsedSeconds = 0;    // wkt
    int duration = 0;              // lama, minutes
    QString answerMode;            // mode_jawab, "O" = automatic
    int16_t skipLimit = 0;         // max_bypass
    int16_t wrongLimit = 0;        // max_salah
};

// The race screen without its window: loading, the seven timers as tick methods, answer
// entry, race control, progress accounting, standings and closing. The widget owns the
// QTimers (intervals in RaceState.h), starts and stops them as state().timers says after
// every stateChanged, calls the tick methods and renders state(); tests call the same
// methods directly.
//
// Ticks hold still while a message box raised by this screen is open (messageOpen()), so a
// message never stacks and the screen does not move on underneath it. A database failure
// ends the tick that met it. Every answer goes through the answer journal on the machine's
// disk before it counts as given, and from there to the database, in order and once: at
// load, after every reconnect and on each Timer2 tick. The screen signs its record as alive
// on the package timer; when another login has taken the record it stops.
class RaceLogic : public QObject {
    Q_OBJECT
  public:
    // conn: the program's connection (opened by the caller); app: process-wide values, with
    // app.race filled by the login and app.activeSessionId by the active-session lookup;
    // decimalSeparator: of the number texts shown and recorded; journal: this machine's answer
    // journal (its waiting answers, of any participant, are sent at load).
    RaceLogic(Connection& conn, AppState& app, Messages& messages, const Clock& clock,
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
    // Closing the screen any way: stores Status "M" while the race could go on, else "S".
    void close();
    // The "X" button: Status "M", close, then navigateBack.
    void pressX();

    // --- Procedures of the screen (public so tests and the widget can call them).
    void tampilidentitas();
    void loadt_penyisihan();
    void tampilkansirkuit();
    void kendalirace();
    void updatekodeujian();
    void cekhasil();
    void perbaharui_status(const QString& status);
    void update_keterangan(const QString& text);
    void kosong();
    // Writes the control code of the active session (for the administrator's race control).
    // Returns false when the database refused or did not answer.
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
    enum Consumer { kByTimer2, kByTimer3, kByKendali, kByAnswer, kConsumers };

    // A read shared by the ticks of the same 800 ms: reused by another consumer within the
    // window, read afresh when a consumer asks twice or the window has passed.
    template <typename T>
    struct SharedRead {
        std::optional<T> value;
        QString key;
        qint64 readAtMs = 0;
        std::bitset<kConsumers> used;
    };
    template <typename T, typename Read>
    const T& shared(SharedRead<T>& slot, Consumer who, const QString& key, Read read);

    const std::vector<store::SessionRow>& sessionRows(Consumer who);
    const std::optional<store::RaceRecord>& ownRecord(Consumer who, const QString& raceCode);
    void applySession(const std::optional<store::SessionRow>& row);
    void cekhasilWith(const std::optional<store::RaceRecord>& record);
    void writeOwnRecord(const store::RaceRecordChanges& changes, const QString& raceCode);

    void say(const QString& text, const QString& title, MessageIcon icon);
    void sayQuestionMessage(const questions::Message& m);
    void showQuestion();
    void submitAnswer();
    void skipQuestionNow();
    bool keep(const questions::AnswerRecord& r);
    void flushPending();
    void refusedByServer(const store::AnswerRecord& a, const std::exception& e);
    void signPresence(bool leaving = false);
    void stopDisplaced();
    std::optional<int> elapsedNow() const;
    bool ensureConnection();
    void keepStatementsPrepared();
    void noteFailure(const std::exception& e);
    bool holding() const { return messageOpen_ || state_.phase == RacePhase::Closed; }
    void endAutomaticAnswering();
    QString circuit() const { return app_.race.circuitCode; }
    QString activeSession() const { return app_.activeSessionId; }
    questions::PackageParameters packageParameters() const;
    void finish();
    void changed() { emit stateChanged(); }
    qint64 nowMs() const { return clock_.now().toMSecsSinceEpoch(); }

    Connection& conn_;
    // Statements of the ticks stay prepared on the connection while the screen lives.
    std::optional<store::PreparedStatements> prepared_;
    AppState& app_;
    Messages& messages_;
    const Clock& clock_;
    char separator_;
    questions::QuestionEngine engine_;
    // The standings reads go to the read replica of config.ini when one serves.
    store::ReadReplica replica_{clock_};

    RaceScreenState state_;
    SessionParameters session_;
    StandingsBoard board_;
    std::vector<CircuitPoint> trackPoints_;
    bool trackLoaded_ = false;
    int lineWidth_ = kInitialLineWidth;
    int pantauTicks_ = 0;

    SharedRead<std::vector<store::SessionRow>> sessionRead_;
    SharedRead<std::optional<store::RaceRecord>> recordRead_;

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
    bool refusalShown_ = false;              // one message for a series of refused answers
    bool displaced_ = false;
    int presenceTicks_ = 0;
    bool down_ = false;
    std::optional<qint64> lastReopenMs_;
};

}  // namespace zun
