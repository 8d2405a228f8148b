// calvora/elementary/fast_atan.hpp: the arctangent without the unit's fpatan
//
// ATan stores the unit's fpatan(x, 1); ASin and ACos store fpatan of x and
// c = sqrt(1 - x^2), c formed in the extended format exactly as the exports
// form it.  ArcModel (method in fast_atan.cpp) gives the angle whose tangent is an extended t >= 0 by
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

// The table of fast_atan.cpp: row i holds {a, b, atan(b/a) as hi + lo}.
struct ArcRow {
    double a, b, hi, lo;
};
inline constexpr std::uint64_t kArcFirst = 0x3f80;   // bits(2^-7) >> 48
inline constexpr std::uint64_t kArcLast = 0x4060;    // bits(2^7) >> 48
extern const ArcRow kArcRows[kArcLast - kArcFirst + 2];

// The angle atan t = hi + lo of a finite t >= 0: hi a double (0, a table
// entry or pi/2), lo the rest in the extended format.  Inline: an extended
// argument or result passed through memory costs more than the model.
struct Angle {
    ext hi, lo;
};
inline Angle ArcModel(ext t) noexcept {
    // -1/3 as a double: its error, 2^-55 of r^3/3, stays below 2^-69 of the angle.
    constexpr double kA3 = -1.0 / 3, kA5 = 1.0 / 5, kA7 = -1.0 / 7, kA9 = 1.0 / 9;
    // note: the row comes from t rounded to a double; where that rounding
    // crosses a row's edge, |t - c| grows by one double ulp of t.
    const std::uint64_t top = bits(store(t)) >> 48;
    const std::uint64_t i = top < kArcFirst ? 0 : top >= kArcLast ? kArcLast - kArcFirst + 1 : top - kArcFirst + 1;
    const ArcRow &row = kArcRows[i];
    const ext r = (row.a * t - row.b) / (row.b * t + row.a);
    const ext r2 = r * r;
    const ext q = kA3 + r2 * (kA5 + kA7 * r2) + (r2 * r2) * (r2 * kA9);
    return {row.hi, r + (row.lo + r * r2 * q)};
}

// Each export's extended value by the unit (fpatan and all) and by the model
// (in its range), both on the export's own c (circular.cpp).
ext UnitATan(double x) noexcept;
ext UnitASin(double x) noexcept;
ext UnitACos(double x) noexcept;
ext ModelATan(double x) noexcept;
ext ModelASin(double x) noexcept;
ext ModelACos(double x) noexcept;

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
