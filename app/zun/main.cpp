// The desktop program: the entry screen first, then wherever the user's role leads.
//
//   zun                 the program
//   zun --automation    driven by a script on standard input (see ui/Automation.h), for the
//                       end-to-end tests: message boxes become output lines
#include <QApplication>
#include <memory>

#include "TerminationSignals.h"
#include "config/Connection.h"
#include "config/Home.h"
#include "core/AppState.h"
#include "core/Clock.h"
#include "entry/OtherCopies.h"
#include "ui/Automation.h"
#include "ui/BoxMessages.h"
#include "ui/Navigation.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(zun::applicationTitle());
    const bool automation = app.arguments().contains(QStringLiteral("--automation"));

    zun::ui::BoxMessages boxMessages;
    zun::ui::AutomationMessages scriptMessages;
    zun::Messages& messages = automation ? static_cast<zun::Messages&>(scriptMessages)
                                         : static_cast<zun::Messages&>(boxMessages);
    std::unique_ptr<zun::ui::AutomationDriver> driver;
    if (automation) {
        driver = std::make_unique<zun::ui::AutomationDriver>(scriptMessages);
    }

    const QString home = zun::homeFolder();
    zun::Connection conn(messages, home);
    zun::AppState state;
    zun::SystemClock clock;

    zun::ui::Navigation::Options options;
    options.killZUN = [] { zun::endOtherCopiesOfThisProgram(); };
    zun::ui::Navigation navigation(
        zun::ui::Program{messages, conn, state, clock, home, automation ? nullptr : &boxMessages},
        options);
    zun::ui::installScreens(navigation);
    // A termination signal closes the windows first: the race screen stores its record's
    // closing status as when its window is closed.
    zun::TerminationSignals termination([] {
        QApplication::closeAllWindows();
        QCoreApplication::quit();
    });
    navigation.showEntry();
    return app.exec();
}
