/*
 * Computes the greatest common divisor by repeated remainders; fpb(12, 18) gives 6 after three
 * rounds.
 */
#include "entry/Euclid.h"

namespace zun::entry {

int64_t fpb(int64_t a, int64_t b) {
    if (a == 0 || b == 0) {
        return 0;
    }
    for (int round = 0; round < 100; ++round) {
        const int64_t r = a % b;
        if (r == 0) {
            return b;
        }
        a = b;
        b = r;
    }
    return 0;
}

}  // namespace zun::entry
