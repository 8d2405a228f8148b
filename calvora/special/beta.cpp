// calvora/special/beta.cpp: Beta, BetaInc and the continued fraction BetaFraction
//
// Method: B(a, b) = e^(GammaLn(a) + GammaLn(b) - GammaLn(a + b)).  I_x(a, b) is
//   the prefactor x^a (1 - x)^b / (a B(a, b)) times a continued fraction,
//   evaluated by the modified Lentz method at x when x < (a + 1) / (a + b + 2)
//   and otherwise at 1 - x with the shapes exchanged (I_x(a, b) = 1 - I_(1-x)(b, a)),
//   the result kept inside [0, 1].
//   The fraction stops when a step changes it by less than 3e-7 relative, which
//   makes I_x(a, b) good to about seven significant digits.  The prefactor's three
//   GammaLn values depend on the shapes alone: BetaIncWith takes them prepared, for
//   the searches that keep the shapes (GammaLn(b) is GammaLn(a) when b = a).
//   Beyond a + b = 1e7 (InLiteralRegionBetaInc) the prefactor's GammaLn values have
//   lost the digits the fraction keeps; there the prefactor comes from Stirling's
//   series around the mean (BetaPowerTerms) and, where both shapes exceed 1e5,
//   Temme's uniform expansion replaces the fraction.
// Guards: x outside [0, 1] or NaN writes the line "Exit" to stdout and gives 0.0.
//   I_0 = 0 and I_1 = 1.  Non-positive shapes give what GammaLn gives (NaN, or a
//   value moved into [0, 1]); such shapes, and non-finite ones, get 100 fraction steps.
#include <cmath>
#include <cstdio>

#include <boost/math/special_functions/beta.hpp>
#include <boost/math/special_functions/erf.hpp>
#include <boost/math/special_functions/gamma.hpp>
#include <boost/math/special_functions/log1p.hpp>

#include "calvora/special.h"
#include "special/boost_policy.hpp"
#include "frame/numenv.hpp"
#include "special/logexp.hpp"
#include "special/special.hpp"
#include "special/steps.hpp"

using calvora::bits;
using calvora::ext;
using calvora::store;
namespace env = calvora::env;
using calvora::special::ln_stored;

namespace {

constexpr int kFractionSteps = 100;
constexpr double kFractionTolerance = 3e-7;
constexpr double kFractionTiny = 1e-30;

double floor_tiny(double v) { return std::fabs(v) < kFractionTiny ? kFractionTiny : v; }

}  // namespace

namespace calvora {

double BetaFraction(double a, double b, double x) noexcept {
    long steps = 0;
    return BetaFraction(a, b, x, steps);
}

double BetaFraction(double a, double b, double x, long &taken) noexcept {
    const double qab = store(static_cast<ext>(a) + b);
    const double qap = store(static_cast<ext>(a) + 1);
    const double qam = store(static_cast<ext>(a) - 1);
    double c = 1;
    double d = floor_tiny(store(1 - static_cast<ext>(qab) * x / qap));
    d = store(1 / static_cast<ext>(d));
    double h = d;
    // by design: the fraction runs until it meets the tolerance, not just 100 steps
    // (giving up there made BetaInc answer 0 or 1 for very large shapes).  When even
    // the step budget is exhausted, or the terms turn NaN, the last value of
    // the fraction is returned.
    const long steps = calvora::special::StepBudget(kFractionSteps, a, b);
    for (long m = 1; m <= steps; ++m) {
        const ext em = static_cast<ext>(m);
        const double m2 = store(2 * em);
        double aa = store(em * (b - em) * x / ((static_cast<ext>(qam) + m2) * (static_cast<ext>(a) + m2)));
        d = floor_tiny(store(1 + static_cast<ext>(aa) * d));
        c = floor_tiny(store(1 + static_cast<ext>(aa) / c));
        d = store(1 / static_cast<ext>(d));
        h = store(static_cast<ext>(h) * d * c);
        aa = store(-(static_cast<ext>(a) + em) * (static_cast<ext>(qab) + em) * x /
                   ((static_cast<ext>(a) + m2) * (static_cast<ext>(qap) + m2)));
        d = floor_tiny(store(1 + static_cast<ext>(aa) * d));
        c = floor_tiny(store(1 + static_cast<ext>(aa) / c));
        d = store(1 / static_cast<ext>(d));
        const double delta = store(static_cast<ext>(d) * c);
        h = store(static_cast<ext>(h) * delta);
        taken = m;
        if (std::fabs(static_cast<ext>(delta) - 1) < kFractionTolerance) return h;
        if (is_nan(delta)) break;
    }
    return h;
}

// --- beyond the literal region ------------------------------------------------------
namespace {
// note: the prefactor's exponent sums GammaLn values of about (a + b) ln(a + b), each
//   stored as a double, and a ln x from a logarithm rounded to double: its error is
//   about 2 (a + b) ln(a + b) 2^-53 absolute, 6e-9 at a + b = 2e6, 3.5e-8 at 1e7 and
//   4e-7 at 1e8, where it passes the fraction's own tolerance (BetaInc(0.5, a, a) was
//   0.49998 at a = 1e10, 0.7987 at 1e14 and 1 from 1e20).  Up to a + b = 1e7 the
//   literal result is kept.
constexpr double kLiteralShapeSumMax = 1e7;
// From this smaller shape on, one term of Temme's expansion is good to about
//   0.4 min(a, b)^-1.5 (1.3e-8 at 1e5); below, the fraction converges fast enough.
constexpr double kTemmeMin = 1e5;
constexpr double kTwoPi = 6.283185307179586;
constexpr double kGammaLimitRatio = 1e8;

using quad = __float128;


// a ln(x / p) + b ln(y / q), the exponent of (x / p)^a (y / q)^b, for x = p + d,
// y = q - d, p = a / (a + b), q = b / (a + b); -inf when x or y is 0.  Near the mean
// the two logarithms cancel to first order and are taken as a log1pmx(d / p) +
// b log1pmx(-d / q); away from it (d beyond half of p or q) x and y themselves serve.
ext PowerExponent(double a, double b, ext x, ext y, double d, ext p, ext q) {
    if (!(x > 0) || !(y > 0)) return -std::numeric_limits<ext>::infinity();
    const ext u = d / p, v = -d / q;
    if (std::fabs(u) <= 0.5 && std::fabs(v) <= 0.5)
        return static_cast<ext>(a) * boost::math::log1pmx(u, BoostPolicy()) +
               static_cast<ext>(b) * boost::math::log1pmx(v, BoostPolicy());
    const ext lx = std::fabs(u) <= 0.5 ? std::log1p(u) : std::log(x / p);
    const ext ly = std::fabs(v) <= 0.5 ? std::log1p(v) : std::log(y / q);
    return a * lx + b * ly;
}
}  // namespace

// note: formed from x, 1 - x and the shapes in 113-bit arithmetic: at large shapes
//   the spread of the distribution is below the rounding of a / (a + b).
double MeanDistance(double x, double a, double b) noexcept {
    const quad qx = x, qa = a, qb = b;
    return static_cast<double>((qx * qb - (1 - qx) * qa) / (qa + qb));
}

double StirlingError(double z) noexcept {
    if (z >= 15) {
        const ext r = 1 / static_cast<ext>(z), r2 = r * r;
        return store(r * (1.0L / 12 - r2 * (1.0L / 360 - r2 * (1.0L / 1260 - r2 * (1.0L / 1680 - r2 / 1188)))));
    }
    const ext lz = std::log(static_cast<ext>(z));
    return store(static_cast<ext>(boost::math::lgamma(z, BoostPolicy())) - (z - 0.5L) * lz + z -
                 0.91893853320467274178L);
}

double BetaPowerTerms(double a, double b, ext x, ext y, double d) noexcept {
    const ext r = static_cast<ext>(a) + b;
    const ext p = a / r, q = b / r;
    const ext t = PowerExponent(a, b, x, y, d, p, q) + static_cast<ext>(StirlingError(store(r))) -
                  StirlingError(a) - StirlingError(b);
    if (t == -std::numeric_limits<ext>::infinity()) return 0.0;
    return store(std::sqrt(a * static_cast<ext>(b) / (kTwoPi * r)) * std::exp(t));
}

// note: on the side of 1 - x the result is 1 minus the fraction's term and keeps only
//   its absolute digits, about 2e-9 (BetaInc(0.6, 0.5, 1e-5) was off by 1e-4 relative,
//   BetaInc(0.7, 0.01, 1e-300) was 3.3e-8 for 1.0e-298).  Such small results there need
//   b below about 0.05 (from b = 0.1 on the result at the switch point is at least 0.02,
//   measured over a from 1e-4 to 1e7).  Below 0.01 the value comes from Boost.Math's
//   incomplete beta function, whose small-shape series keep the digits.
// compat BetaInc.upper-side: BetaInc, BetaCDF | x >= (a + 1) / (a + b + 2) with a result below 0.01 (b below about 0.05) | 1 minus the fraction's term keeps only about 2e-9 absolutely, so such small results lose every digit
bool InLiteralRegionBetaIncUpperSide(double result, double a, double b) noexcept {
    return !(result < kBetaIncUpperSideMin && a > 0 && b > 0 && is_finite(a) && is_finite(b));
}

// compat BetaInc.large-shapes: BetaInc, BetaCDF, TCDF, FCDF | a + b > 1e7 (TCDF: n > 1e7; FCDF: d1 + d2 > 2e7), 0 < x < 1 | the prefactor's exponent is a difference of GammaLn values near (a + b) ln(a + b), which keeps none of its digits, and the fraction needs far more than its 100 steps
bool InLiteralRegionBetaInc(double x, double a, double b) noexcept {
    return !(x > 0 && x < 1 && a > 0 && b > 0 && static_cast<ext>(a) + b > kLiteralShapeSumMax &&
             is_finite(a) && is_finite(b));
}

double BetaIncMended(double x, double a, double b) noexcept {
    const double d = MeanDistance(x, a, b);
    const ext r = static_cast<ext>(a) + b;
    const ext p = a / r, q = b / r;
    if (std::fmin(a, b) >= kTemmeMin) {
        // I = erfc(-eta sqrt(r / 2)) / 2 - e^(-r eta^2 / 2) / sqrt(2 pi r) K h(eta), with
        // eta^2 / 2 = -p log1pmx(d / p) - q log1pmx(-d / q) (eta of the sign of d),
        // h = sqrt(pq) / d - 1 / eta and K = e^(s(r) - s(a) - s(b)), s Stirling's error.
        const ext half_eta2 = -PowerExponent(a, b, x, 1 - static_cast<ext>(x), d, p, q) / r;
        if (!(half_eta2 < std::numeric_limits<ext>::infinity())) return d < 0 ? 0.0 : 1.0;
        const ext eta = (d < 0 ? -1 : 1) * std::sqrt(2 * half_eta2);
        const ext root_pq = std::sqrt(p * q);
        const ext spread = static_cast<ext>(d) / root_pq * std::sqrt(r);   // d in standard deviations
        ext h;
        if (std::fabs(spread) < 1e-3L) {   // h by its series in d: the two quotients cancel here
            const ext c1 = 2.0L / 3 * (p / q - q / p), c2 = 0.5L * (q / (p * p) + p / (q * q));
            h = root_pq * (c1 / 2 - (3 * c1 * c1 / 8 - c2 / 2) * d);
        } else {
            h = root_pq / d - 1 / eta;
        }
        const ext k = std::exp(static_cast<ext>(StirlingError(store(r))) - StirlingError(a) - StirlingError(b));
        const ext corr = std::exp(-r * half_eta2) / std::sqrt(kTwoPi * r) * k * h;
        const double w = store(eta * std::sqrt(r / 2));
        if (w < 0) return ClampUnit(store(0.5L * boost::math::erfc(-w, BoostPolicy()) - corr));
        return ClampUnit(store(1 - (0.5L * boost::math::erfc(w, BoostPolicy()) + corr)));
    }
    // One shape below 1e5, the other above 9.9e6.  Where the larger is more than 1e8
    // times the smaller, the distribution is a gamma distribution of the smaller shape
    // to within (small / large)^2: I_x(a, b) = P(a, u), u = -(b + (a - 1) / 2) ln(1 - x),
    // and for b the smaller, 1 - I = P(b, u'), u' = -(a + (b - 1) / 2) ln x, each
    // tail taken as such.
    if (b > kGammaLimitRatio * a) {
        const double u = store(-(static_cast<ext>(b) + (static_cast<ext>(a) - 1) / 2) *
                               boost::math::log1p(-x, BoostPolicy()));
        return GammaIncWith(u, PrepareGammaInc(a));
    }
    if (a > kGammaLimitRatio * b) {
        const double u = store(-(static_cast<ext>(a) + (static_cast<ext>(b) - 1) / 2) * std::log(static_cast<ext>(x)));
        return GammaIncUpperWith(u, PrepareGammaInc(b));
    }
    // Otherwise the fraction on the literal side, with the prefactor x^a y^b / B(a, b)
    // from Stirling's series.  Its first terms cancel to about (larger / smaller) 2^-53
    // on the side of the larger shape: at most 1e-8 here.
    const double bt = BetaPowerTerms(a, b, x, 1 - static_cast<ext>(x), d);
    if (static_cast<ext>(x) < (static_cast<ext>(a) + 1) / (static_cast<ext>(a) + b + 2))
        return ClampUnit(store(static_cast<ext>(bt) * BetaFraction(a, b, x) / a));
    const double y = store(1 - static_cast<ext>(x));
    return ClampUnit(store(1 - static_cast<ext>(bt) * BetaFraction(b, a, y) / b));
}

BetaIncLogs PrepareBetaInc(double a, double b) noexcept {
    const double lgab = GammaLn(store(static_cast<ext>(a) + b));
    const double lga = GammaLn(a);
    // note: GammaLn(b) is GammaLn(a) when the shapes are equal (the t distribution).
    const double lgb = bits(a) == bits(b) ? lga : GammaLn(b);
    return {a, b, store(static_cast<ext>(lgab) - lga), lgb};
}

double BetaIncWith(double x, const BetaIncLogs &logs) noexcept {
    BetaIncTrace unused;
    return BetaIncWith(x, logs, unused);
}

double BetaIncPrefactor(double x, const BetaIncLogs &logs) noexcept {
    return store(env::exp(static_cast<ext>(logs.diff) - logs.lgb + static_cast<ext>(logs.a) * ln_stored(x) +
                          static_cast<ext>(logs.b) * ln_stored(1 - static_cast<ext>(x))));
}

// by design: the result is kept inside [0, 1], where I_x(a, b) lies; the formula
//   strays beyond it for extreme shapes (-1.3e-4 at x = 0.99985, a = 0.875, b = 5.2e-322).
double BetaIncFromFraction(BetaIncTrace::Side side, double bt, double fraction, const BetaIncLogs &logs,
                           bool &kept) noexcept {
    kept = true;
    if (side == BetaIncTrace::kLower) return ClampUnit(store(static_cast<ext>(bt) * fraction / logs.a));
    const double upper = ClampUnit(store(1 - static_cast<ext>(bt) * fraction / logs.b));
    kept = InLiteralRegionBetaIncUpperSide(upper, logs.a, logs.b);
    return upper;
}

double BetaIncWith(double x, const BetaIncLogs &logs, BetaIncTrace &trace) noexcept {
    const double a = logs.a, b = logs.b;
    trace = {};
    if (!(x >= 0.0 && x <= 1.0)) {   // NaN too
        static const char kExit[] = "Exit\r\n";
        std::fwrite(kExit, 1, sizeof kExit - 1, stdout);
        std::fflush(stdout);
        return 0.0;
    }
    if (!InLiteralRegionBetaInc(x, a, b)) return BetaIncMended(x, a, b);
    const double bt = x != 0 && x != 1 ? BetaIncPrefactor(x, logs) : 0;
    const bool lower = static_cast<ext>(x) < (static_cast<ext>(a) + 1) / (static_cast<ext>(a) + b + 2);
    const BetaIncTrace::Side side = lower ? BetaIncTrace::kLower : BetaIncTrace::kUpper;
    const double arg = lower ? x : store(1 - static_cast<ext>(x));
    long steps = 0;
    const double fraction = lower ? BetaFraction(a, b, arg, steps) : BetaFraction(b, a, arg, steps);
    bool kept;
    const double value = BetaIncFromFraction(side, bt, fraction, logs, kept);
    if (!kept) return boost::math::ibeta(a, b, x, BoostPolicy());
    if (bt != 0) trace = {side, steps, arg, fraction, bt};
    return value;
}

}  // namespace calvora

extern "C" {

double Beta(double a, double b) {
    const double lga = GammaLn(a);
    const double sum = store(static_cast<ext>(lga) + (bits(a) == bits(b) ? lga : GammaLn(b)));
    const double lgab = GammaLn(store(static_cast<ext>(a) + b));
    return store(env::exp(static_cast<ext>(sum) - lgab));
}

double BetaInc(double x, double a, double b) {
    // Outside (0, 1) the prefactor, and so its logarithms, are not needed.
    if (!(x > 0 && x < 1)) return calvora::BetaIncWith(x, calvora::BetaIncLogs{a, b, 0, 0});
    return calvora::BetaIncWith(x, calvora::PrepareBetaInc(a, b));
}

}  // extern "C"
