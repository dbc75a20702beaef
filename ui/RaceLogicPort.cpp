#include "ui/RaceLogicPort.h"

namespace zun::ui {

RaceLogicPort::RaceLogicPort(RaceLogic& logic) : logic_(logic) {
    changed_ = QObject::connect(&logic_, &RaceLogic::stateChanged, [this] { notifyChanged(); });
}

RaceLogicPort::~RaceLogicPort() {
    QObject::disconnect(changed_);
}

void RaceLogicPort::tick(RaceTimer timer) {
    zun::tick(logic_, timer);
}

}  // namespace zun::ui
