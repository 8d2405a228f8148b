// calvora/elementary/circular.cpp: Rad, Deg, Sin, Cos, Tan, Cot, ASin, ACos, ATan, ACot
// Method: one expression each in the extended format on the frame's primitives;
//         the inverses are arctangents of a quotient, angle of the point (v, u).
//         Sine, cosine and tangent reduce exactly where the unit's own reduction
//         no longer holds (frame/x87/primitives.cpp); ASin and ACos take
//         1 - x^2 as (1 - x)(1 + x) near |x| = 1, where the square's rounding
//         cost digits.  ATan, ASin and ACos first ask a table model of the
//         unit's fpatan (fast_atan.hpp) which double the expression stores,
//         and run the unit only where the model cannot tell.
// Guards: none; domain errors give the IEEE value of the formula (ASin(2) is NaN).
//         ACot of large |x| is the angle of (x, 1) itself (0 and pi at +-inf).
#include "calvora/elementary.h"
#include "elementary/fast_atan.hpp"
#include "frame/numenv.hpp"

using calvora::ext;
using calvora::store;
namespace env = calvora::env;
namespace fastatan = calvora::fastatan;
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

// 1 - x^2 is formed after the square, which the extended format rounds to 64
// bits: near |x| = 1 the difference keeps fewer digits than the angle needs.
// (1 - x)(1 + x) is exact but for one rounding.  Measured against MPFR per
// binade of d = 1 - |x| (3000 arguments each, both signs), the formula's
// extended error stays below 2^-55 of the angle, a quarter of the smallest
// relative ulp, where these predicates hold; it reaches 4e-16 (ASin at
// d = 2^-33) and 4e-11 (ACos at d = 2^-33) beyond them.
// The arcsine, and the arccosine near -1 (an angle near pi): d >= 2^-23, or
// d <= 2^-38 where the square's rounding error is below 2^-64 d.
// (d is formed in the extended format, which gives the same answers as the
// double's 1 - |x| and keeps the arc functions free of SSE arithmetic.)
bool InLiteralRegionArcSine(double x) {
    const ext d = 1 - Magnitude(x);   // exact for |x| >= 1/2
    return d >= 0x1p-23L || d <= 0x1p-38L;
}
// The arccosine near +1, a small angle: up to x = 1 - 2^-11.
bool InLiteralRegionArcCosine(double x) {
    return static_cast<ext>(x) < 0 ? InLiteralRegionArcSine(x) : !(static_cast<ext>(x) > 1 - 0x1p-11L);
}

// c = sqrt(1 - x^2) of ASin and ACos as each forms it, in the extended format.
template <class Root>
ext CoSide(double x, bool literal, Root root) {
    const ext v = x;
    return literal ? root(1 - v * v) : root((1 - v) * (1 + v));
}
ext UnitRoot(ext v) { return env::sqrt(v); }
// The same fsqrt inline, for the models, whose arguments are positive (|x| < 1)
// and never reach the math library's errno path.  (env::sqrt is a call, and
// its extended argument travels through memory.)
ext InlineRoot(ext v) { return __builtin_sqrtl(v); }


}  // namespace

namespace calvora::fastatan {

// The unit's own expressions: what the exports store wherever the model declines.
ext UnitATan(double x) noexcept { return env::atan2(x, 1.0L); }
ext UnitASin(double x) noexcept { return env::atan2(x, CoSide(x, InLiteralRegionArcSine(x), UnitRoot)); }
ext UnitACos(double x) noexcept { return env::atan2(CoSide(x, InLiteralRegionArcCosine(x), UnitRoot), x); }

// Their models, on the same c: the angle of (1, |x|) or (c, |x|) with x's
// sign; for ACos the angle of (|x|, c), or pi less it for x < 0.
ext ModelATan(double x) noexcept {
    const Angle a = ArcModel(Magnitude(x));
    return kArcSign[bits(x) >> 63] * (a.hi + a.lo);
}
ext ModelASin(double x) noexcept {
    const Angle a = ArcModel(Magnitude(x) / CoSide(x, InLiteralRegionArcSine(x), InlineRoot));
    return kArcSign[bits(x) >> 63] * (a.hi + a.lo);
}
ext ModelACos(double x) noexcept {
    const Angle a = ArcModel(CoSide(x, InLiteralRegionArcCosine(x), InlineRoot) / Magnitude(x));
    const std::uint64_t neg = bits(x) >> 63;
    const ext s = kArcSign[neg];
    return (kArcBaseHi[neg] + s * a.hi) + (kArcBaseLo[neg] + s * a.lo);
}

}  // namespace calvora::fastatan

extern "C" {

double Rad(double x) { return store(static_cast<ext>(x) * kDegToRad); }

double Deg(double x) { return store(static_cast<ext>(x) * kRadToDeg); }

double Sin(double x) { return store(env::sin(x)); }

double Cos(double x) { return store(env::cos(x)); }

double Tan(double x) { return store(env::tan(x)); }

double Cot(double x) { return store(1 / env::tan(x)); }

double ASin(double x) {
    double r;
    if (CALVORA_LIKELY(fastatan::InASinRange(x)) &&
        fastatan::DecideStored(fastatan::ModelASin(x), fastatan::kArcModelError, &r))
        return r;
    return store(fastatan::UnitASin(x));
}

double ACos(double x) {
    double r;
    if (CALVORA_LIKELY(fastatan::InACosRange(x)) &&
        fastatan::DecideStored(fastatan::ModelACos(x), fastatan::kArcModelError, &r))
        return r;
    return store(fastatan::UnitACos(x));
}

double ATan(double x) {
    double r;
    if (CALVORA_LIKELY(fastatan::InAtanRange(x)) &&
        fastatan::DecideStored(fastatan::ModelATan(x), fastatan::kArcModelError, &r))
        return r;
    return store(fastatan::UnitATan(x));
}

double ACot(double x) {
    const ext v = x;
    // note: y = x / sqrt(x^2 + 1) rounds to +-1 for large |x| (ACot(1e10) would be 0);
    // sqrt(1 - y^2) / y is 1 / x, so the angle of the point (x, 1) is the same one.
    if (x > kACotDirectPos || x < kACotDirectNeg) return store(env::atan2(1.0L, v));
    const ext y = v / env::sqrt(v * v + 1);
    return store(env::atan2(env::sqrt(1 - y * y), y));
}

}  // extern "C"
