// calvora/elementary/fast_atan.cpp: the tables of the extended-format arc models
//
// Method: an angle atan2(y, z) (y, z >= 0) is a row's angle plus a small one:
//   atan2(y, z) = atan(b/a) + atan(r),   r = (a y - b z) / (b y + a z),
// atan r = r + r^3 (-1/3 + r^2/5 - r^4/7 + r^6/9): the first dropped term,
// r^11/11, is below 2^-66 of r, and r is below 2^-5 of the angle wherever it
// is not the angle itself (|r| < 2^-7 there, the term below 2^-73).  One
// division, no branch; the sum is (hi + r) + (lo + r^3 q).
// ATan (y = t, z = 1): the row of t by its exponent and top 4 fraction bits,
// 224 rows for [2^-7, 2^7) with b = c the centre of the row's subinterval (6
// significant bits: t - c and t c are exact for a double t), a = 1, |r| <=
// 0.0125; (a, b) = (1, 0) below 2^-7 (r = t) and (0, 1) above 2^7 (r = -1/t,
// the angle pi/2 - atan(1/t)).
// ASin (y = |x|, z = c) and ACos (y = c, z = |x|): the row of |x| by the bits
// of |x| below 1/2 and of d = 1 - |x| above (SideRow), b the tangent of the
// angle at the row's centre as a double, |r| <= 0.0118 (the generator's
// figure); at the ends r = |x| / c or c / |x|, below 2^-7.
#include "elementary/fast_atan.hpp"

namespace calvora::fastatan {

const ArcRow kArcRows[kArcLast - kArcFirst + 2] = {
    {1, 0, 0, 0},
#include "elementary/fast_atan_table.inc"
    {0, 1, kHalfPiHi, kHalfPiLo},   // pi/2
};

// The arcsine's rows reduce atan(|x| / c), the arccosine's atan(c / |x|).
const ArcRow kASinRows[kSideRows] = {
    {1, 0, 0, 0},
#define CALVORA_ARC_ROWS_ASIN
#include "elementary/fast_asin_table.inc"
#undef CALVORA_ARC_ROWS_ASIN
    {0, 1, kHalfPiHi, kHalfPiLo},   // pi/2
};
const ArcRow kACosRows[kSideRows] = {
    {0, 1, kHalfPiHi, kHalfPiLo},
#include "elementary/fast_asin_table.inc"
    {1, 0, 0, 0},
};

const ShortArcRow kShortASinRows[kShortSideRows] = {
#include "elementary/fast_asin_short_table.inc"
};

}  // namespace calvora::fastatan
