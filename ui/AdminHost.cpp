#include "ui/AdminHost.h"

#include <QApplication>

namespace zun::ui {

AdminHost::AdminHost(admin::AdminDeps deps, QObject* parent)
    : QObject(parent), logic_(std::move(deps), this) {
    connectTimer(Timer1_, &admin::AdminLogic::tickTimer1);
    connectTimer(Timer2_, &admin::AdminLogic::tickTimer2);
    connectTimer(Timer3_, &admin::AdminLogic::tickTimer3);
    connect(&logic_, &admin::AdminLogic::stateChanged, this, &AdminHost::syncTimers);
}

void AdminHost::connectTimer(QTimer& timer, void (admin::AdminLogic::*tick)()) {
    timer.setInterval(1000);
    connect(&timer, &QTimer::timeout, this, [this, tick] {
        if (QApplication::activeModalWidget() != nullptr) {
            return;
        }
        (logic_.*tick)();
        syncTimers();
    });
}

void AdminHost::syncTimers() {
    const auto& s = logic_.state();
    const auto apply = [](QTimer& t, bool on) {
        if (on && !t.isActive())
            t.start();
        if (!on && t.isActive())
            t.stop();
    };
    apply(Timer1_, s.Timer1);
    apply(Timer2_, s.Timer2);
    apply(Timer3_, s.Timer3);
}

bool AdminHost::timerActive(int which) const {
    return which == 1 ? Timer1_.isActive() : which == 2 ? Timer2_.isActive() : Timer3_.isActive();
}

std::function<double()> randomFunction(std::shared_ptr<Random> random) {
    return [random = std::move(random)] { return random->next(); };
}

}  // namespace zun::ui
