#include "ui/RaceScreenHook.h"

#include <QLocale>
#include <QTimer>
#include <memory>

#include "questions/Random.h"
#include "race/RaceLogic.h"
#include "ui/Navigation.h"
#include "ui/RaceLogicPort.h"
#include "ui/RaceScreenWidget.h"

namespace zun::ui {

namespace {

// The race logic and what it needs, living as long as the screen.
class RaceScreenParts : public QObject {
  public:
    RaceScreenParts(Program& p, char separator)
        : random(std::nullopt),
          journal(store::AnswerJournal::fileIn(p.home)),
          logicOwned(std::make_unique<race::RaceLogic>(p.gateway, p.app, p.messages, p.clock,
                                                       random, separator, journal)),
          logic(*logicOwned),
          port(logic) {}

    questions::SeededRandom random;
    store::AnswerJournal journal;
    std::unique_ptr<race::RaceLogic> logicOwned;
    race::RaceLogic& logic;
    RaceLogicPort port;
};

char decimalSeparator() {
    const QString point = QLocale().decimalPoint();
    return point == QStringLiteral(",") ? ',' : '.';
}

}  // namespace

QWidget* makeRaceScreen(Navigation& nav) {
    Program& p = nav.program();
    auto* parts = new RaceScreenParts(p, decimalSeparator());
    auto* screen = new RaceScreenWidget(parts->port);
    // The parts go with the screen; the screen lets go of the port in its destructor first.
    parts->setParent(screen);
    // Leave once the current event is done: the screen is deleted on the way.
    QObject::connect(&parts->logic, &race::RaceLogic::navigateBack, &nav, [&nav](race::BackTarget) {
        QTimer::singleShot(0, &nav, [&nav] { nav.afterRace(); });
    });
    QObject::connect(&parts->logic, &race::RaceLogic::raceFinished, &nav,
                     [&nav](race::FinishAction action) {
                         QTimer::singleShot(0, &nav, [&nav, action] {
                             if (action == race::FinishAction::EndProgram) {
                                 nav.quit();
                             } else {
                                 nav.afterRace();
                             }
                         });
                     });
    screen->load();
    return screen;
}

}  // namespace zun::ui
