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
namespace {

struct Row {
    double a, b, hi, lo;
};

constexpr std::uint64_t kFirst = 0x3f80;   // bits(2^-7) >> 48
constexpr std::uint64_t kLast = 0x4060;    // bits(2^7) >> 48

constexpr Row kRows[kLast - kFirst + 2] = {
    {1, 0, 0, 0},
#include "elementary/fast_atan_table.inc"
    {0, 1, 0x1.921fb54442d18p+0, 0x1.1a62633145c07p-54},   // pi/2
};

constexpr ext kA3 = -0x1.5555555555555556p-2L;   // -1/3, extended
constexpr double kA5 = 1.0 / 5, kA7 = -1.0 / 7, kA9 = 1.0 / 9;

}  // namespace

Angle ArcModel(ext t) noexcept {
    // note: the row index comes from t rounded to a double; where that
    // rounding crosses a row's edge, |t - c| grows by one double ulp of t.
    const std::uint64_t top = bits(store(t)) >> 48;
    const std::uint64_t i = top < kFirst ? 0 : top >= kLast ? kLast - kFirst + 1 : top - kFirst + 1;
    const Row &row = kRows[i];
    const ext r = (row.a * t - row.b) / (row.b * t + row.a);
    const ext r2 = r * r;
    const ext q = kA3 + r2 * (kA5 + kA7 * r2) + (r2 * r2) * (r2 * kA9);
    return {row.hi, r + (row.lo + r * r2 * q)};
}

}  // namespace calvora::fastatan
