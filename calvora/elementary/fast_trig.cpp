// calvora/elementary/fast_trig.cpp: the extended-format models of the unit's
//         sine, cosine and tangent, for |x| <= kModelLimit
// Method: x = K P/64 + r, with P the unit's 66-bit pi (0x3.243f6a8885a308d3)
//         and K the whole number nearest x 64/P (from x's bits, in integer
//         arithmetic); P/64 = kStep1 + kStep2 with 45 and 20 bits, so that
//         K kStep1, x - K kStep1 and K kStep2 are exact in the extended
//         format for |K| < 2^19, and r = hi + lo exactly, |r| <= P/128.
//         K = 32 k + j with j in -16..15: the unit's quadrant k (its x - k P/2
//         is j P/64 + r) and a table of sin and cos of k pi/2 + j P/64
//         (kAngles, correctly rounded; k mod 4 and j index it together).  The
//         unit's fsin, fcos and fptan lie within 1.04, 1.03 and 1.12 2^-64
//         (relative) of sin, cos and tan of k pi/2 + (x - k P/2) (2 10^5
//         arguments each, log-uniform up to 5000 and below pi/4, against
//         MPFR).  Where the unit's value is not kept (near the zeros), the
//         export reduces exactly: r then takes off k (pi/2 - P/2) as well, on
//         the same table.
//         sin x = S + (S (cos r - 1) + C sin r) with (S, C) the entry, and
//         sin r = h + h z (-1/6 + z/120 - z^2/5040 + z^3/362880) + l,
//         cos r - 1 = z (-1/2 + z/24 - z^2/720 + z^3/40320), z = h^2 (the
//         first dropped terms are below 2^-75 of the value); cos x from the
//         entry a quarter turn on; tan x = sin x / cos x.  No branch depends
//         on the quadrant.  Below pi/4 the sine and cosine take fitted
//         polynomials on x itself (fast_trig.hpp; faster there than the
//         table), the tangent and cotangent their quotient.
// Accuracy: see kSinCosModelError and kTanModelError (fast_trig.hpp).
// Cost:   x87 arithmetic and integer operations only; no SSE arithmetic.
#include "elementary/fast_trig.hpp"

namespace calvora::fasttrig {
namespace {

namespace env = calvora::env;

using detail::kAbsMask;
using detail::kQuarterPiBits;
constexpr std::uint64_t kTinyBits = 0x3f90000000000000ULL;        // 2^-6: r = x below
constexpr std::uint64_t kLimitBits = 0x40d4d98000000000ULL;       // kModelLimit
static_assert(kLimitBits == std::bit_cast<std::uint64_t>(kModelLimit));
// 64/P 2^59, to pick K (its error moves r by less than 2^-55 past P/128).
constexpr std::uint64_t kSixtyFourOverUnitPi = 0xa2f9836e4e44152aULL;
constexpr double kStep1 = 0xc.90fdaa22168p-8;   // P/64 = kStep1 + kStep2
constexpr double kStep2 = 0xc.234cp-56;
constexpr double kUnitPiShortfall = 0x1.3198a2e037073p-69;   // pi/2 - P/2 (to 2^-53 of it)

// sin and cos of j P/64, j = -16..15, correctly rounded.
struct Entry {
    ext s, c;
};
constexpr Entry kSteps[32] = {
    {-0xb.504f333f9de6484p-4L, 0xb.504f333f9de6484p-4L},
    {-0xa.beb49a46764fd15p-4L, 0xb.daef913557d76f1p-4L},
    {-0xa.267992848eeb0cp-4L, 0xc.5e40358a8ba05a7p-4L},
    {-0x9.87fbfe70b81a708p-4L, 0xc.d9f023f9c3a059ep-4L},
    {-0x8.e39d9cd73464365p-4L, 0xd.4db3148750d181ap-4L},
    {-0x8.39c3cc917ff6cb5p-4L, 0xd.b941a28cb71ec87p-4L},
    {-0xf.15ae9c037b1d8fp-5L, 0xe.1c5978c05ed8692p-4L},
    {-0xd.ae8804f0ae6015bp-5L, 0xe.76bd7a1e63b9786p-4L},
    {-0xc.3ef1535754b168dp-5L, 0xe.c835e79946a3145p-4L},
    {-0xa.c7cd3ad58fee7fp-5L, 0xf.1090827b43725fdp-4L},
    {-0x9.4a03176acf82d46p-5L, 0xf.4fa0ab6316ed2ecp-4L},
    {-0xf.8cfcbd90af8d57ap-6L, 0xf.853f7dc9186b953p-4L},
    {-0xc.7c5c1e34d3055b2p-6L, 0xf.b14be7fbae58156p-4L},
    {-0x9.64083747309d113p-6L, 0xf.d3aabf84528b50cp-4L},
    {-0xc.8bd35e14da15f0fp-7L, 0xf.ec46d1e89292cfp-4L},
    {-0xc.8fb2f886ec09f37p-8L, 0xf.fb10f1bcb6bef1dp-4L},
    {0x0p+0L, 0x8p-3L},
    {0xc.8fb2f886ec09f37p-8L, 0xf.fb10f1bcb6bef1dp-4L},
    {0xc.8bd35e14da15f0fp-7L, 0xf.ec46d1e89292cfp-4L},
    {0x9.64083747309d113p-6L, 0xf.d3aabf84528b50cp-4L},
    {0xc.7c5c1e34d3055b2p-6L, 0xf.b14be7fbae58156p-4L},
    {0xf.8cfcbd90af8d57ap-6L, 0xf.853f7dc9186b953p-4L},
    {0x9.4a03176acf82d46p-5L, 0xf.4fa0ab6316ed2ecp-4L},
    {0xa.c7cd3ad58fee7fp-5L, 0xf.1090827b43725fdp-4L},
    {0xc.3ef1535754b168dp-5L, 0xe.c835e79946a3145p-4L},
    {0xd.ae8804f0ae6015bp-5L, 0xe.76bd7a1e63b9786p-4L},
    {0xf.15ae9c037b1d8fp-5L, 0xe.1c5978c05ed8692p-4L},
    {0x8.39c3cc917ff6cb5p-4L, 0xd.b941a28cb71ec87p-4L},
    {0x8.e39d9cd73464365p-4L, 0xd.4db3148750d181ap-4L},
    {0x9.87fbfe70b81a708p-4L, 0xc.d9f023f9c3a059ep-4L},
    {0xa.267992848eeb0cp-4L, 0xc.5e40358a8ba05a7p-4L},
    {0xa.beb49a46764fd15p-4L, 0xb.daef913557d76f1p-4L},
};
// Entry i: k pi/2 + j P/64 with k = i / 32, j = i % 32 - 16 (exact quarter turns).
struct Angles {
    Entry e[128];
    constexpr Angles() : e{} {
        for (int i = 0; i < 128; ++i) {
            const Entry b = kSteps[i % 32];
            switch (i / 32) {
                case 0: e[i] = {b.s, b.c}; break;
                case 1: e[i] = {b.c, -b.s}; break;
                case 2: e[i] = {-b.s, -b.c}; break;
                default: e[i] = {-b.c, b.s}; break;
            }
        }
    }
};
constexpr Angles kAngles;

// Taylor coefficients of sin r from r^3 and of cos r from r^2; the sine's
// first one extended, the others doubles read as doubles (Coefficients): the
// compiler would otherwise widen them into extended constants, whose loads
// cost several times an arithmetic operation on double operands.
constexpr ext kS3 = -1.0L / 6;
enum : int { kS5, kS7, kS9, kC2, kC4, kC6, kC8 };
constexpr double kCoefficients[] = {1.0 / 120, -1.0 / 5040, 1.0 / 362880, -0.5, 1.0 / 24, -1.0 / 720, 1.0 / 40320};
// The table, its values hidden from the optimiser.
inline const double *Coefficients() noexcept {
    const double *c = kCoefficients;
    asm volatile("" : "+r"(c));   // volatile: each use reads the table afresh, keeps nothing live
    return c;
}

using detail::CosOfX;
using detail::SinOfX;

// The thresholds of the unit's region test are met by the model's value only
// to its own accuracy: a margin of 2^-40 leaves both sides sure.
constexpr double kBelow = 1 - 0x1p-40, kAbove = 1 + 0x1p-40;
// Below this the exactly reduced value's last term (k times the shortfall,
// rounded) is no longer small beside it.
constexpr ext kSmallestMended = 0x1p-24L;

inline ext Abs(ext v) noexcept { return __builtin_fabsl(v); }

// x = K P/64 + hi + lo.
struct Reduced {
    ext hi, lo;
    std::int64_t K;
};

// For |x| <= kModelLimit (u: x's bits, a: |x|'s).
inline Reduced ReduceByUnitPi(double x, std::uint64_t u, std::uint64_t a) noexcept {
    if (a < kTinyBits) return {x, 0, 0};
    const int e = static_cast<int>(a >> 52) - 1023;   // -6..14
    const std::uint64_t m = (u & 0xfffffffffffffULL) | (1ULL << 52);
    const auto high = static_cast<std::uint64_t>((static_cast<unsigned __int128>(m) * kSixtyFourOverUnitPi) >> 64);
    const std::int64_t n = static_cast<std::int64_t>((high + (1ULL << (46 - e))) >> (47 - e));
    const std::int64_t K = u >> 63 ? -n : n;
    const ext k = static_cast<ext>(K);
    const ext t = static_cast<ext>(x) - k * kStep1;   // exact
    const ext w = k * kStep2;                         // exact
    const ext hi = t - w;
    return {hi, (t - hi) - w, K};
}

// The table entry of K, a quarter turn on for quarter = 1.
inline const Entry &EntryOf(std::int64_t K, unsigned quarter) noexcept {
    return kAngles.e[(static_cast<std::uint64_t>(K) + 16 + 32 * quarter) & 127];
}

// sin r, and cos r - 1.
struct Parts {
    ext s, cm1;
};
inline Parts PartsOf(ext h, ext l) noexcept {
    const double *c = Coefficients();
    const ext z = h * h;
    const ext ps = kS3 + z * (c[kS5] + z * (c[kS7] + z * c[kS9]));
    const ext pc = c[kC2] + z * (c[kC4] + z * (c[kC6] + z * c[kC8]));
    return {h + (h * z * ps + l), z * pc};
}

// sin (quarter 0) or cos (quarter 1) of x = K P/64 + hi + lo, turned back by
// the unit's or the exact quarter turns as the entry says.
inline ext SineOf(const Reduced &r, unsigned quarter) noexcept {
    const Entry &a = EntryOf(r.K, quarter);
    const Parts p = PartsOf(r.hi, r.lo);
    return a.s + (a.s * p.cm1 + a.c * p.s);
}

// tan x, or 1 / tan x for cot.
inline ext TangentOf(const Reduced &r, bool cot) noexcept {
    const Entry &a = EntryOf(r.K, 0);
    const Parts p = PartsOf(r.hi, r.lo);
    const ext num = a.s + (a.s * p.cm1 + a.c * p.s);
    const ext den = a.c + (a.c * p.cm1 - a.s * p.s);
    return cot ? den / num : num / den;
}

// The exact reduction: the unit's r less k (pi/2 - P/2), renormalised.  Only
// for the arguments the unit's value is not kept for: it reduces x afresh (x
// passes through an empty asm), so that the common path keeps nothing of its
// own reduction live past its value.
[[gnu::noinline]] Reduced ReduceExactly(double x) noexcept {
    asm("" : "+r"(x));
    const std::uint64_t u = bits(x);
    Reduced r = ReduceByUnitPi(x, u, u & kAbsMask);
    const std::int64_t k = (r.K + 16) >> 5;   // the quadrants, rounded as the unit does
    const ext lo = r.lo - static_cast<ext>(k) * kUnitPiShortfall;
    const ext hi = r.hi + lo;
    r.lo = lo - (hi - r.hi);
    r.hi = hi;
    return r;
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
    if (a > kLimitBits) return false;   // and NaN, infinities
    if (a <= kQuarterPiBits) {   // the unit reduces nothing: its value is always kept
        *y = quarter ? CosOfX(x) : a == 0 ? x : SinOfX(x);   // sin(-0) = -0
        return true;
    }
    const ext s = SineOf(ReduceByUnitPi(x, u, a), quarter);
    switch (Side(Abs(static_cast<ext>(x)) * env::kUnitPiError, env::kLiteralTolerance * Abs(s))) {
        case 1: *y = s; return true;
        case 0: {
            const ext m = SineOf(ReduceExactly(x), quarter);
            *y = m;
            return Abs(m) >= kSmallestMended;
        }
        default: return false;
    }
}

inline bool TangentModel(double x, bool cot, ext *y) noexcept {
    if (!fastlog::kUnitModelled) return false;
    const std::uint64_t u = bits(x), a = u & kAbsMask;
    if (a > kLimitBits) return false;
    if (a == 0) {   // tan(-0) = -0; cot(+-0) = +-inf, left to the unit
        *y = x;
        return !cot;
    }
    if (a <= kQuarterPiBits) {   // the unit reduces nothing: its value is always kept
        *y = cot ? detail::CotOfX(x) : detail::TanOfX(x);
        return true;
    }
    const ext t = TangentOf(ReduceByUnitPi(x, u, a), false);
    switch (Side(Abs(static_cast<ext>(x)) * env::kUnitPiError * (1 + t * t),
                 env::kLiteralTolerance * Abs(t))) {
        case 1: *y = cot ? 1 / t : t; return true;
        case 0: {
            const ext m = TangentOf(ReduceExactly(x), cot);
            *y = m;
            return Abs(m) >= kSmallestMended && Abs(m) <= 1 / kSmallestMended;
        }
        default: return false;
    }
}

using calvora::fastlog::DecideStored;

}  // namespace

bool SinModel(double x, ext *y) noexcept { return SineModel(x, 0, y); }
bool CosModel(double x, ext *y) noexcept { return SineModel(x, 1, y); }
bool TanModel(double x, ext *y) noexcept { return TangentModel(x, false, y); }
bool CotModel(double x, ext *y) noexcept { return TangentModel(x, true, y); }

// Beyond pi/4 (the header's Decide functions take the arguments below it).
bool DecideSinBeyond(double x, double *out) noexcept {
    ext y;
    return SineModel(x, 0, &y) && DecideStored(y, kSinCosModelError, out);
}
bool DecideCosBeyond(double x, double *out) noexcept {
    ext y;
    return SineModel(x, 1, &y) && DecideStored(y, kSinCosModelError, out);
}
bool DecideTanBeyond(double x, double *out) noexcept {
    ext y;
    return TangentModel(x, false, &y) && DecideStored(y, kTanModelError, out);
}
bool DecideCotBeyond(double x, double *out) noexcept {
    ext y;
    return TangentModel(x, true, &y) && DecideStored(y, kCotModelError, out);
}

double SinBeyond(double x) noexcept {
    double r;
    return DecideSinBeyond(x, &r) ? r : store(UnitSin(x));
}
double CosBeyond(double x) noexcept {
    double r;
    return DecideCosBeyond(x, &r) ? r : store(UnitCos(x));
}
double TanBeyond(double x) noexcept {
    double r;
    return DecideTanBeyond(x, &r) ? r : store(UnitTan(x));
}
double CotBeyond(double x) noexcept {
    double r;
    return DecideCotBeyond(x, &r) ? r : store(UnitCot(x));
}

}  // namespace calvora::fasttrig
