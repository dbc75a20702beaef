/*
 * Builds the three screens shown before a race. Each makes its logic from the program's shared
 * services, loads or seeds it from what the navigation's arrival carries, and wraps it in its
 * widget. It then forwards the widget's routes to the navigation. Each logic is passed to keepWith
 * together with its view, which holds it by reference.
 */
#include "ui/EntryScreenHooks.h"

#include "config/LocalDatabase.h"
#include "config/ServerAnnouncement.h"
#include "entry/EntryScreen.h"
#include "entry/ParticipantLogin.h"
#include "entry/WaitingRoom.h"
#include "ui/EntryScreenWidget.h"
#include "ui/Navigation.h"
#include "ui/ParticipantLoginWidget.h"
#include "ui/ScreenLogic.h"
#include "ui/WaitingRoomWidget.h"

namespace zun::ui {

QWidget* makeEntryScreen(Navigation& nav) {
    Program& p = nav.program();
    auto logic = std::make_unique<entry::EntryScreen>(
        entry::EntryScreenDeps{.messages = p.messages,
                               .gateway = p.gateway,
                               .app = p.app,
                               .home = p.home,
                               .databaseName = nav.options().databaseName,
                               .killZUN = nav.options().killZUN,
                               .databaseOnThisMachine = [home = p.home] {
                                   return config::databaseListensOnThisMachine(home);
                               }});
    // Loaded before the arrival's values are applied, so a handed-over user id and password take
    // precedence over anything load sets.
    logic->load();
    const Navigation::Arrival& arrival = nav.arrival();
    // A null id means the arrival carried no credentials; an empty but non-null one is still
    // applied, together with its password.
    if (!arrival.userId.isNull()) {
        logic->setUserId(arrival.userId);
        logic->setPassword(arrival.password);
    }
    auto* view = new EntryScreenWidget(*logic);
    keepWith(view, std::move(logic));
    // Started only after the view exists, since heard servers are drawn into it; the result is
    // ignored because typing an address still works.
    view->listenForServers(config::discoveryPort());
    // Connected with nav as context, so the handler is dropped if the navigation is destroyed
    // first.
    QObject::connect(view, &EntryScreenWidget::routed, &nav, [&nav, view](entry::Route route) {
        if (route == entry::Route::ParticipantLogin) {
            // The participant login is reached with the entry screen's handover instead of through
            // go.
            nav.showParticipantLogin(view->logic().clientHandover());
            return;
        }
        if (route == entry::Route::AdminScreen) {
            // The teacher's roles: the administrator's screen opens with the teacher's account.
            nav.program().conn.useAccount(config::DbAccount::Teacher);
        }
        nav.go(route);
    });
    return view;
}

QWidget* makeParticipantLogin(Navigation& nav) {
    Program& p = nav.program();
    auto logic = std::make_unique<entry::ParticipantLogin>(
        entry::ParticipantLoginDeps{p.messages, p.gateway, p.app, p.home});
    logic->load();
    // With a handover, the login is filled with the user, password and server the entry screen
    // had; without one, only the user name is seeded, from the race's participant id.
    if (const auto& handover = nav.arrival().handover) {
        logic->fillFromEntry(handover->user, handover->password, handover->server);
    } else {
        logic->setUserName(p.app.race.participantId);
    }
    auto* view = new ParticipantLoginWidget(*logic);
    keepWith(view, std::move(logic));
    QObject::connect(view, &ParticipantLoginWidget::routed, &nav,
                     [&nav](entry::Route route) { nav.go(route); });
    return view;
}

QWidget* makeWaitingRoom(Navigation& nav) {
    Program& p = nav.program();
    auto logic = std::make_unique<entry::WaitingRoom>(
        entry::WaitingRoomDeps{p.messages, p.gateway, p.app, p.clock});
    auto* view = new WaitingRoomWidget(*logic, p.boxes);
    keepWith(view, std::move(logic));
    QObject::connect(view, &WaitingRoomWidget::routed, &nav,
                     [&nav](entry::Route route) { nav.go(route); });
    return view;
}

}  // namespace zun::ui
