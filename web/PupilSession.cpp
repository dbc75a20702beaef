#include "web/PupilSession.h"

#include <QDir>
#include <utility>

#include "config/ConnectionSettings.h"
#include "config/Ini.h"
#include "entry/ParticipantLogin.h"
#include "entry/WaitingRoom.h"
#include "race/RaceLogic.h"
#include "store/AnswerJournal.h"
#include "store/DbGateway.h"
#include "web/RaceView.h"
#include "web/SharedReads.h"
#include "web/TickLateness.h"

namespace zun::web {

namespace {

// The answer journal of one pupil.
QString journalPath(const QString& dir, const QString& participantId) {
    return QDir(dir).filePath(participantFileStem(participantId) + QStringLiteral(".journal"));
}

QString screenName(PupilSession::Screen s) {
    switch (s) {
        case PupilSession::Screen::Login:
            return QStringLiteral("login");
        case PupilSession::Screen::Waiting:
            return QStringLiteral("waiting");
        case PupilSession::Screen::Race:
            return QStringLiteral("race");
        case PupilSession::Screen::Ended:
            return QStringLiteral("ended");
    }
    return QStringLiteral("login");
}

}  // namespace

PupilSession::PupilSession(Environment env) : env_(std::move(env)) {
    app_.role = Role::Client;
}

PupilSession::~PupilSession() {
    leaveSharedRead();
    // The screens go before the gateway they ask.
    race_.reset();
    waiting_.reset();
    login_.reset();
    db_.reset();
    if (gateway_) {
        gateway_->waitIdle(3000);
    }
}

void PupilSession::leaveSharedRead() {
    if (sharedRace_.isEmpty()) {
        return;
    }
    if (race_) {
        race_->useRoundSource(nullptr);
    }
    env_.shared->leave(std::exchange(sharedRace_, QString()));
}

void PupilSession::toScreen(Screen s) {
    if (s == Screen::Ended) {
        leaveSharedRead();  // the race screen reads nothing more
    }
    screen_ = s;
    changed_ = true;
    ++version_;
}

void PupilSession::login(const LoginCommand& command) {
    if (gateway_) {
        return;  // one login per session
    }
    typed_ = command;
    app_.loggedUserId = command.id;
    app_.loggedPassword = command.password;
    gateway_ = env_.gateway(command.id, command.password);
    login_ = std::make_unique<entry::ParticipantLogin>(
        entry::ParticipantLoginDeps{messages_, *gateway_, app_, loginFolder()});
    login_->load();
    login_->setAnswered([this](entry::Route r) { loginAnswered(r); });
    login_->setUserName(command.id);
    login_->setPassword(command.password);
    connecting_ = true;
    const entry::Route r = login_->cmdconnect_Click();
    if (!login_->busy() && connecting_) {
        loginAnswered(r);
    }
}

// The participant login saves the connection values it shows back into the config.ini of its
// folder, as the desktop's settings panel does. The service's own config.ini (the teacher's
// program's, on the teacher's machine) is only read: the login gets a folder of its own
// holding a copy of those values, so no browser login rewrites a file the teacher's program
// may be writing at the same moment.
QString PupilSession::loginFolder() const {
    const QString folder = QDir(env_.journalDir).filePath(QStringLiteral("login"));
    QDir().mkpath(folder);
    const QString from = config::configIniPath(env_.home);
    const QString to = config::configIniPath(folder);
    const QString section = QString::fromLatin1(config::kIniSection);
    for (const char* key : {config::kKeyDatabase, config::kKeyServer, config::kKeyPort}) {
        const QString k = QString::fromLatin1(key);
        config::tulisini(section, k, config::bacaini(section, k, from), to);
    }
    return folder;
}

void PupilSession::loginAnswered(entry::Route route) {
    if (connecting_) {
        connecting_ = false;
        if (!login_->state().cmdconnectGreen) {
            loginResult_ = LoginResult::Refused;  // the connection's message is waiting
            return;
        }
        // The race and package the pupil picked, or the only ones there are.
        if (!typed_.session.isEmpty()) {
            login_->setSession(typed_.session);
        }
        if (!typed_.packageIndex.isEmpty()) {
            login_->setPackageIndex(typed_.packageIndex);
        }
        const entry::Route r = login_->cmdOK_Click();
        if (!login_->busy()) {
            loginAnswered(r);
        }
        return;
    }
    if (loginResult_ != LoginResult::Pending) {
        return;
    }
    if (route == entry::Route::RaceScreen) {
        loginResult_ = LoginResult::Accepted;
        startRace();
    } else if (route == entry::Route::WaitingRoom) {
        loginResult_ = LoginResult::Accepted;
        startWaiting();
    } else {
        loginResult_ = LoginResult::Refused;
    }
}

void PupilSession::restore(const SavedRace& saved, const QString& password) {
    app_ = saved.app;
    app_.loggedPassword = password;
    gateway_ = env_.gateway(app_.race.participantId, password);
    db_ = std::make_unique<store::DbClient>(*gateway_);
    loginResult_ = LoginResult::Accepted;
    if (app_.race.countdownFlag == QStringLiteral("yes") && app_.race.startTime.isEmpty()) {
        startWaiting();  // the start had not come yet
    } else {
        startRace();
    }
}

void PupilSession::startWaiting() {
    waiting_ = std::make_unique<entry::WaitingRoom>(
        entry::WaitingRoomDeps{messages_, *gateway_, app_, *env_.clock});
    waitingDue_ = 0;
    toScreen(Screen::Waiting);
}

void PupilSession::startRace() {
    QDir().mkpath(env_.journalDir);
    journal_ = std::make_unique<store::AnswerJournal>(
        journalPath(env_.journalDir, app_.race.participantId));
    random_ = std::make_unique<questions::SeededRandom>(std::nullopt);
    leaveSharedRead();
    race_ = std::make_unique<race::RaceLogic>(race::RaceDeps{
        *gateway_, app_, messages_, *env_.clock, *random_, env_.decimalSeparator, *journal_});
    if (env_.shared) {
        sharedRace_ = app_.activeSessionId;
        race_->useRoundSource(&env_.shared->join(sharedRace_));
    }
    connect(race_.get(), &race::RaceLogic::stateChanged, this, [this] {
        changed_ = true;
        ++version_;
    });
    // A pupil's race ends as on a pupil's machine: after the last message nothing is left to
    // do but to log in again.
    connect(race_.get(), &race::RaceLogic::raceFinished, this,
            [this](race::FinishAction) { toScreen(Screen::Ended); });
    connect(race_.get(), &race::RaceLogic::navigateBack, this,
            [this](race::BackTarget) { toScreen(Screen::Ended); });
    connect(race_.get(), &race::RaceLogic::answerStored, this,
            [this](const QString&) { ++storedSignals_; });
    due_.fill(0);
    toScreen(Screen::Race);
    emit raceStarted();
    race_->load();
}

void PupilSession::setText(const QString& text) {
    if (raceShown()) {
        race_->setAnswerText(text);
    }
}

void PupilSession::keyDown(int key) {
    // Every answer taken is appended to the journal (waiting) and may be stored (and leave
    // it) before the key returns.
    const int waitingBefore = race_->answersWaiting();
    const int storedBefore = storedSignals_;
    race_->answerKeyDown(key);
    const int taken = race_->answersWaiting() - waitingBefore + (storedSignals_ - storedBefore);
    if (taken > 0) {
        answersTaken_ += taken;
        changed_ = true;
        ++version_;
    }
}

bool PupilSession::questionOpen() const {
    // Once the race took an answer or a skip, the next question is due at the next beat: an
    // Enter or a skip arriving before it (sent twice, or several in one packet) would answer
    // the same question again.
    return raceShown() && !messageOpen() && !race_->state().timers.question;
}

void PupilSession::enter(const QString& text) {
    if (questionOpen()) {
        race_->setAnswerText(text);
        keyDown(race::kKeyEnter);
    }
}

void PupilSession::skip() {
    if (questionOpen()) {
        keyDown(race::kKeyDown);
    }
}

void PupilSession::pressX() {
    if (raceShown()) {
        race_->pressX();
        toScreen(Screen::Ended);
    } else if (screen_ == Screen::Waiting) {
        waiting_->leave();
        toScreen(Screen::Ended);
    }
}

void PupilSession::acknowledge() {
    if (messageOpen_) {
        messageOpen_ = false;
        changed_ = true;
        ++version_;
    }
}

bool PupilSession::idle() const {
    return !gateway_ || gateway_->pending() == 0;
}

void PupilSession::deliver() {
    if (gateway_) {
        gateway_->deliver();
    }
}

bool PupilSession::messageOpen() const {
    return messageOpen_ || !messages_.empty();
}

void PupilSession::tickRace(race::RaceTimer timer) {
    if (!raceShown() || messageOpen() || race_->messageOpen()) {
        return;
    }
    race::tick(*race_, timer);
}

void PupilSession::tickWaiting() {
    if (screen_ != Screen::Waiting || messageOpen()) {
        return;
    }
    const entry::Route r = waiting_->tickPoll();
    changed_ = true;
    ++version_;
    if (r == entry::Route::RaceScreen) {
        startRace();
    } else if (r == entry::Route::ParticipantLogin) {
        toScreen(Screen::Ended);
    }
}

void PupilSession::advance(int64_t nowMs) {
    deliver();
    if (screen_ == Screen::Waiting) {
        if (waitingDue_ == 0) {
            waitingDue_ = nowMs + 1000;
        } else if (nowMs >= waitingDue_) {
            waitingDue_ = nowMs + 1000;
            tickWaiting();
        }
        return;
    }
    if (!raceShown()) {
        return;
    }
    // The timers as the desktop window runs them: a timer turned on fires one interval later,
    // then every interval; one turned off forgets when it was due.
    for (const race::RaceTimerSpec& spec : race::kRaceTimers) {
        int64_t& due = due_[static_cast<size_t>(spec.timer)];
        if (!(race_->state().timers.*spec.runs)) {
            due = 0;
            continue;
        }
        if (due == 0) {
            due = nowMs + spec.intervalMs;
        } else if (nowMs >= due) {
            if (env_.lateness) {
                env_.lateness->note(nowMs - due);
            }
            due = nowMs + spec.intervalMs;
            tickRace(spec.timer);
        }
    }
}

QJsonObject PupilSession::view() const {
    QJsonObject v{{QStringLiteral("t"), QStringLiteral("view")},
                  {QStringLiteral("v"), version_},
                  {QStringLiteral("screen"), screenName(screen_)}};
    if (const auto* w = waitingState()) {
        v.insert(QStringLiteral("waiting"), waitingView(*w));
    }
    if (const auto* r = raceState()) {
        QJsonObject race = raceView(*r);
        race.insert(QStringLiteral("taken"), answersTaken_);
        v.insert(QStringLiteral("race"), race);
    }
    return v;
}

const entry::WaitingRoom::State* PupilSession::waitingState() const {
    return screen_ == Screen::Waiting && waiting_ ? &waiting_->state() : nullptr;
}

const race::RaceScreenState* PupilSession::raceState() const {
    return screen_ == Screen::Race && race_ ? &race_->state() : nullptr;
}

bool PupilSession::takeChanged() {
    const bool was = changed_;
    changed_ = false;
    return was;
}

std::optional<BrowserMessages::Shown> PupilSession::takeMessage() {
    if (messageOpen_ || messages_.empty()) {
        return std::nullopt;
    }
    messageOpen_ = true;
    return messages_.take();
}

void PupilSession::shutDown() {
    if (race_ && race_->state().phase != race::RacePhase::Closed) {
        race_->close();
    } else if (waiting_ && screen_ == Screen::Waiting) {
        waiting_->leave();
    }
}

}  // namespace zun::web
