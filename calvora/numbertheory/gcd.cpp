// calvora/numbertheory/gcd.cpp: GCD, LCM and their second names ggT, kgV
// Method: Euclid with truncated remainders (the sign follows the steps); LCM divides the
//         32-bit |a * b| by the GCD in floating point and rounds to nearest.
// Guards: a zero divisor ends Euclid with the other argument (GCD(a, 0) = a for a >= 0);
//         LCM with a zero argument is 0.
#include "calvora/numbertheory.h"
#include "frame/numenv.hpp"

extern "C" {

int32_t GCD(int32_t a, int32_t b) {
    if (a < b) {
        const int32_t t = a;
        a = b;
        b = t;
    }
    // by design: with b = 0 (only the smaller argument can be 0 here) there is nothing to divide by;
    // Euclid's own end value a is returned, so GCD(a, 0) = GCD(0, a) = a and GCD(0, 0) = 0.
    // compat GCD.zero: GCD, ggT | a = 0 or b = 0 | Euclid's first remainder divides by 0 and traps
    if (b == 0) return a;
    for (;;) {
        // note: a remainder by -1 is 0; computing it would trap for a = -2147483648.
        // compat GCD.minimum: GCD, ggT, LCM, kgV | the pair (-2147483648, -1) in either order | -2147483648 mod -1 overflows and traps
        const int32_t r = b == -1 ? 0 : a % b;
        if (r == 0) return b;
        a = b;
        b = r;
    }
}

int32_t ggT(int32_t a, int32_t b) { return GCD(a, b); }

int32_t LCM(int32_t a, int32_t b) {
    // by design: lcm(a, 0) = 0; the quotient 0 / GCD would be 0/0 = NaN for a = b = 0.
    // compat LCM.zero: LCM, kgV | a = 0 or b = 0 | the GCD step divides by 0 and traps (and 0 / 0 has no value)
    if (a == 0 || b == 0) return 0;
    int32_t p = calvora::wrap_mul32(a, b);
    if (p < 0) p = calvora::wrap_sub32(0, p);   // |-2147483648| stays -2147483648 in 32 bits
    const int32_t g = GCD(a, b);
    return calvora::to_int32_nearest(static_cast<calvora::ext>(p) / g);
}

int32_t kgV(int32_t a, int32_t b) { return LCM(a, b); }

}  // extern "C"
