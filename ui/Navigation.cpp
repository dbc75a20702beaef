#include "ui/Navigation.h"

#include <QApplication>
#include <QEvent>
#include <QTimer>

#include "admin/RaceControls.h"

namespace zun::ui {
Navigation::Navigation(Program program, Options options)
    : program_(std::move(program)), options_(std::move(options)) {
    if (!options_.quit) {
        options_.quit = [] { QCoreApplication::quit(); };
    }
}

Navigation::~Navigation() {
    switching_ = true;
    delete beside_.data();
    delete current_.data();
}

void Navigation::present(QWidget* screen, entry::ClosedScreen kind, bool fullScreen) {
    closeBeside();
    switching_ = true;
    QWidget* old = current_;
    current_ = screen;
    currentKind_ = kind;
    screen->installEventFilter(this);
    if (program_.boxes) {
        program_.boxes->setParentWindow(screen);
    }
    if (fullScreen) {
        screen->showFullScreen();
    } else {
        screen->show();
    }
    if (old) {
        old->removeEventFilter(this);
        old->hide();
        old->deleteLater();
    }
    switching_ = false;
}

void Navigation::closeBeside() {
    if (!beside_) {
        return;
    }
    QWidget* race = beside_;
    beside_ = nullptr;
    race->removeEventFilter(this);
    // The race screen's own close handling leaves the participant's record as "X" would.
    race->close();
    race->deleteLater();
}

bool Navigation::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::Close || switching_ || ending_) {
        return QObject::eventFilter(watched, event);
    }
    const Role role = program_.app.role;
    if (watched == beside_) {
        userClosed(beside_, entry::closeOutcome(role, entry::ClosedScreen::Race));
    } else if (watched == current_) {
        const entry::CloseOutcome outcome = entry::closeOutcome(role, currentKind_);
        if (outcome == entry::CloseOutcome::Stay) {
            event->ignore();
            QTimer::singleShot(0, this, [this] {
                program_.messages.show(
                    QStringLiteral("Gunakan tombol \"Logout\" untuk keluar.\n"
                                   "Selama layar ini terbuka, waktu lomba tetap berjalan."),
                    QStringLiteral("Informasi"), MessageIcon::Information);
            });
            return true;
        }
        userClosed(current_, outcome);
    }
    return QObject::eventFilter(watched, event);
}

void Navigation::userClosed(const QPointer<QWidget>& closing, entry::CloseOutcome outcome) {
    // The screen's own close handling runs after this filter and may refuse; look once the
    // event is done.
    QTimer::singleShot(0, this, [this, closing, outcome] {
        if (!closing || closing->isVisible() || (closing != current_ && closing != beside_)) {
            return;
        }
        if (outcome == entry::CloseOutcome::Quit) {
            quit();
        } else {
            afterRace();
        }
    });
}

void Navigation::setScreen(entry::Route route, ScreenFactory make) {
    screens_[route] = std::move(make);
}

bool Navigation::hasScreen(entry::Route route) const {
    const auto it = screens_.find(route);
    return it != screens_.end() && it->second;
}

QWidget* Navigation::make(entry::Route route, Arrival arrival) {
    if (!hasScreen(route)) {
        return nullptr;
    }
    arrival_ = std::move(arrival);
    QWidget* screen = screens_[route](*this);
    arrival_ = {};
    return screen;
}

void Navigation::showEntry(const QString& userId, const QString& password) {
    if (QWidget* screen = make(entry::Route::EntryScreen, {std::nullopt, userId, password})) {
        present(screen);
    }
}

void Navigation::showAdmin() {
    if (!hasScreen(entry::Route::AdminScreen)) {
        return;
    }
    followAccount();
    present(make(entry::Route::AdminScreen), entry::ClosedScreen::Administration);
}

void Navigation::showParticipantLogin(std::optional<entry::EntryScreen::ClientHandover> handover) {
    if (!hasScreen(entry::Route::ParticipantLogin)) {
        return;
    }
    // A client's machine works with the own database account of the pupil who logged in.
    program_.conn.useAccount(
        config::DbAccount::Pupils,
        handover ? config::PupilLogin{handover->user, handover->password}
                 : config::PupilLogin{program_.app.loggedUserId, program_.app.loggedPassword});
    followAccount();
    present(make(entry::Route::ParticipantLogin, {std::move(handover), QString(), QString()}));
}

void Navigation::showWaitingRoom() {
    if (!hasScreen(entry::Route::WaitingRoom)) {
        return;
    }
    followAccount();
    QWidget* screen = make(entry::Route::WaitingRoom);
    if (!options_.fullScreenWaitingRoom) {
        screen->resize(1024, 576);
    }
    present(screen, entry::ClosedScreen::Other, options_.fullScreenWaitingRoom);
}

void Navigation::followAccount() {
    // The gateway's worker opens its own connection: with the account the login chose.
    // A pupil's machine: the login the participant login took last (it may differ from the
    // entry screen's).
    if (program_.conn.account() == config::DbAccount::Pupils) {
        program_.conn.useAccount(
            config::DbAccount::Pupils,
            config::PupilLogin{program_.app.loggedUserId, program_.app.loggedPassword});
    }
    program_.gateway.useAccount(program_.conn.account(), program_.conn.pupil());
}

void Navigation::showRace() {
    if (!hasScreen(entry::Route::RaceScreen)) {
        return;
    }
    followAccount();
    const bool beside = currentKind_ == entry::ClosedScreen::Administration && current_ &&
                        admin::raceBesideAdministration(program_.app.role);
    if (beside && beside_) {
        beside_->raise();
        beside_->activateWindow();
        return;
    }
    QWidget* screen = make(entry::Route::RaceScreen);
    if (!beside) {
        present(screen, entry::ClosedScreen::Race);
        return;
    }
    beside_ = screen;
    screen->installEventFilter(this);
    screen->show();
    screen->raise();
    screen->activateWindow();
}

void Navigation::showRegistration() {
    if (!hasScreen(entry::Route::Registration)) {
        return;
    }
    // Reached from the entry screen before any role. Registering makes the pupil's own
    // database account, which only the teacher's account may: on the teacher's machine it
    // works with that account; elsewhere with the pupils' (the entry screen's login chooses
    // the account again).
    program_.conn.useAccount(config::readConnectionSettings(program_.home).hasTeacherAccount()
                                 ? config::DbAccount::Teacher
                                 : config::DbAccount::Pupils);
    followAccount();
    present(make(entry::Route::Registration));
}

void Navigation::afterRace() {
    if (beside_ && current_ && currentKind_ == entry::ClosedScreen::Administration) {
        closeBeside();
        if (adminAgain_) {
            adminAgain_(*this);
        }
        current_->raise();
        current_->activateWindow();
        return;
    }
    if (administers(program_.app.role)) {
        showAdmin();
    } else {
        showEntry();
    }
}

namespace {

// Where each route leads; a route not listed (None) stays on the screen.
struct RouteScreen {
    entry::Route route;
    void (*show)(Navigation&);
};
constexpr RouteScreen kRouteScreens[] = {
    {entry::Route::EntryScreen, [](Navigation& n) { n.showEntry(); }},
    {entry::Route::AdminScreen, [](Navigation& n) { n.showAdmin(); }},
    {entry::Route::ParticipantLogin, [](Navigation& n) { n.showParticipantLogin(); }},
    {entry::Route::Registration, [](Navigation& n) { n.showRegistration(); }},
    {entry::Route::WaitingRoom, [](Navigation& n) { n.showWaitingRoom(); }},
    {entry::Route::RaceScreen, [](Navigation& n) { n.showRace(); }},
    {entry::Route::Quit, [](Navigation& n) { n.quit(); }},
};

}  // namespace

void Navigation::go(entry::Route route) {
    for (const RouteScreen& r : kRouteScreens) {
        if (r.route == route) {
            r.show(*this);
            return;
        }
    }
}

void Navigation::terminate() {
    ending_ = true;
    QApplication::closeAllWindows();
    // exit, not quit: quit is called off when any window still refuses to close.
    QCoreApplication::exit(0);
}

void Navigation::quit() {
    if (current_) {
        current_->removeEventFilter(this);
    }
    options_.quit();
}

}  // namespace zun::ui
