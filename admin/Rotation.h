#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace zun::admin {

// Where the automatic model rotation stands before a tick.
struct Rotation {
    int ticks = 0;               // seconds since the last change
    int index = 0;               // the entry last rotated to
    QStringList codes;           // List1
    int selected = -1;           // List1's selection, -1 for none
    bool oneTimeForAll = false;  // chkserentak: the typed minutes hold for every code
    bool atRandom = false;       // chkacak
    QString minutes;             // timelimit, minutes between changes
};

// What one second of the rotation (Timer1) changes.
struct RotationStep {
    int ticks = 0;
    int index = 0;
    QString minutes;             // timelimit after the tick
    bool minutesLocked = false;  // the box shows the selected code's own minutes
    std::optional<int> select;   // the entry to select now
};

// The rule of a rotation tick: without one time for all, the minutes come from the selected
// code's fourth field and the box is locked. Once the ticks pass the minutes, the next entry
// is selected (in order, wrapping, or drawn with `random`, uniform in [0, 1)) and the count
// starts again.
RotationStep rotationStep(const Rotation& r, const std::function<double()>& random);

}  // namespace zun::admin
