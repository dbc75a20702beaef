// The desktop program: the entry screen first, then wherever the user's role leads.
#include <QApplication>

#include "config/Connection.h"
#include "config/Home.h"
#include "core/AppState.h"
#include "core/Clock.h"
#include "entry/OtherCopies.h"
#include "ui/BoxMessages.h"
#include "ui/Navigation.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(zun::applicationTitle());

    zun::ui::BoxMessages messages;
    const QString home = zun::homeFolder();
    zun::Connection conn(messages, home);
    zun::AppState state;
    zun::SystemClock clock;

    zun::ui::Navigation::Options options;
    options.killZUN = [] { zun::endOtherCopiesOfThisProgram(); };
    zun::ui::Navigation navigation(zun::ui::Program{messages, conn, state, clock, home, &messages},
                                   options);
    zun::ui::installScreens(navigation);
    navigation.showEntry();
    return app.exec();
}
