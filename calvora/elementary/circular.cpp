// calvora/elementary/circular.cpp: Rad, Deg, Sin, Cos, Tan, Cot, ASin, ACos, ATan, ACot
// Method: one expression each in the extended format on the frame's primitives;
//         the inverses are arctangents of a quotient, angle of the point (v, u).
//         Sine, cosine and tangent reduce exactly where the unit's own reduction
//         no longer holds (frame/x87/primitives.cpp); ASin and ACos take
//         1 - x^2 as (1 - x)(1 + x) near |x| = 1, where the square's rounding
//         cost digits.  ATan, ASin and ACos first ask a table model of the
//         unit's fpatan (fast_atan.hpp) which double the expression stores,
//         and run the unit only where the model cannot tell; Sin, Cos, Tan and
//         Cot do the same with a model of the unit's fsin, fcos and fptan
//         (fast_trig.hpp).
// Guards: none; domain errors give the IEEE value of the formula (ASin(2) is NaN).
//         ACot of large |x| is the angle of (x, 1) itself (0 and pi at +-inf).
#include <cmath>

#include "calvora/elementary.h"
#include "elementary/fast_atan.hpp"
#include "elementary/fast_trig.hpp"
#include "elementary/regions.hpp"
#include "frame/numenv.hpp"

using calvora::ext;
using calvora::store;
namespace fasttrig = calvora::fasttrig;
namespace env = calvora::env;
namespace fastatan = calvora::fastatan;
namespace fastlog = calvora::fastlog;
using calvora::bits;
using calvora::from_bits;
using calvora::fastatan::kAbsMask;

namespace {

constexpr double kDegToRad = 0.0174532925199433;
constexpr double kRadToDeg = 57.29577951308232;
// ACot takes atan2(1, x) where 1 - y^2 has lost too much: the formula is within
// 1 ulp up to x = 32, and down to x = -4096 where the angle is near pi.
constexpr double kACotDirectPos = 32;
constexpr double kACotDirectNeg = -4096;
// The arc models' sign of the angle (x >= 0, x < 0), and ACos's base angle 0 or pi as hi + lo.
constexpr double kArcBaseHi[2] = {0, 0x1.921fb54442d18p+1};
constexpr double kArcBaseLo[2] = {0, 0x1.1a62633145c07p-53};
constexpr double kArcSign[2] = {1, -1};

// |x| in the extended format, from the bits.
ext Magnitude(double x) { return from_bits(bits(x) & kAbsMask); }

}  // namespace

namespace calvora::elementary {

// 1 - x^2 is formed after the square, which the extended format rounds to 64
// bits: near |x| = 1 the difference keeps fewer digits than the angle needs.
// (1 - x)(1 + x) is exact but for one rounding.  Measured against MPFR per
// binade of d = 1 - |x| (3000 arguments each, both signs), the formula's
// extended error stays below 2^-55 of the angle, a quarter of the smallest
// relative ulp, where these predicates hold; it reaches 4e-16 (ASin at
// d = 2^-33) and 4e-11 (ACos at d = 2^-33) beyond them.
// The arcsine, and the arccosine near -1 (an angle near pi): d >= 2^-23, or
// d <= 2^-38 where the square's rounding error is below 2^-64 d.
// Both compare the bit pattern of |x| (positive doubles order as their bits,
// and d is exact for |x| >= 1/2): d >= 2^-23 is |x| <= 1 - 2^-23, d <= 2^-38
// is |x| >= 1 - 2^-38; a NaN satisfies neither.  (Integer tests keep the arc
// functions free of SSE comparisons and of a branch on the sign.)
constexpr std::uint64_t kBitsInf = 0x7ff0000000000000ULL;
// compat ASin.near-one: ASin, ACos | 2^-38 < 1 - abs(x) < 2^-23 (ACos: x < 0 only) | 1 - x^2 formed after the square keeps fewer digits than the angle needs
bool InLiteralRegionArcSine(double x) noexcept {
    const std::uint64_t u = bits(x) & kAbsMask;
    return (u <= bits(1 - 0x1p-23)) | (u - bits(1 - 0x1p-38) <= kBitsInf - bits(1 - 0x1p-38));
}
// The arccosine near +1, a small angle: up to x = 1 - 2^-11 (and a NaN); for
// x < 0 as the arcsine.  Both as |x| <= below or |x| >= above, the bounds
// chosen by the sign (a NaN passes above).
// compat ACos.near-one: ACos | x > 1 - 2^-11 | 1 - x^2 formed after the square loses the small angle's digits (4e-11 at 1 - x = 2^-33)
bool InLiteralRegionArcCosine(double x) noexcept {
    const std::uint64_t u = bits(x) & kAbsMask;
    const bool neg = bits(x) >> 63;
    const std::uint64_t below = neg ? bits(1 - 0x1p-23) : bits(1 - 0x1p-11);
    const std::uint64_t above = neg ? bits(1 - 0x1p-38) : kBitsInf + 1;
    return (u <= below) | (u >= above);
}

// c = sqrt(1 - x^2) of ASin and ACos as each forms it, in the extended format.
template <class Root>
ext CoSide(double x, bool literal, Root root) {
    const ext v = x;
    return literal ? root(1 - v * v) : root((1 - v) * (1 + v));
}
ext UnitRoot(ext v) { return env::sqrt(v); }

// The same c for the models (|x| < 1): both formulas are formed and the
// region picks one, a choice taken the same way for nearly every argument.
// The square root is the same fsqrt inline (env::sqrt is a call, its argument
// passed in memory; the compiler's own sqrtl keeps a call to the math library
// for the errno of negative arguments, which would need the SSE unit's check at
// the entry): correctly rounded in the extended format either way.
ext ModelCoSide(double x, bool literal) {
    const ext v = x;
    const ext formula = 1 - v * v, exact = (1 - v) * (1 + v);
    ext r = literal ? formula : exact;
#if defined(__x86_64__) || defined(__i386__)
    asm("fsqrt" : "+t"(r));
    return r;
#else
    return std::sqrt(r);
#endif
}

// note: y = x / sqrt(x^2 + 1) rounds to +-1 for large |x| (ACot(1e10) would be 0);
// sqrt(1 - y^2) / y is 1 / x, so the angle of the point (x, 1) is the same one.
// compat ACot.large: ACot | x > 32, or x < -4096 | y = x / sqrt(x^2 + 1) rounds towards +-1 and 1 - y^2 cancels (ACot(1e10) is 0)
bool InLiteralRegionArcCotangent(double x) noexcept { return !(x > kACotDirectPos || x < kACotDirectNeg); }

}  // namespace calvora::elementary

using namespace calvora::elementary;

namespace calvora::fastatan {

// The unit's own expressions: what the exports store wherever the model declines.
ext UnitATan(double x) noexcept { return env::atan2(x, 1.0L); }
ext UnitASin(double x) noexcept { return env::atan2(x, CoSide(x, InLiteralRegionArcSine(x), UnitRoot)); }
ext UnitACos(double x) noexcept { return env::atan2(CoSide(x, InLiteralRegionArcCosine(x), UnitRoot), x); }

namespace {
// The models of the two odd functions give the angle's magnitude; the
// exports put x's sign on the double (rounding to nearest is symmetric).
ext ATanMagnitude(double x) {
    const Angle a = ArcModel(Magnitude(x));
    return a.hi + a.lo;
}
ext ASinMagnitude(double x) {
    if (InShortSideRange(x)) return ShortArcSine(x);
    const Angle a = ArcOfRow(kASinRows[SideRow(x)], Magnitude(x), ModelCoSide(x, InLiteralRegionArcSine(x)));
    return a.hi + a.lo;
}
double WithSignOf(double x, double m) { return from_bits(bits(m) | (bits(x) & ~kAbsMask)); }
}  // namespace

// The models, on the same c: the angle of (1, |x|), (c, |x|) or for ACos
// (|x|, c), with x's sign, or for ACos pi less it for x < 0.
ext ModelATan(double x) noexcept { return kArcSign[bits(x) >> 63] * ATanMagnitude(x); }
ext ModelASin(double x) noexcept { return kArcSign[bits(x) >> 63] * ASinMagnitude(x); }
ext ModelACos(double x) noexcept {
    if (InShortSideRange(x)) return kHalfPiHi + (kHalfPiLo - kArcSign[bits(x) >> 63] * ShortArcSine(x));
    const Angle a = ArcOfRow(kACosRows[SideRow(x)], ModelCoSide(x, InLiteralRegionArcCosine(x)), Magnitude(x));
    const std::uint64_t neg = bits(x) >> 63;
    const ext s = kArcSign[neg];
    return (kArcBaseHi[neg] + s * a.hi) + (kArcBaseLo[neg] + s * a.lo);
}

}  // namespace calvora::fastatan

extern "C" {

double Rad(double x) { return store(static_cast<ext>(x) * kDegToRad); }

double Deg(double x) { return store(static_cast<ext>(x) * kRadToDeg); }

double Sin(double x) {
    if (!fasttrig::BelowQuarterPi(x)) return fasttrig::SinBeyond(x);
    double r;
    if (fasttrig::DecideSinBelow(x, &r)) return r;
    return store(fasttrig::UnitSin(x));
}

double Cos(double x) {
    if (!fasttrig::BelowQuarterPi(x)) return fasttrig::CosBeyond(x);
    double r;
    if (fasttrig::DecideCosBelow(x, &r)) return r;
    return store(fasttrig::UnitCos(x));
}

double Tan(double x) {
    if (!fasttrig::BelowQuarterPi(x)) return fasttrig::TanBeyond(x);
    double r;
    if (fasttrig::DecideTanBelow(x, &r)) return r;
    return store(fasttrig::UnitTan(x));
}

double Cot(double x) {
    if (!fasttrig::BelowQuarterPi(x)) return fasttrig::CotBeyond(x);
    double r;
    if (fasttrig::DecideCotBelow(x, &r)) return r;
    return store(fasttrig::UnitCot(x));
}

double ASin(double x) {
    double r;
    if (CALVORA_LIKELY(fastatan::InSideRange(x)) &&
        fastlog::DecideStored(fastatan::ASinMagnitude(x), fastatan::kSideModelError, &r))
        return fastatan::WithSignOf(x, r);
    return store(fastatan::UnitASin(x));
}

double ACos(double x) {
    double r;
    if (CALVORA_LIKELY(fastatan::InSideRange(x)) &&
        fastlog::DecideStored(fastatan::ModelACos(x), fastatan::kSideModelError, &r))
        return r;
    return store(fastatan::UnitACos(x));
}

double ATan(double x) {
    double r;
    if (CALVORA_LIKELY(fastatan::InAtanRange(x)) &&
        fastlog::DecideStored(fastatan::ATanMagnitude(x), fastatan::kATanModelError, &r))
        return fastatan::WithSignOf(x, r);
    return store(fastatan::UnitATan(x));
}

double ACot(double x) {
    const ext v = x;
    if (!InLiteralRegionArcCotangent(x)) return store(env::atan2(1.0L, v));
    const ext y = v / env::sqrt(v * v + 1);
    return store(env::atan2(env::sqrt(1 - y * y), y));
}

}  // extern "C"
