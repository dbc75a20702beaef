#pragma once

#include <QString>

#include "core/Messages.h"

namespace zun::entry {

// Why a pupil's machine asks for the class's code.
enum class ClassCodeReason {
    Missing,  // config.ini holds no pupils' password yet (the machine's first group race)
    Refused,  // the server refused the one stored (the teacher made a new one)
};

// Asks once for the class's code ("Kode Kelas", what the teacher's screen shows) in a small
// dialog and stores it as the pupils' password in config.ini of home, readable by its owner
// only. False when the pupil cancelled or typed nothing: nothing is stored then.
bool askForClassCode(Messages& messages, const QString& home, ClassCodeReason reason);

// The server refused the code the pupil has just typed: says so plainly.
void tellWrongClassCode(Messages& messages);

}  // namespace zun::entry
