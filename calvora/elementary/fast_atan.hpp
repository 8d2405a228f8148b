// calvora/elementary/fast_atan.hpp: the arctangent without the unit's fpatan
//
// ATan stores the unit's fpatan(x, 1); ASin and ACos store fpatan of x and
// c = sqrt(1 - x^2), c formed in the extended format exactly as the exports
// form it.  ArcModel gives the angle whose tangent is an extended t >= 0 by
// table and polynomial in the extended format's plain arithmetic, within
// kArcModelError of the unit's value (relative, measured with a margin);
// DecideStored says which double the unit's value rounds to wherever every
// value within that bound rounds to the same double, and declines otherwise.
// Everything here is x87 and integer code: no SSE arithmetic or comparison.
#ifndef CALVORA_ELEMENTARY_FAST_ATAN_HPP
#define CALVORA_ELEMENTARY_FAST_ATAN_HPP

#include "frame/numenv.hpp"

namespace calvora::fastatan {

// Relative distance the model may lie from the unit's extended angle.  The
// unit's fpatan is within 1.07 * 2^-64 of the true angle (MPFR, 20,000
// arguments per 4 binades from 2^-40 to 2^40, and extended quotients); the
// fastpath tool measured the model at most MEASURED * 2^-64 from the unit over
// 10^9 arguments per export; 2^-60 leaves a factor FACTOR above that.
inline constexpr ext kArcModelError = 0x1p-60L;

#if defined(__x86_64__) || defined(__i386__)
inline constexpr bool kUnitModelled = true;
#else
inline constexpr bool kUnitModelled = false;
#endif

inline constexpr std::uint64_t kAbsMask = ~(1ULL << 63);
inline constexpr std::uint64_t kOneBits = 0x3ff0000000000000ULL;

// The arguments each model covers, on the bit pattern: finite x (ATan),
// |x| < 1 (ASin, where c > 0), 0 < |x| < 1 (ACos, where c / |x| is finite).
inline bool InAtanRange(double x) noexcept { return kUnitModelled && (bits(x) & kAbsMask) < 0x7ff0000000000000ULL; }
inline bool InASinRange(double x) noexcept { return kUnitModelled && (bits(x) & kAbsMask) < kOneBits; }
inline bool InACosRange(double x) noexcept {
    return kUnitModelled && (bits(x) & kAbsMask) - 1 < kOneBits - 1;
}

// The angle atan t = hi + lo of a finite t >= 0: hi a double (0, a table
// entry or pi/2), lo the rest in the extended format.
struct Angle {
    ext hi, lo;
};
Angle ArcModel(ext t) noexcept;

// The double that every value within err (relative) of y rounds to; false
// where that interval holds a rounding boundary.  The two doubles are
// compared as bit patterns (y is never NaN here).
inline bool DecideStored(ext y, ext err, double *out) noexcept {
    const ext e = __builtin_fabsl(y) * err;
    const double a = store(y - e);
    const double b = store(y + e);
    *out = a;
    return bits(a) == bits(b);
}

}  // namespace calvora::fastatan

#endif
