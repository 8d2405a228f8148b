// calvora/elementary/fast_trig.cpp: the extended-format models of the unit's
//         sine, cosine and tangent, for |x| <= kModelLimit
// Method: x = k P/2 + r, with P the unit's 66-bit pi (0x3.243f6a8885a308d3)
//         and k the whole number nearest x 2/P (from x's bits, in integer
//         arithmetic); P/2 = kHalfPi1 + kHalfPi2 with 50 and 12 bits, so that
//         k kHalfPi1, x - k kHalfPi1 and k kHalfPi2 are exact in the extended
//         format for |k| < 2^14, and r = hi + lo exactly.  The unit's fsin,
//         fcos and fptan lie within 1.04, 1.03 and 1.12 2^-64 (relative) of
//         sin, cos and tan of that r in its quadrant (2 10^5 arguments each,
//         log-uniform up to 5000 and below pi/4, against MPFR).  Where the
//         unit's value is not kept (near the zeros), the export reduces
//         exactly: r then takes off k (pi/2 - P/2) as well.
//         sin r = h + h z (-1/6 + z/120 - ... - z^8/19!) + l (1 - z/2),
//         cos r = 1 + z (-1/2 + z/24 - ... + z^9/20!) - l h, z = h^2, both
//         in Estrin's order (the first dropped terms are below 2^-72 of the
//         value for |r| <= pi/4); tan r = sin r / cos r.  The coefficients
//         from z^2 on (sine) and z^3 on (cosine) are doubles: their rounding
//         moves the value by less than 2^-67.
// Accuracy: see kSinCosModelError and kTanModelError (fast_trig.hpp).
// Cost:   x87 arithmetic and integer operations only; no SSE arithmetic.
#include "elementary/fast_trig.hpp"

namespace calvora::fasttrig {
namespace {

namespace env = calvora::env;

constexpr std::uint64_t kAbsMask = 0x7fffffffffffffffULL;
constexpr std::uint64_t kQuarterPiBits = 0x3fe921fb54442d18ULL;   // the double below pi/4
constexpr std::uint64_t kLimitBits = 0x40d4d98000000000ULL;       // kModelLimit
static_assert(kLimitBits == std::bit_cast<std::uint64_t>(kModelLimit));
// 2/P 2^64, to pick the quadrant (its error moves r by less than 2^-60 past pi/4).
constexpr std::uint64_t kTwoOverUnitPi = 0xa2f9836e4e44152aULL;
constexpr double kHalfPi1 = 0x1.921fb54442d18p+0;   // P/2 = kHalfPi1 + kHalfPi2
constexpr double kHalfPi2 = 0x1.1a6p-54;
constexpr double kUnitPiShortfall = 0x1.3198a2e037073p-69;   // pi/2 - P/2 (to 2^-53 of it)

// Taylor coefficients: sine from x^3, cosine from x^2.  Past the first terms
// they are doubles, and are read as doubles (Coefficients): the compiler would
// otherwise widen them into extended constants, whose loads cost several
// times an arithmetic operation on double operands.
constexpr ext kS3 = -1.0L / 6, kS5 = 1.0L / 120;
constexpr ext kC4 = 1.0L / 24, kC6 = -1.0L / 720;
enum : int { kS7, kS9, kS11, kS13, kS15, kS17, kS19, kC2, kC8, kC10, kC12, kC14, kC16, kC18, kC20 };
constexpr double kCoefficients[] = {
    -1.0 / 5040, 1.0 / 362880, -1.0 / 39916800, 1.0 / 6227020800, -1.0 / 1307674368000,
    1.0 / 355687428096000, -1.0 / 121645100408832000,
    -0.5, 1.0 / 40320, -1.0 / 3628800, 1.0 / 479001600, -1.0 / 87178291200, 1.0 / 20922789888000,
    -1.0 / 6402373705728000, 1.0 / 2432902008176640000};
// The table, its values hidden from the optimiser.
inline const double *Coefficients() noexcept {
    const double *c = kCoefficients;
    asm volatile("" : "+r"(c));   // volatile: each use reads the table afresh, keeps nothing live
    return c;
}

// The thresholds of the unit's region test are met by the model's value only
// to its own accuracy: a margin of 2^-40 leaves both sides sure.
constexpr double kBelow = 1 - 0x1p-40, kAbove = 1 + 0x1p-40;
constexpr double kSign[2] = {1, -1};
// Below this the exactly reduced argument's last term (k times the shortfall,
// rounded) is no longer small beside it.
constexpr ext kSmallestMended = 0x1p-24L;

inline ext Abs(ext v) noexcept { return __builtin_fabsl(v); }

// x = k P/2 + hi + lo, quadrant q = k mod 4.
struct Reduced {
    ext hi, lo;
    std::int64_t k;
    unsigned q;
};

// For pi/4 < |x| <= kModelLimit (u: x's bits, the exponent e in -1..14).
inline Reduced ReduceByUnitPi(double x, std::uint64_t u) noexcept {
    const int e = static_cast<int>((u >> 52) & 0x7ff) - 1023;
    const std::uint64_t m = (u & 0xfffffffffffffULL) | (1ULL << 52);
    const auto high = static_cast<std::uint64_t>((static_cast<unsigned __int128>(m) * kTwoOverUnitPi) >> 64);
    const std::int64_t n = static_cast<std::int64_t>((high + (1ULL << (51 - e))) >> (52 - e));
    const std::int64_t sn = u >> 63 ? -n : n;
    const ext k = static_cast<ext>(sn);
    const ext v = x;
    const ext t = v - k * kHalfPi1;   // exact
    const ext w = k * kHalfPi2;       // exact
    const ext hi = t - w;
    return {hi, (t - hi) - w, sn, static_cast<unsigned>(sn) & 3};
}

// The exact reduction: the unit's r less k (pi/2 - P/2), renormalised; false
// where that r is too small for the shortfall's rounding.  Only for the
// arguments the unit's value is not kept for: it reduces x afresh (x passes
// through an empty asm), so that the common path keeps nothing of its own
// reduction live past its value.
[[gnu::noinline]] bool ReduceExactly(double x, Reduced *out) noexcept {
    asm("" : "+r"(x));
    Reduced r = ReduceByUnitPi(x, bits(x));
    if (Abs(r.hi) < kSmallestMended) return false;
    const ext lo = r.lo - static_cast<ext>(r.k) * kUnitPiShortfall;
    const ext hi = r.hi + lo;
    r.lo = lo - (hi - r.hi);
    r.hi = hi;
    *out = r;
    return true;
}

// In z^2 from the top, each step a pair of coefficients: few values live at
// once (the unit's stack holds eight).
inline ext SinPoly(ext h, ext l, ext z, ext z2) noexcept {
    const double *c = Coefficients();
    ext p = (c[kS15] + z * c[kS17]) + z2 * c[kS19];
    p = (c[kS11] + z * c[kS13]) + z2 * p;
    p = (c[kS7] + z * c[kS9]) + z2 * p;
    p = (kS3 + kS5 * z) + z2 * p;
    return h + (h * z * p + l * (1 + z * c[kC2]));
}

inline ext CosPoly(ext h, ext l, ext z, ext z2) noexcept {
    const double *c = Coefficients();
    ext p = (c[kC18] + z * c[kC20]);
    p = (c[kC14] + z * c[kC16]) + z2 * p;
    p = (c[kC10] + z * c[kC12]) + z2 * p;
    p = (kC6 + z * c[kC8]) + z2 * p;
    p = (c[kC2] + kC4 * z) + z2 * p;
    return 1 + (z * p - l * h);
}

// sin (q even) or cos (q odd) of hi + lo, negated for q & 2.
inline ext SineInQuadrant(ext h, ext l, unsigned q) noexcept {
    const ext z = h * h, z2 = z * z;
    const ext v = q & 1 ? CosPoly(h, l, z, z2) : SinPoly(h, l, z, z2);
    return v * kSign[(q >> 1) & 1];
}

// tan of hi + lo in quadrant q, or its reciprocal.
inline ext TangentInQuadrant(ext h, ext l, unsigned q, bool cot) noexcept {
    const ext z = h * h, z2 = z * z;
    const ext s = SinPoly(h, l, z, z2), c = CosPoly(h, l, z, z2);
    const ext odd = q & 1, even = 1 - odd;
    const ext num = even * s - odd * c, den = even * c + odd * s;   // exact: no branch on q
    return cot ? den / num : num / den;
}

// The unit's region test lhs <= rhs on the modelled value: +1 literal (the
// unit's value kept), 0 the exact reduction, -1 too close to tell.
inline int Side(ext lhs, ext rhs) noexcept {
    if (lhs <= rhs * kBelow) return 1;
    if (lhs >= rhs * kAbove) return 0;
    return -1;
}

// quarter = 0: sin x, 1: cos x.
inline bool SineModel(double x, unsigned quarter, ext *y) noexcept {
    if (!fastlog::kUnitModelled) return false;
    const std::uint64_t u = bits(x), a = u & kAbsMask;
    if (a <= kQuarterPiBits) {   // the unit reduces nothing: always its value
        const ext h = x;
        *y = a == 0 && quarter == 0 ? h : SineInQuadrant(h, 0, quarter);   // sin(-0) = -0
        return true;
    }
    if (a > kLimitBits) return false;   // and NaN, infinities
    const Reduced r = ReduceByUnitPi(x, u);
    const ext s = SineInQuadrant(r.hi, r.lo, r.q + quarter);
    switch (Side(Abs(static_cast<ext>(x)) * env::kUnitPiError, env::kLiteralTolerance * Abs(s))) {
        case 1: *y = s; return true;
        case 0: {
            Reduced e;
            if (!ReduceExactly(x, &e)) return false;
            *y = SineInQuadrant(e.hi, e.lo, e.q + quarter);
            return true;
        }
        default: return false;
    }
}

inline bool TangentModel(double x, bool cot, ext *y) noexcept {
    if (!fastlog::kUnitModelled) return false;
    const std::uint64_t u = bits(x), a = u & kAbsMask;
    if (a <= kQuarterPiBits) {
        if (a == 0) {   // tan(-0) = -0; cot(+-0) = +-inf, left to the unit
            *y = x;
            return !cot;
        }
        *y = TangentInQuadrant(x, 0, 0, cot);
        return true;
    }
    if (a > kLimitBits) return false;
    const Reduced r = ReduceByUnitPi(x, u);
    const ext t = TangentInQuadrant(r.hi, r.lo, r.q, false);
    switch (Side(Abs(static_cast<ext>(x)) * env::kUnitPiError * (1 + t * t), env::kLiteralTolerance * Abs(t))) {
        case 1: *y = cot ? 1 / t : t; return true;
        case 0: {
            Reduced e;
            if (!ReduceExactly(x, &e)) return false;
            *y = TangentInQuadrant(e.hi, e.lo, e.q, cot);
            return true;
        }
        default: return false;
    }
}

// The double every value within err (relative) of y rounds to; false where
// that interval holds a rounding boundary.  As fastlog::DecideStored, with
// the two doubles compared as bit patterns (no SSE comparison; +0 and -0
// differ, so a zero is left to the unit).
inline bool Decide(ext y, double err, double *out) noexcept {
    const ext e = Abs(y) * err;
    const double a = store(y - e), b = store(y + e);
    *out = a;
    return bits(a) == bits(b);
}

}  // namespace

bool SinModel(double x, ext *y) noexcept { return SineModel(x, 0, y); }
bool CosModel(double x, ext *y) noexcept { return SineModel(x, 1, y); }
bool TanModel(double x, ext *y) noexcept { return TangentModel(x, false, y); }
bool CotModel(double x, ext *y) noexcept { return TangentModel(x, true, y); }

bool DecideSin(double x, double *out) noexcept {
    ext y;
    return SineModel(x, 0, &y) && Decide(y, kSinCosModelError, out);
}
bool DecideCos(double x, double *out) noexcept {
    ext y;
    return SineModel(x, 1, &y) && Decide(y, kSinCosModelError, out);
}
bool DecideTan(double x, double *out) noexcept {
    ext y;
    return TangentModel(x, false, &y) && Decide(y, kTanModelError, out);
}
bool DecideCot(double x, double *out) noexcept {
    ext y;
    return TangentModel(x, true, &y) && Decide(y, kCotModelError, out);
}

}  // namespace calvora::fasttrig
