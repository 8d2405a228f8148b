// calvora/elementary/fast_atan.cpp: the extended-format model of the unit's arctangent
//
// Method: t >= 0 picks a row of the table by the sign, exponent and top 4
// fraction bits of t as a double: 224 rows for [2^-7, 2^7) with c the centre
// of the row's subinterval (6 significant bits), one row below (c = 0) and
// one above (c = infinity).  Each row holds {a, b, atan(b/a) as hi + lo}:
//   atan t = atan(b/a) + atan(r),   r = (a t - b) / (b t + a),
// with (a, b) = (1, c) in the table (|r| <= 0.0125; t - c is exact, t c is
// exact for a double t), (1, 0) below 2^-7 (r = t, exact) and (0, 1) above
// 2^7 (r = -1/t, the angle pi/2 - atan(1/t)).  One division, no branch.
// atan r = r + r^3 (-1/3 + r^2/5 - r^4/7 + r^6/9): the first dropped term
// r^11/11 is below 2^-66 of r, and r is below 2^-5 of the angle wherever it
// is not the angle itself (|r| < 2^-7 there, the term below 2^-73).
#include "elementary/fast_atan.hpp"

namespace calvora::fastatan {

const ArcRow kArcRows[kArcLast - kArcFirst + 2] = {
    {1, 0, 0, 0},
#include "elementary/fast_atan_table.inc"
    {0, 1, 0x1.921fb54442d18p+0, 0x1.1a62633145c07p-54},   // pi/2
};

// The arcsine's rows reduce atan(|x| / c), the arccosine's atan(c / |x|).
const ArcRow kASinRows[kSideRows] = {
    {1, 0, 0, 0},
#define CALVORA_ARC_ROWS_ASIN
#include "elementary/fast_asin_table.inc"
#undef CALVORA_ARC_ROWS_ASIN
    {0, 1, 0x1.921fb54442d18p+0, 0x1.1a62633145c07p-54},   // pi/2
};
const ArcRow kACosRows[kSideRows] = {
    {0, 1, 0x1.921fb54442d18p+0, 0x1.1a62633145c07p-54},
#include "elementary/fast_asin_table.inc"
    {1, 0, 0, 0},
};

}  // namespace calvora::fastatan
