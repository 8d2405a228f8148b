// calvora/elementary/fast_atan.hpp: the arctangent without the unit's fpatan
//
// ATan stores the unit's fpatan(x, 1); ASin and ACos store fpatan of x and
// c = sqrt(1 - x^2), c formed in the extended format exactly as the exports
// form it.  The models (method in fast_atan.cpp) give that angle by table and
// polynomial in the extended format's plain arithmetic, within
// kATanModelError or kSideModelError of the unit's value (relative, measured
// with a margin); fastlog::DecideStored says which double the unit's value rounds to
// wherever every value within that bound rounds to the same double, and
// declines otherwise.  Everything here is x87 and integer code: no SSE
// arithmetic or comparison.
#ifndef CALVORA_ELEMENTARY_FAST_ATAN_HPP
#define CALVORA_ELEMENTARY_FAST_ATAN_HPP

#include "elementary/fast_log.hpp"
#include "frame/numenv.hpp"

namespace calvora::fastatan {

// Relative distance the models may lie from the unit's extended angle.  The
// unit's fpatan is within 1.07 * 2^-64 of the true angle (MPFR, 20,000
// arguments per 4 binades from 2^-40 to 2^40, and extended quotients).  The
// fastpath tool measured over 10^9 arguments per export at most 2.000 * 2^-64
// for ATan, whose quotient is its double argument; 2.000 (ASin) and 3.958
// (ACos) * 2^-64 for the two others, whose c is rounded three times.  Each
// bound leaves a factor 8 above its measured error.
inline constexpr ext kATanModelError = 0x1p-60L;
inline constexpr ext kSideModelError = 0x1p-59L;

#if defined(__x86_64__) || defined(__i386__)
inline constexpr bool kUnitModelled = true;
#else
inline constexpr bool kUnitModelled = false;
#endif

inline constexpr std::uint64_t kAbsMask = ~(1ULL << 63);
inline constexpr std::uint64_t kOneBits = 0x3ff0000000000000ULL;

// The arguments each model covers, on the bit pattern: finite x (ATan) and
// |x| < 1 (ASin, ACos, where 1 - x^2 > 0).
inline bool InAtanRange(double x) noexcept { return kUnitModelled && (bits(x) & kAbsMask) < 0x7ff0000000000000ULL; }
inline bool InSideRange(double x) noexcept { return kUnitModelled && (bits(x) & kAbsMask) < kOneBits; }

// The tables of fast_atan.cpp: a row holds {a, b, atan(b/a) as hi + lo}.
struct ArcRow {
    double a, b, hi, lo;
};
inline constexpr std::uint64_t kArcFirst = 0x3f80;   // bits(2^-7) >> 48
inline constexpr std::uint64_t kArcLast = 0x4060;    // bits(2^7) >> 48
extern const ArcRow kArcRows[kArcLast - kArcFirst + 2];
// pi/2 as hi + lo: the angle of the rows (0, 1).
inline constexpr double kHalfPiHi = 0x1.921fb54442d18p+0, kHalfPiLo = 0x1.1a62633145c07p-54;
inline constexpr std::uint64_t kHalfBits = 0x3fe0000000000000ULL;   // 1/2
// Rows by |x| for ASin and ACos: |x| < 2^-7; [2^-7, 1/2) by the exponent and
// top 4 fraction bits of |x|; [1/2, 1 - 2^-15] by those of d = 1 - |x|, the
// last row for d = 1/2 alone; d < 2^-15.
inline constexpr int kSideRows = 1 + 96 + 224 + 1 + 1;
extern const ArcRow kASinRows[kSideRows];
extern const ArcRow kACosRows[kSideRows];

// The row of |x| < 1/2 by |x|'s top 16 bits (the exponent and top 4 fraction
// bits): 0 below 2^-7, then one per subinterval; the arc tables of ASin and ACos
// and the arcsine's Taylor rows share it.
inline constexpr int RowBelowHalf(std::uint64_t top) noexcept {
    return top < kArcFirst ? 0 : static_cast<int>(top - kArcFirst) + 1;
}

// The row of |x| < 1 for ASin and ACos, from the bits alone.
inline int SideRow(double x) noexcept {
    const std::uint64_t u = bits(x) & kAbsMask;
    const int by_x = RowBelowHalf(u >> 48);
    // For |x| in [1/2, 1): |x| = m 2^-53 and d = n 2^-53, n = 2^53 - m in [1, 2^52].
    const std::uint64_t n = (1ULL << 53) - ((u & ((1ULL << 52) - 1)) | (1ULL << 52));
    const int msb = 63 - __builtin_clzll(n);   // n >= 1
    const int by_d = msb < 38 ? kSideRows - 1 : 97 + (msb - 38) * 16 + static_cast<int>((n >> (msb - 4)) & 15);
    return u < kHalfBits ? by_x : by_d;
}

// atan of y / z (y, z >= 0, finite, z > 0 or y > 0) = hi + lo, reduced by a
// row whose angle lies near it: hi the row's angle plus r, lo the rest, both
// in the extended format.  Inline: an extended argument or result passed
// through memory costs more than the model.
struct Angle {
    ext hi, lo;
};
inline Angle ArcOfRow(const ArcRow &row, ext y, ext z) noexcept {
    // -1/3 as a double: its error, 2^-55 of r^3/3, stays below 2^-69 of the angle.
    constexpr double kA3 = -1.0 / 3, kA5 = 1.0 / 5, kA7 = -1.0 / 7, kA9 = 1.0 / 9;
    const ext r = (row.a * y - row.b * z) / (row.b * y + row.a * z);
    const ext r2 = r * r, r4 = r2 * r2;
    const ext q = (kA3 + kA5 * r2) + r4 * (kA7 + kA9 * r2);
    return {row.hi + r, row.lo + (r * r2) * q};
}

// atan t for a finite t >= 0 by the rows of t.
inline Angle ArcModel(ext t) noexcept {
    // note: the row comes from t rounded to a double; where that rounding
    // crosses a row's edge, |t - c| grows by one double ulp of t.
    const std::uint64_t top = bits(store(t)) >> 48;
    const std::uint64_t i = top < kArcFirst ? 0 : top >= kArcLast ? kArcLast - kArcFirst + 1 : top - kArcFirst + 1;
    return ArcOfRow(kArcRows[i], t, 1);
}

// Below |x| = 7/8 ASin and ACos take the angle from Taylor polynomials of the
// arcsine instead: no square root and no division.  The unit's angle of
// (|x|, c) on its own rounded c lies within a few 2^-64 of asin |x| there: c's
// roundings (of x^2, of 1 - x^2 and of the root) move the angle by x c times
// c's relative error, which grows as x^2 / (1 - x^2) towards |x| = 1 (at 7/8:
// about 1.5 2^-64 of the angle), plus fpatan's own 1.07 2^-64, so a model of
// asin itself serves, with kSideModelError kept (closer to 1 the rows below
// take the export's own c).  Rows: |x| < 2^-7, the subintervals of [2^-7, 1/2)
// by the exponent and top 4 fraction bits (96), those of [1/2, 7/8) by the top
// 7 (96); each row holds its centre x_i (0 for the first; at most 10
// significant bits, so h = |x| - x_i is exact) and the Taylor coefficients of
// asin at x_i to h^11, the first two as pairs of doubles
// (tools/fastpath/atan_table.py short: the stored polynomial lies within
// 2^-68.6 of asin over every row).  Horner's rule would chain eleven steps; the
// pairs (Estrin's scheme) keep the chain to five.  (Rows of 6 fraction bits
// above 1/2 need h^13: that was 12 % slower below 1/2.)  (The same for ATan below
// 1, degree 11 on rows of 4 fraction bits, gained 10 % on [-1, 1] and lost 6 %
// on [-4, 4] to the branch at 1: not kept.)
struct ShortArcRow {
    double centre, a0_hi, a0_lo, a1_hi, a1_lo, a[10];   // a[k] multiplies h^(k + 2)
};
inline constexpr std::uint64_t kShortSideEnd = 0x3fec000000000000ULL;   // 7/8
inline constexpr int kShortRowsAboveHalf = 96;                           // [1/2, 7/8) by 7 fraction bits
inline constexpr int kShortSideRows = RowBelowHalf(kHalfBits >> 48) + kShortRowsAboveHalf;
extern const ShortArcRow kShortASinRows[kShortSideRows];

inline bool InShortSideRange(double x) noexcept { return kUnitModelled && (bits(x) & kAbsMask) < kShortSideEnd; }

// asin |x| for InShortSideRange(x).
inline ext ShortArcSine(double x) noexcept {
    const std::uint64_t u = bits(x) & kAbsMask;
    const int i = u < kHalfBits ? RowBelowHalf(u >> 48)
                                : kShortSideRows - kShortRowsAboveHalf + static_cast<int>((u >> 45) & 127);
    const ShortArcRow &row = kShortASinRows[i];
    const ext h = static_cast<ext>(from_bits(u)) - row.centre;   // exact, in the unit
    const ext h2 = h * h, h4 = h2 * h2, h8 = h4 * h4;
    const double *a = row.a;
    const ext p = ((a[0] + a[1] * h) + h2 * (a[2] + a[3] * h)) + h4 * ((a[4] + a[5] * h) + h2 * (a[6] + a[7] * h)) +
                  h8 * (a[8] + a[9] * h);
    return row.a0_hi + ((row.a0_lo + row.a1_lo * h) + (row.a1_hi * h + h2 * p));
}

// Each export's extended value by the unit (fpatan and all) and by the model
// (in its range), both on the export's own c (circular.cpp).
ext UnitATan(double x) noexcept;
ext UnitASin(double x) noexcept;
ext UnitACos(double x) noexcept;
ext ModelATan(double x) noexcept;
ext ModelASin(double x) noexcept;
ext ModelACos(double x) noexcept;

}  // namespace calvora::fastatan

#endif
