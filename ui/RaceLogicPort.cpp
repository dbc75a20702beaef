/*
 * Connects to the logic's stateChanged on construction and disconnects on destruction, so
 * notifyChanged runs only while the port exists.
 */
#include "ui/RaceLogicPort.h"

namespace zun::ui {

RaceLogicPort::RaceLogicPort(race::RaceLogic& logic) : logic_(logic) {
    changed_ =
        QObject::connect(&logic_, &race::RaceLogic::stateChanged, [this] { notifyChanged(); });
}

RaceLogicPort::~RaceLogicPort() {
    QObject::disconnect(changed_);
}

void RaceLogicPort::tick(race::RaceTimer timer) {
    zun::race::tick(logic_, timer);
}

}  // namespace zun::ui
