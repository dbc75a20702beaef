/*
 * Runs the web side of the races, where each browser link is either a pupil or a projector page. A
 * login builds a PupilSession inside its link until the database answers; an accepted one moves
 * into sessions_ under the hash of a fresh resume token, its password sealed by that token and
 * saved, so a returning browser or a restarted service finds it again through dormant_. advance()
 * drives everything from one clock: shared reads, pending logins, each race's timers and throttled
 * frames, forgetting ended races, and the projectors' class view.
 */
#include "web/RaceService.h"

#include <QJsonDocument>
#include <vector>

#include "entry/LoginChecks.h"
#include "web/ProjectorView.h"
#include "web/ResumeToken.h"
#include "web/SavedRace.h"

namespace zun::web {

namespace {

const QString kLoginFirst = QStringLiteral("Silakan login dulu.");
const QString kAlreadyIn = QStringLiteral("Sudah login.");
const QString kViewOnly = QStringLiteral("Halaman kelas hanya untuk dilihat.");
const QString kNoViewer = QStringLiteral(
    "Halaman kelas belum bisa dibuka: server kelas belum disiapkan untuk layanan web.");
const QString kOpenedElsewhere =
    QStringLiteral("Race ini dilanjutkan di browser lain. Halaman ini berhenti.");

QString iconName(MessageIcon icon) {
    switch (icon) {
        case MessageIcon::Information:
            return QStringLiteral("information");
        case MessageIcon::Critical:
            return QStringLiteral("critical");
        case MessageIcon::Question:
            return QStringLiteral("question");
        case MessageIcon::Exclamation:
            return QStringLiteral("exclamation");
        case MessageIcon::None:
            break;
    }
    return QStringLiteral("none");
}

QJsonObject messageJson(const BrowserMessages::Shown& m) {
    return QJsonObject{{QStringLiteral("t"), QStringLiteral("message")},
                       {QStringLiteral("text"), m.text},
                       {QStringLiteral("title"), m.title},
                       {QStringLiteral("icon"), iconName(m.icon)}};
}

}  // namespace

// Every PupilSession gets a copy of env_, so the lateness counter and shared reads must be set
// here before any session is made; without a viewer gateway env_.shared stays null.
RaceService::RaceService(PupilSession::Environment env) : env_(std::move(env)) {
    env_.lateness = &lateness_;
    if (env_.viewerGateway) {
        shared_ = std::make_unique<SharedReads>(env_.viewerGateway());
        env_.shared = shared_.get();
    }
}

RaceService::~RaceService() {
    // The pupils' screens leave their shared reads before those go.
    links_.clear();
    dormant_.clear();
    // Clearing sessions_ here runs each PupilSession's destructor while shared_ still exists,
    // since members are destroyed only after this body.
    sessions_.clear();
}

void RaceService::send(BrowserLink* link, const QJsonObject& o) {
    if (link) {
        link->send(QJsonDocument(o).toJson(QJsonDocument::Compact));
    }
}

void RaceService::refuse(BrowserLink* link, const QString& text) {
    send(link, QJsonObject{{QStringLiteral("t"), QStringLiteral("refused")},
                           {QStringLiteral("text"), text}});
}

void RaceService::connected(BrowserLink* link) {
    // Registers an empty Link: no token, no pending login, not a projector; received() ignores
    // links never registered.
    links_[link];
}

// The race outlives its browser: only its link pointer is dropped, and only if it still points
// here, since attach() may have handed the race to a newer browser. A pending login dies with the
// Link.
void RaceService::disconnected(BrowserLink* link) {
    const auto it = links_.find(link);
    if (it == links_.end()) {
        return;
    }
    const auto race = sessions_.find(it->second.token);
    if (race != sessions_.end() && race->second.link == link) {
        race->second.link = nullptr;
    }
    links_.erase(it);
}

PupilSession* RaceService::sessionOf(const QString& participantId) {
    for (auto& [token, race] : sessions_) {
        if (race.session->participantId().compare(participantId, Qt::CaseInsensitive) == 0) {
            return race.session.get();
        }
    }
    return nullptr;
}

void RaceService::received(BrowserLink* link, const QByteArray& message) {
    const auto it = links_.find(link);
    if (it == links_.end()) {
        return;
    }
    Link& l = it->second;
    // Commands needing no race are tried first; any other goes to the race of this link's token
    // and is flushed at once, still bound by the view interval.
    const BrowserCommand c = parseBrowserCommand(message);
    if (const auto* r = std::get_if<Refusal>(&c)) {
        refuse(link, r->text);
    } else if (const auto* in = std::get_if<LoginCommand>(&c)) {
        login(link, l, *in);
    } else if (const auto* again = std::get_if<ResumeCommand>(&c)) {
        resume(link, l, again->token);
    } else if (std::holds_alternative<WatchClassCommand>(c)) {
        watchClass(link, l);
    } else if (const auto race = sessions_.find(l.token); race == sessions_.end()) {
        // No race (any more: the service is stopping and has closed them all).
        l.token.clear();
        refuse(link, l.projector ? kViewOnly : kLoginFirst);
    } else {
        command(race->second, c);
        flush(race->second, nowMs_, false);
    }
}

void RaceService::login(BrowserLink* link, Link& l, const LoginCommand& command) {
    if (l.projector) {
        refuse(link, kViewOnly);
        return;
    }
    // A link whose race ended or is gone may log in again: the ended race and its saved entry are
    // dropped first.
    if (!l.token.isEmpty()) {
        // After a race that ended the page offers the login again.
        const auto race = sessions_.find(l.token);
        if (race == sessions_.end() ||
            race->second.session->screen() == PupilSession::Screen::Ended) {
            if (race != sessions_.end()) {
                forget(race);
            }
            l.token.clear();
        }
    }
    if (!l.token.isEmpty() || l.loggingIn) {
        refuse(link, kAlreadyIn);
        return;
    }
    // Throttled by typed id and the link's address; the wait is shown as a Login message box, not
    // as a refusal.
    if (const int wait = throttle_.waitSeconds(command.id, link->address(), nowMs_); wait > 0) {
        send(link, messageJson({entry::tooManyAttemptsText(wait), QStringLiteral("Login"),
                                MessageIcon::Exclamation}));
        return;
    }
    l.loginId = command.id;
    l.loggingIn = std::make_unique<PupilSession>(env_);
    l.loggingIn->login(command);
    // Over a synchronous gateway the answer is already there; otherwise advance() calls
    // settleLogin() again each round.
    settleLogin(link, l);
}

// Acts on a login the database has answered: a refusal is told and counted, an acceptance
// makes the race with its resume token.
void RaceService::settleLogin(BrowserLink* link, Link& l) {
    PupilSession& s = *l.loggingIn;
    if (s.loginResult() == PupilSession::LoginResult::Pending) {
        return;
    }
    if (s.loginResult() == PupilSession::LoginResult::Refused) {
        throttle_.failed(l.loginId, link->address(), nowMs_);
        // Each refusal message is sent and acknowledged at once so takeMessage() yields the next;
        // dropping the session then lets the link try again.
        while (const auto m = s.takeMessage()) {
            send(link, messageJson(*m));
            s.acknowledge();
        }
        l.loggingIn.reset();
        return;
    }
    throttle_.succeeded(l.loginId);
    QString token = newResumeToken();
    while (sessions_.count(resumeHash(token)) != 0) {
        token = newResumeToken();
    }
    const QString hash = resumeHash(token);
    // Races are keyed by the hash; the token itself goes only to the browser and into sealing the
    // password, which wake() opens with the same token.
    Race& race = sessions_[hash];
    race.session = std::move(l.loggingIn);
    // Connected before save(), so a raceStarted coming later, after the waiting room, saves the
    // race again with its start.
    watch(hash);
    race.sealedPassword = sealPassword(race.session->app().loggedPassword, token);
    save(hash);
    send(link, QJsonObject{{QStringLiteral("t"), QStringLiteral("login")},
                           {QStringLiteral("token"), token}});
    attach(link, hash);
}

void RaceService::watch(const QString& hash) {
    QObject::connect(sessions_.at(hash).session.get(), &PupilSession::raceStarted,
                     [this, hash] { save(hash); });
}

// Does nothing for an unknown hash or once the sealed password was cleared after the race ended,
// so an ended race is never written back.
void RaceService::save(const QString& hash) {
    const auto it = sessions_.find(hash);
    if (it == sessions_.end() || it->second.sealedPassword.isEmpty()) {
        return;
    }
    saveRace(env_.journalDir, {hash, it->second.sealedPassword, it->second.session->app()});
}

void RaceService::forget(std::map<QString, Race>::iterator race) {
    forgetRace(env_.journalDir, race->second.session->participantId());
    sessions_.erase(race);
}

// Saved races wait in dormant_ until a browser brings their token; one already live under the same
// hash is left out.
void RaceService::restoreSavedRaces() {
    for (const SavedRace& saved : loadRaces(env_.journalDir)) {
        if (sessions_.count(saved.resumeHash) == 0) {
            dormant_[saved.resumeHash] = saved;
        }
    }
}

// Fails for a token whose hash has no saved race and for one that cannot open the sealed password;
// on success the race goes live, and restore() reads the dormant entry before it is erased.
bool RaceService::wake(const QString& token) {
    const QString hash = resumeHash(token);
    const auto it = dormant_.find(hash);
    if (it == dormant_.end()) {
        return false;
    }
    const std::optional<QString> password = openPassword(it->second.sealedPassword, token);
    if (!password) {
        return false;
    }
    Race& race = sessions_[hash];
    race.session = std::make_unique<PupilSession>(env_);
    race.sealedPassword = it->second.sealedPassword;
    watch(hash);
    race.session->restore(it->second, *password);
    dormant_.erase(it);
    return true;
}

void RaceService::resume(BrowserLink* link, Link& l, const QString& token) {
    if (l.projector) {
        refuse(link, kViewOnly);
        return;
    }
    if (!l.token.isEmpty() || l.loggingIn) {
        refuse(link, kAlreadyIn);
        return;
    }
    // Tokens are too many to guess, but a browser trying many still pays as a failed login.
    const QString asId = QStringLiteral("\x01resume");
    if (const int wait = throttle_.waitSeconds(asId, link->address(), nowMs_); wait > 0) {
        send(link, messageJson({entry::tooManyAttemptsText(wait), QStringLiteral("Login"),
                                MessageIcon::Exclamation}));
        return;
    }
    // A malformed token, an unknown hash and a dormant race that does not wake all get the same
    // unknown answer and count as a failure.
    if (!looksLikeResumeToken(token) || (sessions_.count(resumeHash(token)) == 0 && !wake(token))) {
        throttle_.failed(asId, link->address(), nowMs_);
        send(link, QJsonObject{{QStringLiteral("t"), QStringLiteral("unknown")}});
        return;
    }
    send(link, QJsonObject{{QStringLiteral("t"), QStringLiteral("resumed")}});
    attach(link, resumeHash(token));
}

void RaceService::attach(BrowserLink* link, const QString& hash) {
    Race& race = sessions_.at(hash);
    if (race.link && race.link != link) {
        // The same race opened in another browser: the newer one carries on.
        BrowserLink* old = race.link;
        send(old, QJsonObject{{QStringLiteral("t"), QStringLiteral("displaced")},
                              {QStringLiteral("text"), kOpenedElsewhere}});
        // Both pointers are cleared before close(), so disconnected() on the old link finds
        // nothing to unhook and its later commands are refused.
        links_[old].token.clear();
        race.link = nullptr;
        old->close();
    }
    race.link = link;
    links_[link].token = hash;
    if (!race.openMessage.isEmpty()) {
        send(link, race.openMessage);  // still open: shown again
    }
    flush(race, nowMs_, true);
}

void RaceService::command(Race& race, const BrowserCommand& c) {
    PupilSession& s = *race.session;
    if (const auto* t = std::get_if<TextCommand>(&c)) {
        s.setText(t->text);
    } else if (const auto* e = std::get_if<EnterCommand>(&c)) {
        s.enter(e->text);
    } else if (std::holds_alternative<SkipCommand>(c)) {
        s.skip();
    } else if (std::holds_alternative<CloseCommand>(c)) {
        s.pressX();
    } else if (std::holds_alternative<AcknowledgeCommand>(c)) {
        race.openMessage = QJsonObject();
        s.acknowledge();
    }
}

void RaceService::watchClass(BrowserLink* link, Link& l) {
    if (!l.token.isEmpty() || l.loggingIn) {
        refuse(link, kAlreadyIn);
        return;
    }
    if (!env_.viewerGateway) {
        refuse(link, kNoViewer);
        return;
    }
    l.projector = true;
    // All projector links share one class view; the first makes it, with both due times at now so
    // the next advance() reads session and standings at once.
    if (!classView_) {
        // Over the viewer account: the class view reads only what the standings show.
        classView_ = std::make_unique<race::ClassViewLogic>(env_.viewerGateway(), *env_.clock);
        QObject::connect(classView_.get(), &race::ClassViewLogic::stateChanged,
                         [this] { classChanged_ = true; });
        classStandingsDue_ = classSessionDue_ = nowMs_;
    }
    send(link, projectorView(classView_->state()));
}

void RaceService::advanceClass(int64_t nowMs) {
    // Any projector link keeps the class view alive; with none it is destroyed, and the next
    // watcher builds it afresh.
    bool watched = false;
    for (const auto& [link, l] : links_) {
        watched = watched || l.projector;
    }
    if (!watched) {
        classView_.reset();  // nobody watches: no reads
        return;
    }
    if (!classView_) {
        return;
    }
    classView_->gateway().deliver();
    if (nowMs >= classSessionDue_) {
        classSessionDue_ = nowMs + race::kClassSessionIntervalMs;
        classView_->tickSession();
    }
    if (nowMs >= classStandingsDue_) {
        classStandingsDue_ = nowMs + race::kClassStandingsIntervalMs;
        classView_->tickStandings();
    }
    // At most one frame per kViewIntervalMs, the same view to every projector link; a change
    // inside the interval waits in classChanged_.
    if (classChanged_ && nowMs - classSentMs_ >= kViewIntervalMs) {
        classChanged_ = false;
        classSentMs_ = nowMs;
        const QJsonObject view = projectorView(classView_->state());
        for (const auto& [link, l] : links_) {
            if (l.projector) {
                send(link, view);
            }
        }
    }
}

// One message at a time: open holds the one sent until the pupil acknowledges it, and attach()
// sends it again to a new browser.
void RaceService::sendMessagesOf(PupilSession& session, BrowserLink* link, QJsonObject* open) {
    if (!link || !open->isEmpty()) {
        return;  // held until a browser is there and has closed the message before
    }
    if (const auto m = session.takeMessage()) {
        *open = messageJson(*m);
        send(link, *open);
    }
}

void RaceService::flush(Race& race, int64_t nowMs, bool force) {
    PupilSession& s = *race.session;
    if (!race.link) {
        return;
    }
    const bool changed = s.takeChanged();
    const bool newScreen = race.sentScreen != s.screen();
    // A change within kViewIntervalMs of the last frame is kept by markChanged(): with lastViewMs
    // 1000, a change at 1000 + kViewIntervalMs - 1 waits until an advance() at or after 1000 +
    // kViewIntervalMs.
    if (force || newScreen || (changed && nowMs - race.lastViewMs >= kViewIntervalMs)) {
        // A full frame for a browser that just came (or a new screen), else what changed.
        const QJsonObject frame = race.frames.next(s, force || newScreen);
        if (!frame.isEmpty()) {
            send(race.link, frame);
        }
        race.lastViewMs = nowMs;
        race.sentScreen = s.screen();
    } else if (changed) {
        // Sent with the next round instead.
        s.markChanged();
    }
    sendMessagesOf(s, race.link, &race.openMessage);
}

void RaceService::advance(int64_t nowMs) {
    nowMs_ = nowMs;
    if (shared_) {
        shared_->advance(nowMs);  // read first: the screens' rounds take it up at once
    }
    for (auto& [link, l] : links_) {
        if (l.loggingIn) {
            l.loggingIn->advance(nowMs);
            settleLogin(link, l);
        }
    }
    // Ended races are collected and erased after the loop, since forget() would break this
    // iteration.
    std::vector<QString> gone;
    for (auto& [token, race] : sessions_) {
        race.session->advance(nowMs);
        flush(race, nowMs, false);
        // A race that ended is nothing to carry on after a restart.
        if (!race.sealedPassword.isEmpty() &&
            race.session->screen() == PupilSession::Screen::Ended) {
            // Clearing the sealed password stops save() from writing the race back and makes this
            // run once.
            forgetRace(env_.journalDir, race.session->participantId());
            race.sealedPassword.clear();
        }
        // A race that ended and whose browser has left is forgotten, once nothing it asked
        // is on its way (a gateway waiting for the network would hold every race up).
        if (!race.link && race.session->screen() == PupilSession::Screen::Ended &&
            race.session->idle()) {
            gone.push_back(token);
        }
    }
    for (const QString& hash : gone) {
        forget(sessions_.find(hash));
    }
    advanceClass(nowMs);
}

void RaceService::shutDown() {
    // Each race is closed or its waiting room left first; then every race is forgotten along with
    // its saved entry.
    for (auto& [hash, race] : sessions_) {
        race.session->shutDown();
    }
    while (!sessions_.empty()) {
        forget(sessions_.begin());
    }
}

}  // namespace zun::web
