/*
 * Tells whether the own record's status compares equal to "S".
 */
#include "race/RaceSnapshot.h"

#include "store/SameText.h"

namespace zun::race {

bool RaceSnapshot::recordEnded() const {
    return record && store::sameText(record->status, u"S");
}

}  // namespace zun::race
