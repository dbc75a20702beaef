#pragma once

#include <QJsonObject>
#include <QObject>
#include <QString>
#include <array>
#include <functional>
#include <memory>
#include <optional>

#include "core/AppState.h"
#include "core/Clock.h"
#include "entry/Route.h"
#include "entry/WaitingRoom.h"
#include "questions/Random.h"
#include "race/RaceState.h"
#include "race/RaceTimer.h"
#include "web/BrowserCommand.h"
#include "web/BrowserMessages.h"
#include "web/SavedRace.h"

namespace zun::store {
class AnswerJournal;
class DbClient;
class DbGateway;
}  // namespace zun::store
namespace zun::entry {
class ParticipantLogin;
}  // namespace zun::entry
namespace zun::race {
class RaceLogic;
}  // namespace zun::race

namespace zun::web {

class SharedReads;
class TickLateness;

// One browser pupil inside the service: the same participant login, waiting room and race
// screen logic a pupil's desktop program runs, over a gateway of the pupil's own, with the
// pupil's own answer journal. The browser only renders view() and the messages, and sends
// the commands; every rule stays in the screens' logic. The service calls advance() often
// (every 10 ms); tests call the ticks directly.
class PupilSession : public QObject {
    Q_OBJECT
  public:
    enum class Screen { Login, Waiting, Race, Ended };
    enum class LoginResult { Pending, Refused, Accepted };

    // Makes the gateway a pupil's screens run over, from the id and password typed.
    using GatewayFactory =
        std::function<std::unique_ptr<store::DbGateway>(const QString&, const QString&)>;

    struct Environment {
        QString home;        // the service's home: config.ini
        QString journalDir;  // where each pupil's answer journal is kept
        const Clock* clock = nullptr;
        char decimalSeparator = ',';
        GatewayFactory gateway;
        // The gateway of the viewer account (read-only views): the one read per race session
        // shared by its browser pupils, and the projector page. Without one each pupil's race
        // screen reads over its own connection and the projector page is refused.
        std::function<std::unique_ptr<store::DbGateway>()> viewerGateway;
        // Set by the service: the shared reads the race screens take their rounds from.
        SharedReads* shared = nullptr;
        // Set by the service: where the race timers' lateness is counted (may be null).
        TickLateness* lateness = nullptr;
    };

    explicit PupilSession(Environment env);
    ~PupilSession() override;

    // The participant login, as the desktop's: the checks, refusals and texts are its own.
    // The outcome comes through loginResult() once the database answered (at once over a
    // synchronous gateway); refusals wait in the messages.
    void login(const LoginCommand& command);
    LoginResult loginResult() const { return loginResult_; }
    // A race saved by a service that stopped without closing it, once its browser came back
    // with the token that opens the password: the pupil's account connects again and the
    // race screen loads, sending the answers its journal still holds.
    void restore(const SavedRace& saved, const QString& password);
    const AppState& app() const { return app_; }
    QString participantId() const { return app_.race.participantId; }

    Screen screen() const { return screen_; }

    // --- Commands of the race screen.
    void setText(const QString& text);
    void enter(const QString& text);
    void skip();
    void pressX();
    // The pupil closed the message shown: the screen's timers go on.
    void acknowledge();

    // --- Timers.
    // Runs every timer of the current screen that is due at nowMs (a steady clock).
    void advance(int64_t nowMs);
    // One tick of a race screen timer; nothing while a message is open or the race is not
    // shown.
    void tickRace(race::RaceTimer timer);
    // One tick of the waiting room's countdown.
    void tickWaiting();
    // Hands over the database's answers that arrived (done by advance() too).
    void deliver();

    // --- What the browser shows.
    // The screen's state as the browser renders it; its "v" grows with every change.
    QJsonObject view() const;
    // What view() is made of: its version, the waiting room's state while it is shown, the
    // race screen's while it is shown, and the answers the journal holds.
    int version() const { return version_; }
    const entry::WaitingRoom::State* waitingState() const;
    const race::RaceScreenState* raceState() const;
    int answersTaken() const { return answersTaken_; }
    // A change since the last takeChanged().
    bool takeChanged();
    // Keeps a change for the next takeChanged() (a view held back to keep the pace).
    void markChanged() { changed_ = true; }
    // The next message to show, once the one shown before was closed; it counts as open
    // from here until acknowledge().
    std::optional<BrowserMessages::Shown> takeMessage();
    // A message was sent and the pupil has not closed it yet: the timers hold still, as they
    // do on the desktop while its box is open.
    bool messageOpen() const;

    // Nothing asked of the database is still on its way: the session can go without its
    // gateway having to wait for the network.
    bool idle() const;

    // The race screen's logic once the race is shown (tests, measurements).
    race::RaceLogic* raceLogic() { return race_.get(); }

    // The service stops: a race still running is left as the desktop leaves it on closing.
    void shutDown();

  signals:
    // The race screen was shown (after the login or the waiting room): the race context now
    // holds the start.
    void raceStarted();

  private:
    void loginAnswered(entry::Route route);
    QString loginFolder() const;
    // Runs an answer-box key and counts the answers it put into the journal.
    void keyDown(int key);
    void startWaiting();
    void startRace();
    void toScreen(Screen s);
    bool raceShown() const { return screen_ == Screen::Race && race_; }
    // The race screen stops taking rounds from the shared read of its session.
    void leaveSharedRead();
    // The race shows a question that has not been answered or skipped yet.
    bool questionOpen() const;

    Environment env_;
    AppState app_;
    BrowserMessages messages_;
    std::unique_ptr<store::DbGateway> gateway_;
    std::unique_ptr<store::DbClient> db_;
    std::unique_ptr<entry::ParticipantLogin> login_;
    std::unique_ptr<entry::WaitingRoom> waiting_;
    std::unique_ptr<questions::SeededRandom> random_;
    std::unique_ptr<store::AnswerJournal> journal_;
    std::unique_ptr<race::RaceLogic> race_;
    LoginCommand typed_;
    LoginResult loginResult_ = LoginResult::Pending;
    bool connecting_ = false;
    Screen screen_ = Screen::Login;
    bool messageOpen_ = false;
    bool changed_ = true;
    int version_ = 0;
    // Answers of this browser the journal holds (stored or still waiting): what the page is
    // told has been taken, since nothing is lost from there.
    int answersTaken_ = 0;
    int storedSignals_ = 0;
    std::array<int64_t, race::kRaceTimers.size()> due_{};
    int64_t waitingDue_ = 0;
    QString sharedRace_;  // the race code of the shared read joined; empty: none
};

}  // namespace zun::web
