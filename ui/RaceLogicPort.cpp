#include "ui/RaceLogicPort.h"

namespace zun::ui {

RaceLogicPort::RaceLogicPort(RaceLogic& logic) : logic_(logic) {
    changed_ = QObject::connect(&logic_, &RaceLogic::stateChanged, [this] { notifyChanged(); });
}

RaceLogicPort::~RaceLogicPort() {
    QObject::disconnect(changed_);
}

void RaceLogicPort::tick(RaceTimer timer) {
    switch (timer) {
        case RaceTimer::Timer1:
            logic_.tickTimer1();
            break;
        case RaceTimer::Timer2:
            logic_.tickTimer2();
            break;
        case RaceTimer::Timer3:
            logic_.tickTimer3();
            break;
        case RaceTimer::timerjawabotomatis:
            logic_.tickTimerjawabotomatis();
            break;
        case RaceTimer::timerkendali:
            logic_.tickTimerkendali();
            break;
        case RaceTimer::timerpantau:
            logic_.tickTimerpantau();
            break;
        case RaceTimer::timerupdatekode:
            logic_.tickTimerupdatekode();
            break;
    }
}

}  // namespace zun::ui
