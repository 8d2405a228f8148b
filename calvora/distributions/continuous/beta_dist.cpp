// calvora/distributions/continuous/beta_dist.cpp: BetaPDF, BetaCDF, BetaINV, BetaMEAN, BetaVAR
//
// The beta distribution with shapes a and b (not the special functions Beta and BetaInc).
// Method: density from Beta(a, b); cumulative function BetaInc; the inverse starts
//   from a power-law or mean estimate, refines it by a coarse bisection
//   (BetaStart) and then by at most 128 Newton steps with a second-order (Halley)
//   correction, and accepts the result when the last residual is within
//   p * 1.490116119384765e-08.  When it is not, and the problem is valid, a
//   bisection of [0, 1] gives the point whose BetaInc is closest to p.  Beyond the
//   literal region (shapes above 1e5, 1 - p below 1e-7) the quantile itself: the
//   tails' series inverted near the ends, Boost.Math in long double, the uniform
//   asymptotic expansion from shapes of 1e7, the gamma limit for one huge shape.
// Guards: density and moments give 0.0 for a <= 0, b <= 0 or x outside [0, 1];
//   the density gives 1e+31 in place of an infinite value at the ends.  BetaCDF
//   has BetaInc's own: "Exit" on stdout and 0.0 for x outside [0, 1].  BetaINV
//   gives 0 at p = 0, 1 at p = 1 and -1.0 for every p outside [0, 1] and, unless
//   the shapes are positive and finite, when the Newton steps fail.
#include <cmath>
#include <limits>

#include "calvora/distributions/continuous.h"
#include "calvora/special.h"
#include "distributions/continuous/continuous.hpp"
#include "distributions/guards.hpp"
#include "frame/lgamma.hpp"
#include "distributions/continuous/beta_model.hpp"
#include "distributions/continuous/boost_quantiles.hpp"
#include "distributions/continuous/large_shapes.hpp"
#include "special/special.hpp"

#include <boost/math/special_functions/beta.hpp>

namespace dist = calvora::dist;
namespace env = calvora::env;
using calvora::bits;
using calvora::ext;
using calvora::store;

namespace {

constexpr double kInfiniteDensity = 1e+31;
constexpr double kLiteralDensityShapeSum = 1e5;
constexpr double kStartWidth = 0.01;          // BetaStart: bracket width
constexpr double kStartDistance = 0.01;       // BetaStart: distance of BetaInc from p
constexpr double kLowStart = 0.1;             // below: power-law start
constexpr int kNewtonSteps = 128;
constexpr double kStopRatio = 1e-16;
constexpr double kAccept = 1.490116119384765e-08;   // just below 2^-26
constexpr double kFailed = -1.0;

// A stand-in for BetaInc(x, a, b) in the start's bisection where its bounds decide
// the step: a value on the same side of p - wp, p and p + wp as BetaInc's own (the
// step's move and whether it stops are all the bisection asks of it).
bool DecidedStart(const dist::TailBounds &tail, double p, double wp, double &stand_in) noexcept {
    if (!tail.bounded) return false;
    constexpr ext kNear = 1e-12L;   // the value's rounding and the comparisons', generously
    const ext lo = tail.lower ? tail.lo : 1 - tail.hi, hi = tail.lower ? tail.hi : 1 - tail.lo;
    const ext below = static_cast<ext>(p) - wp, above = static_cast<ext>(p) + wp;
    if (hi < below - kNear) stand_in = -1;
    else if (lo > above + kNear) stand_in = 2;
    else if (lo > below + kNear && hi < above - kNear) stand_in = p;
    else return false;
    return true;
}

// The residual store(p - BetaInc(x, a, b)) where the bounds make it certain: far in
// the tails, where BetaInc lies below a quarter of p's spacing (the residual is p
// itself) or its complement below 2^-56 (the value is 1).
// note: Newton's steps wander far into the tails where BetaInc's steps keep them from
//   settling (BetaINV(0.05, 1e3, 1e3): 110 of its 129 evaluations had a residual of
//   p itself); such a step costs the prefactor and not the fraction's 25 steps.
bool KnownResidual(const dist::TailBounds &tail, double p, double &err) noexcept {
    if (!(tail.bounded && p > 0 && p < 1)) return false;
    if (tail.lower) {
        if (!(tail.hi < (static_cast<ext>(p) - std::nextafter(p, 0.0)) / 4)) return false;
        err = p;
        return true;
    }
    if (!(tail.hi < 0x1p-56L)) return false;
    err = store(static_cast<ext>(p) - 1);
    return true;
}

// BetaStart's coarse bisection with cdf(x) for BetaInc(x, a, b).  `last` gets the
// point and value of its last evaluation (x NaN when it made none).
struct Evaluated {
    double x = std::numeric_limits<double>::quiet_NaN(), value = 0;
};
template <class Cdf>
double StartSearch(double x, double p, double wx, double wp, Cdf cdf, Evaluated &last,
                   const calvora::BetaIncLogs *logs = nullptr) noexcept {
    const auto recorded = [&cdf, &last, logs, p, wp](double v) {
        double stand_in;
        if (logs != nullptr && DecidedStart(dist::BetaIncTailBounds(v, *logs), p, wp, stand_in)) return stand_in;
        last = {v, cdf(v)};
        return last.value;
    };
    dist::search::StartPolicy<decltype(recorded)> pol{x, p, wx, wp, recorded};
    return dist::search::Bisect(pol, 0.0, 1.0);
}
template <class Cdf>
double StartSearch(double x, double p, double wx, double wp, Cdf cdf) noexcept {
    Evaluated unused;
    return StartSearch(x, p, wx, wp, cdf, unused);
}

// The fallback's band: BetaIncBand's around Boost.Math's quantile, for shapes from
// 0.05 to 1e4, where BetaInc's margin was measured (continuous.hpp); none elsewhere.
dist::search::Band FallbackBand(double p, double a, double b) {
    if (!(a >= 0.05 && b >= 0.05 && a <= 1e4 && b <= 1e4 && 0 < p && p < 1)) return {};
    return dist::BetaIncBand(p, [a, b](double q) {
        return dist::Guarded([&] { return boost::math::ibeta_inv(a, b, q, calvora::BoostPolicy()); });
    });
}

// --- where the literal search holds ------------------------------------------------
// The Newton steps (with the fallback bisection) are right, to BetaInc's accuracy, for
// shapes up to 1e5 and probabilities at least 1e-7 below 1.  Beyond: BetaInc's
// continued fraction runs ever longer (BetaINV(1e-309, 7.5e20, 7.5e20) took 4.8 s,
// every call from shapes of about 1e6 on takes milliseconds); near 1 the acceptance
// |p - BetaInc| <= 1.49e-8 p is absolute and leaves the tail 1 - p unsettled: from
// 1 - p = 1e-8 on it accepts points far off at large shapes (BetaINV(1 - 1e-8, 1e5, 1e5)
// was 0.748 for 0.506, BetaINV(1 - 1e-8, 30, 1e5) 0.498 for 0.00071).
// Below shapes of about 1e-10 (one shape tiny, the other not) nearly all the mass
// sits at quantiles below the smallest double, and the search settles on a midpoint
// of its bracket instead: BetaINV(0.612, 6.04e-23, 0.00458) was 0.25 for a quantile
// that rounds to 0, half the calls failed from 1e-12 down (random shapes and p
// against 30-digit references; none from 1e-10 up); the literal region starts at 1e-9.
// Measured with the quantile sweep (tools/accuracy/quantiles) against MPFR.
// compat BetaINV.tiny-shape: BetaINV | a or b below 1e-9, 0 < p < 1 | nearly all the mass lies beyond the smallest double and the search settles on a midpoint of its bracket: 0.25 for a quantile that rounds to 0
constexpr double kLiteralShape = 1e5;
constexpr double kLiteralShapeMin = 1e-9;
constexpr double kLiteralTail = 1e-7;

bool LiteralRegionBeta(double p, double a, double b) {
    if (!(0 < p && p < 1)) return true;   // conventions: 0, 1 and -1.0
    if (!(a > 0 && b > 0 && calvora::is_finite(a) && calvora::is_finite(b))) return true;
    return a <= kLiteralShape && b <= kLiteralShape && a >= kLiteralShapeMin && b >= kLiteralShapeMin &&
           1 - static_cast<ext>(p) >= kLiteralTail;
}

// The mended quantile, rounded as the literal search rounds.
// note: with b tiny nearly all the mass sits at 1, and Boost.Math's inverse takes 2 ms
//   to find a quantile of 1.0 (BetaINV(1e-20, 0.5, 1e-100)).  The distribution's value
//   at y = 1 - 2^-54 is bounded without evaluating it: B_y(a, b) <= the integral of
//   t^(a-1) / (1 - t) up to y <= 2 / a + 2 * 54 ln 2, and 1 / B(a, b) <= 1.14 b (with
//   Gamma(b + 1) >= 0.885 and Gamma(a + b) / Gamma(a) <= (a + b)^b <= 1 + 1e-6 for
//   b < 1e-9); where p lies above 1.2 b (2 / a + 75), the quantile is above y and
//   rounds to 1.
double MendedBeta(double p, double a, double b) {
    if (b < 1e-9 && a > 0 && p > 1.2L * b * (2 / static_cast<ext>(a) + 75)) return 1.0;
    return Round(dist::MendedBetaQuantiles(p, store(1 - static_cast<ext>(p)), a, b).x, calvora::WorkingDigits());
}

}  // namespace

namespace calvora::dist {

constexpr int kTailTerms = 8;
constexpr ext kFractionSlack = 1e-5L;
constexpr ext kSubnormalStep = 0x1p-1074L;   // the stored value's rounding below the normal range

TailBounds BetaIncTailBounds(double x, const BetaIncLogs &logs) noexcept {
    TailBounds tail;
    const ext a = logs.a, b = logs.b;
    if (!(x > 0 && x < 1 && a > 0 && b > 0)) return tail;
    // The prefactor e^E, E = diff - GammaLn(b) + a ln x + b ln(1 - x), as BetaInc forms
    // it from stored logarithms in the extended format, lies within e^(E' -+ slack) of
    // E' formed here in doubles from the C library's logarithms (each within a unit of
    // the stored one): the slack takes 2^-48 of the magnitudes summed, far beyond those
    // units and the roundings of both sums; the stored prefactor within 1e-12 relative
    // of e^E (the unit's exponential, the rounding to a double) and a subnormal step.
    const double lx = std::log(x), ly = std::log(store(1 - static_cast<ext>(x)));
    const double e = logs.diff - logs.lgb + logs.a * lx + logs.b * ly;
    const double slack = (std::fabs(logs.diff) + std::fabs(logs.lgb) + std::fabs(logs.a * lx) + std::fabs(logs.b * ly)) * 0x1p-48;
    if (!(e < 700 && slack < 1e-3)) return tail;
    const ext bt = std::exp(e), wide = 2 * static_cast<ext>(slack) + 1e-12L;   // e^slack < 1 + 2 slack
    const ext bt_lo = bt * (1 - wide) - kSubnormalStep, bt_hi = bt * (1 + wide) + kSubnormalStep;
    tail.lower = static_cast<ext>(x) < (a + 1) / (a + b + 2);
    const ext y = tail.lower ? static_cast<ext>(x) : static_cast<ext>(store(1 - static_cast<ext>(x)));
    const ext first = tail.lower ? a : b;
    // The first K + 1 terms as num / den by Horner's rule, c_K x^K as top / bottom, in
    // doubles (their roundings lie far inside the bounds' slack; the products stay
    // below 1e60).
    const double yd = y, ab = logs.a + logs.b, f1 = static_cast<double>(first) + 1;
    double num = 1, den = 1, top = 1, bottom = 1;
    for (int k = kTailTerms - 1; k >= 0; --k) {
        const double up = (ab + k) * yd, down = f1 + k;
        num = den * down + up * num;
        den *= down;
        top *= up;
        bottom *= down;
    }
    const double ratio = (ab + kTailTerms) / (f1 + kTailTerms);
    const double r = ratio > 1 ? ratio : 1;
    if (!(r * yd < 0.999999)) return tail;   // 1 - r x keeps its digits
    const ext sum = num / den, rest = top / bottom * (r * yd / (1 - r * yd));
    tail.lo = bt_lo / first * sum * (1 - kFractionSlack) - kSubnormalStep;
    tail.hi = bt_hi / first * (sum + rest) * (1 + kFractionSlack) + kSubnormalStep;
    tail.bounded = tail.hi == tail.hi && tail.hi < std::numeric_limits<ext>::infinity();
    return tail;
}

// compat BetaINV.region: BetaINV | a or b > 1e5, or p > 1 - 1e-7 | the acceptance |p - BetaInc| <= 1.49e-8 p leaves the upper tail unsettled (BetaINV(1 - 1e-8, 1e5, 1e5) was 0.748 for 0.506), and large shapes take milliseconds to seconds
bool InLiteralRegionBeta(double p, double a, double b) noexcept { return LiteralRegionBeta(p, a, b); }

// Three methods by the shapes:
// - both at least 1e7: the uniform asymptotic expansion (large_shapes.hpp; Boost.Math's
//   double evaluation fails from about 1e13, its long double one takes minutes);
// - one above 1e12, the other below 1e7: the gamma limit 1 - x = 1 - e^(-g / (a + (b -
//   1) / 2)), g the gamma(b) quantile of the upper tail (the roles swapped when b is the
//   large one), whose relative error, about 0.08 (b / a)^2, is below 1e-11 there;
// - otherwise Boost.Math's inverse of I (or of its complement, from the smaller tail).
BetaQuantiles MendedBetaQuantiles(double lower, double upper, double a, double b) noexcept {
    if (std::fmin(a, b) >= 1e7) {
        if (lower <= upper) {
            const double x = LargeBetaQuantile(lower, upper, a, b);
            return {x, store(1 - static_cast<ext>(x))};
        }
        const double y = LargeBetaQuantile(upper, lower, b, a);
        return {store(1 - static_cast<ext>(y)), y};
    }
    if (std::fmax(a, b) > 1e12) {
        if (a >= b) {
            const double g = MendedGammaQuantile(upper, lower, b);
            const double y = store(-std::expm1(-static_cast<ext>(g) / (a + (static_cast<ext>(b) - 1) / 2)));
            return {store(1 - static_cast<ext>(y)), y};
        }
        const double g = MendedGammaQuantile(lower, upper, a);
        const double x = store(-std::expm1(-static_cast<ext>(g) / (b + (static_cast<ext>(a) - 1) / 2)));
        return {x, store(1 - static_cast<ext>(x))};
    }
    // note: far in a tail, where the quantile lies within 1e-7 of its end, I_x(a, b) =
    //   x^a / (a B(a, b)) (1 - (b - 1) a x / (a + 1) + ...) is inverted directly (and so
    //   is the upper tail at 1 - x), good to the square of the small term (1e-14); Boost's
    //   root finding fails there for some shapes (BetaINV(1 - 2^-53, 2, 0.5); FINV(7.9e-26,
    //   5, 0.5) was 4e-4 off).
    const ext lbeta = static_cast<ext>(calvora::lgamma_ext(static_cast<ext>(a))) + calvora::lgamma_ext(static_cast<ext>(b)) -
                      calvora::lgamma_ext(static_cast<ext>(a) + b);
    if (lower <= upper) {
        const ext x0 = std::exp((std::log(static_cast<ext>(lower) * a) + lbeta) / a);
        if (x0 * std::fmax(1.0L, std::fabs(b - 1.0L)) < 1e-7L) {
            const double x = store(x0 * (1 + (b - 1.0L) * x0 / (a + 1.0L)));
            return {x, store(1 - static_cast<ext>(x))};
        }
    } else {
        const ext y0 = std::exp((std::log(static_cast<ext>(upper) * b) + lbeta) / b);
        if (y0 * std::fmax(1.0L, std::fabs(a - 1.0L)) < 1e-7L) {
            const double y = store(y0 * (1 + (a - 1.0L) * y0 / (b + 1.0L)));
            return {store(1 - static_cast<ext>(y)), y};
        }
    }
    // note: in long double; Boost's evaluation in double loses the far tails at large
    //   shapes (BetaINV(1e-300, 1e6, 30) came out 0.999287 for 0.999186).
    using L = long double;
    L py = 0;
    const L x = Guarded([&] {
        return lower <= upper ? boost::math::ibeta_inv(static_cast<L>(a), static_cast<L>(b), static_cast<L>(lower), &py, BoostPolicy())
                              : boost::math::ibetac_inv(static_cast<L>(a), static_cast<L>(b), static_cast<L>(upper), &py, BoostPolicy());
    });
    return {store(x), store(py)};
}

double BetaDensity(double x, double a, double b, double beta) noexcept {
    const double first = std::pow(x, store(static_cast<ext>(a) - 1));
    const double product = store(first * static_cast<ext>(std::pow(store(1 - static_cast<ext>(x)),
                                                                    store(static_cast<ext>(b) - 1))));
    return store(product / static_cast<ext>(beta));
}

double BetaDensity(double x, double a, double b) noexcept { return BetaDensity(x, a, b, Beta(a, b)); }

// note: the literal density raises the stored 1 - x to b - 1 and divides by B(a, b)
//   from GammaLn values of about (a + b) ln(a + b), each stored: measured against
//   MPFR its error grows from the Lanczos 1e-10 to 1.2e-9 at a + b = 4.6e5; beyond
//   a + b = 1e5 the mended form is used.  Where a power or B(a, b) leaves the normal
//   range (a = b = 2000 at x = 1/2: 0 / 0) it is NaN, 0 or +inf for a representable
//   density.
// compat BetaPDF.range: BetaPDF | x^(a-1), its product with (1 - x)^(b-1) or B(a, b) leaves the normal range, or a + b > 1e5 | the parts underflow or overflow for a representable density (BetaPDF(0.5, 2000, 2000) was NaN), and GammaLn's error grows with the shapes
bool InLiteralRegionBetaPdf(double first, double product, double beta, double a, double b) noexcept {
    return std::isnormal(first) && std::isnormal(product) && std::isnormal(beta) &&
           !(static_cast<ext>(a) + b > kLiteralDensityShapeSum);
}

// x^(a-1) (1-x)^(b-1) / B(a, b) as x^a y^b / B(a, b) / (x y), the first factor from
// Stirling's series around the mean: keeps its digits at every shape.
double BetaDensityMended(double x, double a, double b) noexcept {
    const double d = MeanDistance(x, a, b);
    const ext y = 1 - static_cast<ext>(x);
    return store(BetaPowerTerms(a, b, x, y, d) / (static_cast<ext>(x) * y));
}

double BetaStart(double x, double p, double a, double b, double wx, double wp) noexcept {
    return StartSearch(x, p, wx, wp, [a, b](double v) { return BetaInc(v, a, b); });
}

double BetaFallback(double p, const BetaIncLogs &logs) noexcept {
    ClosestModelPolicy pol(p, logs, FallbackBand(p, logs.a, logs.b));
    return search::Bisect(pol, 0.0, 1.0);
}

double BetaFallback(double p, double a, double b) noexcept { return BetaFallback(p, calvora::PrepareBetaInc(a, b)); }

}  // namespace calvora::dist

extern "C" {

double BetaPDF(double x, double a, double b) {
    if (a <= 0 || b <= 0 || dist::outside(x, 0, 1)) return dist::kRejected;
    if ((x == 0 && a < 1) || (x == 1 && b < 1)) return kInfiniteDensity;
    if (x == 0 || x == 1) return dist::kRejected;
    const double first = std::pow(x, store(static_cast<ext>(a) - 1));
    const double product = store(first * static_cast<ext>(std::pow(store(1 - static_cast<ext>(x)),
                                                                    store(static_cast<ext>(b) - 1))));
    const double beta = Beta(a, b);
    if (!dist::InLiteralRegionBetaPdf(first, product, beta, a, b) && calvora::is_finite(a) && calvora::is_finite(b))
        return dist::BetaDensityMended(x, a, b);
    return store(product / static_cast<ext>(beta));
}

double BetaCDF(double x, double a, double b) { return BetaInc(x, a, b); }

double BetaINV(double p, double a, double b) {
    if (p == 0) return 0.0;
    if (p == 1) return 1.0;
    if (!LiteralRegionBeta(p, a, b)) return MendedBeta(p, a, b);
    const double mean = store(a / (static_cast<ext>(a) + b));
    double x0 = mean;
    if (0 < p && p < 0.5 && a > 0 && b > 0) {
        if (p < kLowStart) {
            const ext t = static_cast<ext>(dist::ln_stored(a)) + GammaLn(a) + GammaLn(b) -
                          GammaLn(store(static_cast<ext>(a) + b)) + dist::ln_stored(p);
            x0 = store(env::exp(t / a));
        }
        if (x0 > mean) x0 = mean;
    }
    // note: BetaInc and the density keep the shapes throughout, so their GammaLn values
    //   and B(a, b) are formed once.
    const calvora::BetaIncLogs logs = calvora::PrepareBetaInc(a, b);
    const auto cdf = [&logs](double v) { return calvora::BetaIncWith(v, logs); };
    const double beta = Beta(a, b);
    Evaluated start;
    double x = StartSearch(x0, p, kStartWidth, kStartDistance, cdf, start, &logs);

    // xs[i] is the point of evaluation i (x after i updates), errs[i] its residual.
    double xs[kNewtonSteps + 1], errs[kNewtonSteps + 1];
    double err = 0;
    for (int it = 0;;) {
        // note: the start's last evaluation is often at the point the steps begin from.
        if (it == 0 && bits(start.x) == bits(x)) err = store(p - static_cast<ext>(start.value));
        else {
            const dist::TailBounds tail = dist::BetaIncTailBounds(x, logs);
            if (!KnownResidual(tail, p, err)) err = store(p - static_cast<ext>(cdf(x)));
        }
        const double f = dist::BetaDensity(x, a, b, beta);
        xs[it] = x;
        errs[it] = err;
        const int i = it;
        ++it;
        if (err == 0 || it > kNewtonSteps) break;
        const ext t = std::fabs(err / static_cast<ext>(x)) * 2;
        const double dx = store(t <= f ? err / static_cast<ext>(f) : err / t);
        const double h = store(-((static_cast<ext>(a) - 1) / x - (static_cast<ext>(b) - 1) / (1 - static_cast<ext>(x))) *
                               dx * dx / 2);
        const double s = std::fabs(h) < std::fabs(dx)
                             ? store(static_cast<ext>(dx) + h)
                             : store(2 * static_cast<ext>(dx) * std::fabs(dx / static_cast<ext>(h)));
        const ext moved = static_cast<ext>(x) + s;
        x = (0 < moved && moved < 1) ? store(moved) : store(env::sqrt(x) * env::sqrt(mean));
        if (!(std::fabs(dx) > kStopRatio * static_cast<ext>(x))) break;
        // note: x depends on the previous x alone, so a point met before starts a cycle
        //   (typically two neighbouring doubles, the residual changing sign) that runs
        //   on unchanged to the step limit; the loop ends here with the point and the
        //   residual that the last evaluation would have.
        int j = 0;
        while (j <= i && bits(xs[j]) != bits(x)) ++j;
        if (j <= i) {
            const int period = i + 1 - j;
            const int last = j + (kNewtonSteps - j) % period;
            x = xs[last];
            err = errs[last];
            break;
        }
    }
    if (std::fabs(err) <= p * static_cast<ext>(kAccept)) return Round(x, calvora::WorkingDigits());
    // compat BetaINV.fallback: BetaINV | 0 < p < 1, positive finite shapes, where the Newton steps end unaccepted (x near 1/2 for a = b = 1/2, shapes of 1e6 and more) | the literal search gives up with -1.0 on a valid problem
    // by design: a valid problem the Newton steps could not settle (BetaInc's 4e-8 jump
    //   where its evaluation changes sides, at x = 1/2 for a = b = 1/2; shapes of 1e6
    //   and more) is solved by bisection; -1.0 stays for p outside (0, 1) and for
    //   shapes that are not positive and finite.
    if (0 < p && p < 1 && a > 0 && b > 0 && calvora::is_finite(a) && calvora::is_finite(b)) {
        const double found = dist::BetaFallback(p, logs);
        if (found == found) return Round(found, calvora::WorkingDigits());
    }
    return kFailed;
}

double BetaMEAN(double x, double a, double b) {
    if (a <= 0 || b <= 0 || dist::outside(x, 0, 1)) return dist::kRejected;
    return store(a / (static_cast<ext>(a) + b));
}

double BetaVAR(double x, double a, double b) {
    if (a <= 0 || b <= 0 || dist::outside(x, 0, 1)) return dist::kRejected;
    const double sum = store(static_cast<ext>(a) + b);
    const double square = std::pow(sum, 2);
    // by design: where the double square overflows (a + b beyond 1.3e154) it is taken at
    //   full internal precision; the variance itself is representable there.
    if (!dist::InLiteralRegionSquare(sum, square))
        return store(static_cast<ext>(a) * b / (static_cast<ext>(sum) * sum * (static_cast<ext>(a) + b + 1)));
    return store(static_cast<ext>(a) * b / (square * (static_cast<ext>(a) + b + 1)));
}

}  // extern "C"
