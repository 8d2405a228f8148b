// calvora/elementary/circular.cpp: Rad, Deg, Sin, Cos, Tan, Cot, ASin, ACos, ATan, ACot
// Method: one expression each in the extended format on the frame's primitives;
//         the inverses are arctangents of a quotient, angle of the point (v, u).
//         Sine, cosine and tangent reduce exactly where the unit's own reduction
//         no longer holds (frame/x87/primitives.cpp); ASin and ACos take
//         1 - x^2 as (1 - x)(1 + x) near |x| = 1, where the square's rounding
//         cost digits.  Sin, Cos, Tan and Cot ask a model of the unit's value
//         first (fast_trig.hpp) which double it rounds to, and run the unit
//         where the model cannot tell.
// Guards: none; domain errors give the IEEE value of the formula (ASin(2) is NaN).
//         ACot of large |x| is the angle of (x, 1) itself (0 and pi at +-inf).
#include "calvora/elementary.h"
#include "elementary/fast_trig.hpp"
#include "frame/numenv.hpp"

using calvora::ext;
using calvora::store;
namespace fasttrig = calvora::fasttrig;
namespace env = calvora::env;

namespace {

constexpr double kDegToRad = 0.0174532925199433;
constexpr double kRadToDeg = 57.29577951308232;
// ACot takes atan2(1, x) where 1 - y^2 has lost too much: the formula is within
// 1 ulp up to x = 32, and down to x = -4096 where the angle is near pi.
constexpr double kACotDirectPos = 32;
constexpr double kACotDirectNeg = -4096;

// 1 - x^2 is formed after the square, which the extended format rounds to 64
// bits: near |x| = 1 the difference keeps fewer digits than the angle needs.
// (1 - x)(1 + x) is exact but for one rounding.  Measured against MPFR per
// binade of d = 1 - |x| (3000 arguments each, both signs), the formula's
// extended error stays below 2^-55 of the angle, a quarter of the smallest
// relative ulp, where these predicates hold; it reaches 4e-16 (ASin at
// d = 2^-33) and 4e-11 (ACos at d = 2^-33) beyond them.
// The arcsine, and the arccosine near -1 (an angle near pi): d >= 2^-23, or
// d <= 2^-38 where the square's rounding error is below 2^-64 d.
bool InLiteralRegionArcSine(double x) {
    const double d = 1 - (x < 0 ? -x : x);   // exact for |x| >= 1/2
    return d >= 0x1p-23 || d <= 0x1p-38;
}
// The arccosine near +1, a small angle: up to x = 1 - 2^-11.
bool InLiteralRegionArcCosine(double x) { return x < 0 ? InLiteralRegionArcSine(x) : !(x > 1 - 0x1p-11); }

}  // namespace

extern "C" {

double Rad(double x) { return store(static_cast<ext>(x) * kDegToRad); }

double Deg(double x) { return store(static_cast<ext>(x) * kRadToDeg); }

double Sin(double x) {
    double r;
    if (fasttrig::DecideSin(x, &r)) return r;
    return store(env::sin(x));
}

double Cos(double x) {
    double r;
    if (fasttrig::DecideCos(x, &r)) return r;
    return store(env::cos(x));
}

double Tan(double x) {
    double r;
    if (fasttrig::DecideTan(x, &r)) return r;
    return store(env::tan(x));
}

double Cot(double x) {
    double r;
    if (fasttrig::DecideCot(x, &r)) return r;
    return store(1 / env::tan(x));
}

double ASin(double x) {
    const ext v = x;
    if (!InLiteralRegionArcSine(x)) return store(env::atan2(v, env::sqrt((1 - v) * (1 + v))));
    return store(env::atan2(v, env::sqrt(1 - v * v)));
}

double ACos(double x) {
    const ext v = x;
    if (!InLiteralRegionArcCosine(x)) return store(env::atan2(env::sqrt((1 - v) * (1 + v)), v));
    return store(env::atan2(env::sqrt(1 - v * v), v));
}

double ATan(double x) { return store(env::atan2(x, 1.0L)); }

double ACot(double x) {
    const ext v = x;
    // note: y = x / sqrt(x^2 + 1) rounds to +-1 for large |x| (ACot(1e10) would be 0);
    // sqrt(1 - y^2) / y is 1 / x, so the angle of the point (x, 1) is the same one.
    if (x > kACotDirectPos || x < kACotDirectNeg) return store(env::atan2(1.0L, v));
    const ext y = v / env::sqrt(v * v + 1);
    return store(env::atan2(env::sqrt(1 - y * y), y));
}

}  // extern "C"
