// calvora/elementary/fast_trig.cpp: the extended-format models of the unit's
//         sine, cosine and tangent, for |x| <= kModelLimit
// Method: x = k P/2 + r, with P the unit's 66-bit pi (0x3.243f6a8885a308d3)
//         and k the nearest whole number to x 2/P; P/2 = kHalfPi1 + kHalfPi2
//         with 50 and 12 bits, so that k kHalfPi1, x - k kHalfPi1 and
//         k kHalfPi2 are exact in the extended format for |k| < 2^14, and
//         r = hi + lo exactly.  The unit's fsin, fcos and fptan lie within
//         1.04, 1.03 and 1.12 2^-64 (relative) of sin, cos and tan of that r
//         in its quadrant (2 10^5 arguments each, log-uniform up to 5000 and
//         below pi/4, against MPFR).  Where the unit's value is not kept (near
//         the zeros), the export reduces exactly: r then takes off k (pi/2 -
//         P/2) as well.
//         sin r = h + h z (-1/6 + z/120 - ... + z^8/19!) + l (1 - z/2),
//         cos r = 1 + z (-1/2 + z/24 - ... + z^9/20!) - l h, z = h^2, both
//         in Estrin's order (the first dropped terms are below 2^-72 of the
//         value for |r| <= pi/4); tan r = sin r / cos r.
// Accuracy: see kSinCosModelError and kTanModelError (fast_trig.hpp).
#include "elementary/fast_trig.hpp"

#include <cstring>

namespace calvora::fasttrig {
namespace {

namespace env = calvora::env;

constexpr ext kQuarterPi = 0.78539816339744830961L;
constexpr ext kTwoOverUnitPi = 0xa.2f9836e4e44152ap-4L;   // 2/P, for the quadrant only
constexpr ext kHalfPi1 = 0x1.921fb54442d18p+0L;            // P/2 = kHalfPi1 + kHalfPi2
constexpr ext kHalfPi2 = 0x1.1a6p-54L;
constexpr ext kUnitPiShortfall = 0x9.8cc51701b839a25p-72L;   // pi/2 - P/2
// Adding 1.5 2^63 rounds to a whole number and leaves it in the low bits.
constexpr ext kShifter = 0x1.8p63L;

// Taylor coefficients: sine from x^3, cosine from x^2.
constexpr ext kS3 = -1.0L / 6, kS5 = 1.0L / 120, kS7 = -1.0L / 5040, kS9 = 1.0L / 362880,
              kS11 = -1.0L / 39916800, kS13 = 1.0L / 6227020800, kS15 = -1.0L / 1307674368000,
              kS17 = 1.0L / 355687428096000, kS19 = -1.0L / 121645100408832000;
constexpr ext kC2 = -0.5L, kC4 = 1.0L / 24, kC6 = -1.0L / 720, kC8 = 1.0L / 40320,
              kC10 = -1.0L / 3628800, kC12 = 1.0L / 479001600, kC14 = -1.0L / 87178291200,
              kC16 = 1.0L / 20922789888000, kC18 = -1.0L / 6402373705728000,
              kC20 = 1.0L / 2432902008176640000;

// The thresholds of the unit's region test are met by the model's value only
// to its own accuracy: a margin of 2^-40 leaves both sides sure.
constexpr ext kTestMargin = 0x1p-40L;
// Below this the exactly reduced argument's last term (k times the shortfall,
// rounded) is no longer small beside it.
constexpr ext kSmallestMended = 0x1p-24L;

ext Abs(ext v) noexcept { return v < 0 ? -v : v; }

// x = k P/2 + hi + lo, quadrant q = k mod 4.
struct Reduced {
    ext hi, lo, k;
    int q;
};

Reduced ReduceByUnitPi(ext v) noexcept {
    if (Abs(v) <= kQuarterPi) return {v, 0, 0, 0};
    const ext s = v * kTwoOverUnitPi + kShifter;
    std::uint64_t m;
    std::memcpy(&m, &s, sizeof m);   // the significand: 1.5 2^63 + k
    const ext k = s - kShifter;
    const ext t = v - k * kHalfPi1;   // exact
    const ext u = k * kHalfPi2;       // exact
    const ext hi = t - u;
    return {hi, (t - hi) - u, k, static_cast<int>(m & 3)};
}

// The exact reduction from the unit's: r less k (pi/2 - P/2), renormalised.
// False where that r is too small for the shortfall's rounding.
bool ToExactReduction(Reduced *r) noexcept {
    if (Abs(r->hi) < kSmallestMended) return false;
    const ext lo = r->lo - r->k * kUnitPiShortfall;
    const ext hi = r->hi + lo;
    r->lo = lo - (hi - r->hi);
    r->hi = hi;
    return true;
}

struct Powers {
    ext z, z2, z4, z8;
};
Powers PowersOf(ext h) noexcept {
    const ext z = h * h, z2 = z * z, z4 = z2 * z2;
    return {z, z2, z4, z4 * z4};
}

ext SinOf(ext h, ext l, const Powers &p) noexcept {
    const ext z = p.z;
    const ext e0 = kS3 + kS5 * z, e1 = kS7 + kS9 * z, e2 = kS11 + kS13 * z, e3 = kS15 + kS17 * z;
    const ext poly = (e0 + p.z2 * e1) + p.z4 * (e2 + p.z2 * e3) + p.z8 * kS19;
    return h + (h * z * poly + l * (1 - z / 2));
}

ext CosOf(ext h, ext l, const Powers &p) noexcept {
    const ext z = p.z;
    const ext e0 = kC2 + kC4 * z, e1 = kC6 + kC8 * z, e2 = kC10 + kC12 * z, e3 = kC14 + kC16 * z,
              e4 = kC18 + kC20 * z;
    const ext poly = (e0 + p.z2 * e1) + p.z4 * (e2 + p.z2 * e3) + p.z8 * e4;
    return 1 + (z * poly - l * h);
}

// sin x (cosine: quarter = 1) from the reduced argument.
ext SineInQuadrant(const Reduced &r, int quarter) noexcept {
    const Powers p = PowersOf(r.hi);
    const int q = (r.q + quarter) & 3;
    const ext v = q & 1 ? CosOf(r.hi, r.lo, p) : SinOf(r.hi, r.lo, p);
    return q & 2 ? -v : v;
}

// tan x, or 1 / tan x for cot.
ext TangentInQuadrant(const Reduced &r, bool cot) noexcept {
    const Powers p = PowersOf(r.hi);
    const ext s = SinOf(r.hi, r.lo, p), c = CosOf(r.hi, r.lo, p);
    if (r.q & 1) return cot ? -s / c : -c / s;
    return cot ? c / s : s / c;
}

// The unit's region test on the modelled value: +1 literal (the unit's value
// kept), 0 the exact reduction, -1 too close to tell.  lhs and rhs are the two
// sides of the unit's inequality lhs <= rhs.
int Side(ext lhs, ext rhs) noexcept {
    if (lhs <= rhs * (1 - kTestMargin)) return 1;
    if (lhs >= rhs * (1 + kTestMargin)) return 0;
    return -1;
}

bool SineModel(double x, int quarter, ext *y) noexcept {
    const ext v = x;
    if (!fastlog::kUnitModelled || !(Abs(v) <= kModelLimit)) return false;
    if (x == 0 && quarter == 0) {   // the polynomial would lose the sign of -0
        *y = v;
        return true;
    }
    Reduced r = ReduceByUnitPi(v);
    const ext s = SineInQuadrant(r, quarter);
    if (r.k == 0) {   // below pi/4 the unit's value is always kept
        *y = s;
        return true;
    }
    switch (Side(Abs(v) * env::kUnitPiError, env::kLiteralTolerance * Abs(s))) {
        case 1: *y = s; return true;
        case 0:
            if (!ToExactReduction(&r)) return false;
            *y = SineInQuadrant(r, quarter);
            return true;
        default: return false;
    }
}

bool TangentModel(double x, bool cot, ext *y) noexcept {
    const ext v = x;
    if (!fastlog::kUnitModelled || !(Abs(v) <= kModelLimit)) return false;
    if (x == 0) {   // tan(-0) = -0; cot(+-0) = +-inf, left to the unit
        *y = v;
        return !cot;
    }
    Reduced r = ReduceByUnitPi(v);
    const ext t = TangentInQuadrant(r, false);
    if (r.k == 0) {
        *y = cot ? 1 / t : t;
        return true;
    }
    switch (Side(Abs(v) * env::kUnitPiError * (1 + t * t), env::kLiteralTolerance * Abs(t))) {
        case 1: *y = cot ? 1 / t : t; return true;
        case 0:
            if (!ToExactReduction(&r)) return false;
            *y = TangentInQuadrant(r, cot);
            return true;
        default: return false;
    }
}

}  // namespace

bool SinModel(double x, ext *y) noexcept { return SineModel(x, 0, y); }
bool CosModel(double x, ext *y) noexcept { return SineModel(x, 1, y); }
bool TanModel(double x, ext *y) noexcept { return TangentModel(x, false, y); }
bool CotModel(double x, ext *y) noexcept { return TangentModel(x, true, y); }

}  // namespace calvora::fasttrig
