#pragma once

#include <QByteArray>
#include <QHash>
#include <QJsonObject>
#include <QString>
#include <map>
#include <memory>
#include <optional>

#include "race/ClassViewLogic.h"
#include "web/BrowserLink.h"
#include "web/LoginThrottle.h"
#include "web/PupilSession.h"
#include "web/SavedRace.h"
#include "web/SharedReads.h"
#include "web/TickLateness.h"
#include "web/ViewFrames.h"

namespace zun::web {

// The race web service without its sockets: logins, resumes and the commands of every
// browser, each pupil's screens (PupilSession), and what is sent back. A browser that logs in
// gets a resume token; with it a new connection (a phone woken up, a browser reopened)
// continues the same race without logging in again, and the connection that held it before
// is told so and closed. The program calls advance() every 10 ms; tests call it with the
// moments they choose.
class RaceService {
  public:
    // The views of a race go to its browser at most this often.
    static constexpr int64_t kViewIntervalMs = 100;

    explicit RaceService(PupilSession::Environment env);
    ~RaceService();

    void connected(BrowserLink* link);
    void received(BrowserLink* link, const QByteArray& message);
    // The link is gone; its race goes on, waiting for a resume.
    void disconnected(BrowserLink* link);

    // Runs the screens' timers and sends what changed.
    void advance(int64_t nowMs);

    // The service stops: every race still running is closed as the desktop closes it.
    void shutDown();

    // Takes up the races a service that ended without closing them left in the journal
    // folder: each runs again when its browser resumes it with the token it holds (which opens
    // the pupil's sealed password) and first sends the answers its journal holds.
    void restoreSavedRaces();

    // --- For tests and measurements.
    int sessionCount() const { return static_cast<int>(sessions_.size()); }
    PupilSession* sessionOf(const QString& participantId);
    // The shared reads of the races (null without a viewer account).
    SharedReads* sharedReads() { return shared_.get(); }
    // How late the pupils' race timers fired.
    const TickLateness& lateness() const { return lateness_; }

  private:
    struct Race {
        std::unique_ptr<PupilSession> session;
        BrowserLink* link = nullptr;
        QJsonObject openMessage;  // the message the pupil has not closed yet
        QString sealedPassword;   // the pupil's password sealed with the resume token
        int64_t lastViewMs = -kViewIntervalMs;
        // The screen the browser was last sent: a new screen is sent at once.
        std::optional<PupilSession::Screen> sentScreen;
        ViewFrames frames;  // what the browser was sent: the next frames send what changed
    };
    // Races read back from the folder, by resume hash, until their browser resumes them.
    std::map<QString, SavedRace> dormant_;
    struct Link {
        std::unique_ptr<PupilSession> loggingIn;  // a login waiting for the database
        QString loginId;
        QString token;           // the race this link shows (its key), once logged in or resumed
        bool projector = false;  // shows the class view
    };

    void login(BrowserLink* link, Link& l, const LoginCommand& command);
    void resume(BrowserLink* link, Link& l, const QString& token);
    // Runs the saved race the token opens; false when none does.
    bool wake(const QString& token);
    void command(Race& race, const BrowserCommand& command);
    // The class view for the projector pages: read while one is open, sent to all of them.
    void watchClass(BrowserLink* link, Link& l);
    void advanceClass(int64_t nowMs);
    void settleLogin(BrowserLink* link, Link& l);
    void attach(BrowserLink* link, const QString& hash);
    void flush(Race& race, int64_t nowMs, bool force);
    // Keeps the race on disk (SavedRace), or forgets it.
    void save(const QString& hash);
    void forget(std::map<QString, Race>::iterator race);
    void watch(const QString& hash);
    void sendMessagesOf(PupilSession& session, BrowserLink* link, QJsonObject* open);
    static void send(BrowserLink* link, const QJsonObject& o);
    static void refuse(BrowserLink* link, const QString& text);

    std::unique_ptr<SharedReads> shared_;
    TickLateness lateness_;
    PupilSession::Environment env_;
    LoginThrottle throttle_;
    std::map<BrowserLink*, Link> links_;
    std::map<QString, Race> sessions_;  // by the resume token's hash
    int64_t nowMs_ = 0;
    std::unique_ptr<race::ClassViewLogic> classView_;
    bool classChanged_ = false;
    int64_t classStandingsDue_ = 0;
    int64_t classSessionDue_ = 0;
    int64_t classSentMs_ = -kViewIntervalMs;
};

}  // namespace zun::web
