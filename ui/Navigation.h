#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>
#include <map>
#include <optional>

#include "config/Connection.h"
#include "core/AppState.h"
#include "core/Clock.h"
#include "entry/EntryScreen.h"
#include "entry/Route.h"
#include "entry/WindowClosing.h"
#include "store/DbGateway.h"
#include "ui/BoxMessages.h"

namespace zun::ui {

// What every screen of one running program shares.
struct Program {
    Messages& messages;
    config::Connection& conn;
    AppState& app;
    const Clock& clock;
    QString home;  // config.ini, temp.ini, settingpaket.txt, paket/
    // The program's database gateway (threaded): every screen asks it. Tests build a
    // synchronous one.
    store::DbGateway& gateway;
    // The message boxes when messages are shown as boxes: screen timers hold still while one
    // is open, and boxes centre on the screen on show. Null in tests.
    BoxMessages* boxes = nullptr;
};

// Moves the user between the program's screens: one top-level screen at a time; the screen
// left behind is closed and deleted. On the teacher's machine the race view is the one
// exception: it opens beside the administrator's screen, which stays on show. Closing a
// window with its close button leads where closeOutcome() says: the program ends only from
// the screens that may end it.
class Navigation : public QObject {
    Q_OBJECT
  public:
    // Makes a screen: fills the dependencies of the screen's logic from program(), makes the
    // logic and the view over it, and ties the view's exits to go() or the show functions.
    // The navigation owns and shows what it returns.
    using ScreenFactory = std::function<QWidget*(Navigation&)>;

    // What a screen being made starts from (see arrival()).
    struct Arrival {
        // The participant login reached from the entry screen: what the pupil typed there.
        std::optional<entry::EntryScreen::ClientHandover> handover;
        // The entry screen after a registration: the new user id and password for its boxes
        // (null: the remembered ones).
        QString userId;
        QString password;
    };

    struct Options {
        // The database name the entry screen writes to config.ini.
        QString databaseName = QString::fromLatin1(config::kDefaultDatabase);
        // Ends the other running copies of the program ("&Batal" of the entry screen).
        std::function<void()> killZUN;
        // Ends the program (tests replace it).
        std::function<void()> quit;
        // The waiting room covers the whole display.
        bool fullScreenWaitingRoom = true;
    };

    Navigation(Program program, Options options);
    ~Navigation() override;

    Program& program() { return program_; }
    const Options& options() const { return options_; }

    // The one table of screens: the screen a route leads to (installScreens in ui/Screens.cpp
    // fills it). A route to a screen not in it is not taken: the user stays where they are.
    void setScreen(entry::Route route, ScreenFactory make);
    bool hasScreen(entry::Route route) const;
    // The administrator's screen on show again after the race view beside it closed: a fresh
    // race code and results, as on a new arrival.
    void setAdminAgain(std::function<void(Navigation&)> again) { adminAgain_ = std::move(again); }
    // For the screen being made: where it was reached from.
    const Arrival& arrival() const { return arrival_; }

    // The entry screen; a non-null userId and password replace the remembered ones in its
    // boxes (after a registration).
    void showEntry(const QString& userId = QString(), const QString& password = QString());
    // The administrator's screen for the current role.
    void showAdmin();
    // The participant login; filled from the entry screen when a handover is given.
    void showParticipantLogin(
        std::optional<entry::EntryScreen::ClientHandover> handover = std::nullopt);
    void showWaitingRoom();
    void showRace();
    void showRegistration();
    // Leaving the race screen: the administrator's screen for "tunggal" and "server", the
    // entry screen for a client.
    void afterRace();
    // Carries out a screen's route.
    void go(entry::Route route);
    void quit();
    // A termination signal (a logout or shutdown of the machine, Ctrl+C): every window closes
    // as its close button would (the race screen stores its record's closing status), none
    // may refuse, and the program ends. The session clock loses nothing: its start is in the
    // database, and the next server-role start offers to take it over.
    void terminate();

    // The screen on show.
    QWidget* current() const { return current_; }
    // The race view open beside the administrator's screen, or null.
    QWidget* raceBeside() const { return beside_; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    // The screen of a route, made by its factory; null when none is set.
    QWidget* make(entry::Route route, Arrival arrival = {});
    void present(QWidget* screen, entry::ClosedScreen kind = entry::ClosedScreen::Other,
                 bool fullScreen = false);
    void closeBeside();
    void followAccount();
    void userClosed(const QPointer<QWidget>& closing, entry::CloseOutcome outcome);

    Program program_;
    Options options_;
    std::map<entry::Route, ScreenFactory> screens_;
    std::function<void(Navigation&)> adminAgain_;
    Arrival arrival_;
    QPointer<QWidget> current_;
    entry::ClosedScreen currentKind_ = entry::ClosedScreen::Other;
    QPointer<QWidget> beside_;
    bool switching_ = false;
    bool ending_ = false;  // terminate() runs: no window may refuse to close
};

// Plugs the screens of the program into the navigation.
void installScreens(Navigation& navigation);

}  // namespace zun::ui
