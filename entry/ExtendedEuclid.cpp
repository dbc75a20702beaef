/*
 * Finds a's inverse modulo n by carrying remainders r and their coefficients t; inversmodulo(3,
 * 26) ends with t = 9, and 27 mod 26 is 1.
 */
#include "entry/ExtendedEuclid.h"

namespace zun::entry {

int64_t inversmodulo(int64_t a, int64_t n) {
    int64_t t = 0;
    int64_t nextT = 1;
    int64_t r = n;
    int64_t nextR = a;
    int rounds = 0;
    while (nextR != 0) {
        if (++rounds > 100) {
            return 0;
        }
        const int64_t q = r / nextR;
        const int64_t t2 = t - q * nextT;
        t = nextT;
        nextT = t2;
        const int64_t r2 = r - q * nextR;
        r = nextR;
        nextR = r2;
    }
    if (t < 0) {
        t += n;
    }
    return t;
}

}  // namespace zun::entry
