// calvora/distributions/continuous/continuous.hpp: internals shared by the continuous distributions
//
// The searches behind TINV, FINV, BetaINV and GamINV, the cumulative functions
// they search, and the exponential with its limits.  Every search here stops as
// soon as it reaches a state that repeats itself: from there on each further step
// would compute exactly the same values, so stopping changes no result.
#ifndef CALVORA_DISTRIBUTIONS_CONTINUOUS_CONTINUOUS_HPP
#define CALVORA_DISTRIBUTIONS_CONTINUOUS_CONTINUOUS_HPP

#include <cmath>
#include <cstdint>
#include <limits>

#include "calvora/arith.h"
#include "frame/numenv.hpp"
#include "special/logexp.hpp"
#include "special/special.hpp"

namespace calvora::dist {

inline constexpr double kInf = std::numeric_limits<double>::infinity();
inline constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// e^t with its limits at t = -inf (0) and t = +inf (+inf); the plain exponential
// is NaN there (its split into whole part and fraction meets inf - inf).
inline ext exp_lim(ext t) noexcept {
    if (t == -std::numeric_limits<ext>::infinity()) return 0.0L;
    if (t == std::numeric_limits<ext>::infinity()) return std::numeric_limits<ext>::infinity();
    return env::exp(t);
}

using special::ln;   // extended logarithm, handed back as a double

// --- where the closed forms keep their literal bits --------------------------------
bool InLiteralRegionNormInv(double p) noexcept;   // p outside (0, 1e-4): 2p - 1 keeps p
bool InLiteralRegionNormCdf(double z) noexcept;   // erf argument z >= -2.2

// Whether the F density's partial results are normal numbers and d1 + d2 <= 2e5.
bool InLiteralRegionFPdf(double c, double r1, double r2, double den, double d1, double d2) noexcept;

// Whether the gamma density keeps its literal bits: shapes up to 1e5 (and arguments
// that are not positive and finite).
bool InLiteralRegionGamPdf(double x, double a, double b) noexcept;
// Whether ChiCDF's 1 - P is kept: from 1e-6 on.
bool InLiteralRegionChiCdf(double literal) noexcept;
// Whether the t density keeps its literal bits: n up to 1e5.
bool InLiteralRegionTPdf(std::int32_t n) noexcept;
// Whether TCDF's variate (x + r) / (2 r), r = sqrt(x^2 + n), keeps its digits: x >= -3e4.
bool InLiteralRegionTCdf(double x) noexcept;
// Whether FCDF's variate keeps the digits of the upper tail it feeds.
bool InLiteralRegionFCdf(double u, double y, double d2) noexcept;

// Whether 1 - e^(-t), ln(1 - p), (1 + r) / (1 - r) and e^(2z) - 1 keep their digits:
// |t| >= 1e-5.
inline constexpr double kLiteralSmallArgument = 1e-5;
bool InLiteralRegionSmallArgument(ext t) noexcept;
// Whether the Weibull functions keep their literal bits: shapes k up to 10 (the power
// (lambda x)^k of the stored lambda x carries k 2^-53, times the power in the
// exponential), a finite power and, for the cumulative function, one of 1e-5 or more.
bool InLiteralRegionWeibull(double k, double power) noexcept;

// --- the bisection of TINV and FINV -------------------------------------------
inline constexpr double kBracketEnd = 1.44115188075856e+17;   // 2^57 + 128
inline constexpr double kBisectTolerance = 2.22044604925031e-16;

// Halves [lo, hi] towards the point where cdf reaches p, for at most 2^D - 1 steps
// (D = WorkingDigits) or until 100 |p - c| < 2.22044604925031e-16, and returns the
// upper end rounded to D decimals.
// note: a step that leaves both ends unchanged repeats forever (the midpoint and
//   its probability depend on the ends alone), so the loop ends there with the
//   result the full step budget would give.
// by design: for 0 < p < 1 a midpoint that matches p ends the search with that
//   midpoint.  When its probability is not above p it became the lower end, and the
//   upper end may still lie far off (FINV(0.999, 2, 3) would be 149 for 148.5);
//   above p the two agree.  At p = 0 and p = 1 the upper end stays the result.
template <class Cdf>
double SharedBisection(double p, double lo, double hi, Cdf cdf) noexcept {
    const std::int32_t d = WorkingDigits();
    const double limit = std::pow(2.0, d) - 1;
    for (double it = 1;; ++it) {
        const double m = store((static_cast<ext>(hi) + lo) / 2);
        const double c = cdf(m);
        const std::uint64_t lo0 = bits(lo), hi0 = bits(hi);
        if (c > p) hi = m; else lo = m;
        if (100 * std::fabs(static_cast<ext>(p) - c) < kBisectTolerance) return Round(0 < p && p < 1 ? m : hi, d);
        if (it >= limit) break;
        if (bits(lo) == lo0 && bits(hi) == hi0) break;
    }
    return Round(hi, d);
}

// F(m) of TINV's search: the t cumulative function at m, with x * x as pow(m, 2).
double TSearchCdf(double m, std::int32_t n) noexcept;
// F(m) of FINV's search: BetaInc(d1 m / (d1 m + d2), d1 / 2, d2 / 2).
double FSearchCdf(double m, double d1, double d2) noexcept;

// --- beta ------------------------------------------------------------------------
// x^(a-1) (1-x)^(b-1) / B(a, b), the first power stored before the product, the
// product stored before the division; no guards.
double BetaDensity(double x, double a, double b) noexcept;
// The same with B(a, b) given.
double BetaDensity(double x, double a, double b, double beta) noexcept;
// Whether the literal density's partial results (x^(a-1), the product, B(a, b)) are
// normal numbers and a + b is at most 1e5.
bool InLiteralRegionBetaPdf(double first, double product, double beta, double a, double b) noexcept;
// The density for 0 < x < 1 and positive finite shapes from Stirling's series.
double BetaDensityMended(double x, double a, double b) noexcept;
// Coarse bisection on [0, 1] from x for the point where BetaInc reaches p, ending
// when the bracket is at most wx wide or BetaInc is within wp of p.
double BetaStart(double x, double p, double a, double b, double wx, double wp) noexcept;

// --- gamma ------------------------------------------------------------------------
inline constexpr double kGamTolerance = 2.22044604925031e-16;
inline constexpr int kGamSteps = 1000;   // the bisection stops once its counter passes this

// GamINV's bisection on [lo, hi] with its counter, tolerance and rounding; `logs`
// holds the GammaLn values of the shape a.
double GamBisection(double p, const GammaIncLogs &logs, double b, double lo, double hi) noexcept;

}  // namespace calvora::dist

#endif
