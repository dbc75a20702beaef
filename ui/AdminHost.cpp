/*
 * Drives the admin logic's periodic work with one QTimer per entry of admin::kAdminTimers. A
 * timeout calls that entry's tick member on the logic, unless a modal widget is active. After each
 * tick, and on every stateChanged, all timers are re-synced, so each runs just while its state
 * flag is set.
 */
#include "ui/AdminHost.h"

#include <QApplication>

namespace zun::ui {

AdminHost::AdminHost(admin::AdminDeps deps, QObject* parent)
    : QObject(parent), logic_(std::move(deps), this) {
    for (const admin::AdminTimerSpec& spec : admin::kAdminTimers) {
        // The index is the enum value, so every spec.timer must be below kAdminTimers.size().
        QTimer& timer = timers_[static_cast<std::size_t>(spec.timer)];
        timer.setObjectName(QString::fromLatin1(spec.name));
        timer.setInterval(spec.intervalMs);
        connect(&timer, &QTimer::timeout, this, [this, tick = spec.tick] {
            if (QApplication::activeModalWidget() != nullptr) {
                return;
            }
            (logic_.*tick)();
            // A tick can change the state flags without emitting stateChanged, so the timers are
            // re-synced here as well.
            syncTimers();
        });
    }
    connect(&logic_, &admin::AdminLogic::stateChanged, this, &AdminHost::syncTimers);
}

void AdminHost::syncTimers() {
    const auto& s = logic_.state();
    for (const admin::AdminTimerSpec& spec : admin::kAdminTimers) {
        QTimer& timer = timers_[static_cast<std::size_t>(spec.timer)];
        const bool on = s.*spec.runs;
        if (on && !timer.isActive()) {
            timer.start();
        }
        if (!on && timer.isActive()) {
            timer.stop();
        }
    }
}

bool AdminHost::timerActive(admin::AdminTimer which) const {
    return timers_[static_cast<std::size_t>(which)].isActive();
}

std::function<double()> randomFunction(std::shared_ptr<Random> random) {
    // The lambda holds the shared_ptr, so the generator lives as long as any copy of the function.
    return [random = std::move(random)] { return random->next(); };
}

}  // namespace zun::ui
