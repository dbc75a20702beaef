#pragma once

#include <QString>
#include <vector>

#include "race/ClassViewState.h"

namespace zun::race {

// One pedestal of the podium and who stands on it.
struct PodiumColumn {
    int place = 0;    // 1, 2 or 3: the number on the pedestal
    size_t line = 0;  // index into the ranked lines
    QString badge;    // the number on the car above the pedestal: its place, as below it
    QString carText;  // the pupil's car, told in words ("Mobil 7")
};

// The pedestals from left to right: second, first, third, each present only when the race
// had that many pupils. The badge above a pedestal always repeats the pedestal's number;
// the car's own number, which follows the enrolment order, is told in words beside it.
std::vector<PodiumColumn> podiumColumns(const std::vector<ClassLine>& ranked);

}  // namespace zun::race
