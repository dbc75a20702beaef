#include "ui/RaceScreenHook.h"

#include <QLocale>
#include <QTimer>
#include <memory>

#include "questions/Random.h"
#include "race/RaceLogic.h"
#include "store/AnswerJournal.h"
#include "ui/Navigation.h"
#include "ui/RaceScreenWidget.h"
#include "ui/ScreenLogic.h"

namespace zun::ui {

namespace {

// The race logic with what it owns besides the program's: its own random numbers and this
// machine's answer journal, which live exactly as long as the logic.
struct RaceScreenLogic {
    explicit RaceScreenLogic(Program& p, char separator)
        : journal(store::AnswerJournal::fileIn(p.home)),
          logic(race::RaceDeps{.gateway = p.gateway,
                               .app = p.app,
                               .messages = p.messages,
                               .clock = p.clock,
                               .random = random,
                               .decimalSeparator = separator,
                               .journal = journal}) {}

    questions::SeededRandom random{std::nullopt};
    store::AnswerJournal journal;
    race::RaceLogic logic;
};

char decimalSeparator() {
    const QString point = QLocale().decimalPoint();
    return point == QStringLiteral(",") ? ',' : '.';
}

}  // namespace

QWidget* makeRaceScreen(Navigation& nav) {
    auto parts = std::make_unique<RaceScreenLogic>(nav.program(), decimalSeparator());
    race::RaceLogic& logic = parts->logic;
    auto* view = new RaceScreenWidget(logic);
    keepWith(view, std::move(parts));
    // Leave once the current event is done: the screen is deleted on the way.
    QObject::connect(&logic, &race::RaceLogic::navigateBack, &nav, [&nav](race::BackTarget) {
        QTimer::singleShot(0, &nav, [&nav] { nav.afterRace(); });
    });
    QObject::connect(&logic, &race::RaceLogic::raceFinished, &nav,
                     [&nav](race::FinishAction action) {
                         QTimer::singleShot(0, &nav, [&nav, action] {
                             if (action == race::FinishAction::EndProgram) {
                                 nav.quit();
                             } else {
                                 nav.afterRace();
                             }
                         });
                     });
    view->load();
    return view;
}

}  // namespace zun::ui
