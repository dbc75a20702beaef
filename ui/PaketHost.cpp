/*
 * Drives the three one-second timers that a PaketLogic asks for. Each tick runs the matching logic
 * step. After every tick or stateChanged, syncTimers starts or stops the Qt timers to match the
 * Timer1, Timer2 and Timer3 flags of the logic's state.
 */
#include "ui/PaketHost.h"

#include <QApplication>

namespace zun::ui {

PaketHost::PaketHost(admin::PaketDeps deps, QObject* parent)
    : QObject(parent), logic_(std::move(deps), this) {
    connectTimer(Timer1_, &admin::PaketLogic::tickTimer1);
    connectTimer(Timer2_, &admin::PaketLogic::tickTimer2);
    connectTimer(Timer3_, &admin::PaketLogic::tickTimer3);
    connect(&logic_, &admin::PaketLogic::stateChanged, this, &PaketHost::syncTimers);
}

void PaketHost::connectTimer(QTimer& timer, void (admin::PaketLogic::*tick)()) {
    timer.setInterval(1000);
    connect(&timer, &QTimer::timeout, this, [this, tick] {
        // While any modal dialog is open, ticks are dropped, not queued, so the logic does not
        // advance under a message box.
        if (QApplication::activeModalWidget() != nullptr) {
            return;
        }
        (logic_.*tick)();
        syncTimers();
    });
}

void PaketHost::syncTimers() {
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

bool PaketHost::timerActive(int which) const {
    // Any value other than 1 or 2 reports Timer3.
    return which == 1 ? Timer1_.isActive() : which == 2 ? Timer2_.isActive() : Timer3_.isActive();
}

std::function<double()> randomFunction(std::shared_ptr<Random> random) {
    return [random = std::move(random)] { return random->next(); };
}

}  // namespace zun::ui
