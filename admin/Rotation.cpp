/*
 * Computes one second of the automatic rotation through the codes list as a value step from the
 * current state. The caller applies the step's ticks, minutes, lock and selection.
 */
#include "admin/Rotation.h"

#include <algorithm>
#include <cmath>

#include "config/LeadingNumber.h"

namespace zun::admin {

RotationStep rotationStep(const Rotation& r, const std::function<double()>& random) {
    RotationStep step;
    step.ticks = r.ticks + 1;
    step.index = r.index;
    step.minutes = r.minutes;
    // The selected code's fourth '#' field supplies the minutes. With no selection or fewer fields
    // the typed minutes stay, but the box is still locked.
    if (!r.oneTimeForAll) {
        if (r.selected >= 0 && r.selected < r.codes.size()) {
            const QStringList fields = r.codes.at(r.selected).split(QLatin1Char('#'));
            if (fields.size() >= 4) {
                step.minutes = fields[3];
            }
        }
        step.minutesLocked = true;
    }
    // Example: minutes "2" give 120 seconds, so the tick that makes ticks 121 moves on. An empty
    // codes list never moves.
    if (step.ticks > config::leadingNumberWithExponent(step.minutes) * 60 && !r.codes.isEmpty()) {
        const int n = static_cast<int>(r.codes.size());
        if (r.atRandom) {
            // The clamp keeps the index in range if random() returns 1 or more, or a negative
            // value.
            step.index = std::clamp(static_cast<int>(std::floor(random() * n)), 0, n - 1);
        } else {
            // Example: with 3 codes, index 2 wraps to 0.
            step.index = r.index + 1 >= n ? 0 : r.index + 1;
        }
        step.select = step.index;
    }
    return step;
}

}  // namespace zun::admin
