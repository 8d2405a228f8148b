// calvora/distributions/continuous/continuous.hpp: internals shared by the continuous distributions
//
// The searches behind TINV, FINV, BetaINV and GamINV, the cumulative functions
// they search.  Every search here stops as
// soon as it reaches a state that repeats itself: from there on each further step
// would compute exactly the same values, so stopping changes no result.
#ifndef CALVORA_DISTRIBUTIONS_CONTINUOUS_CONTINUOUS_HPP
#define CALVORA_DISTRIBUTIONS_CONTINUOUS_CONTINUOUS_HPP

#include <cmath>
#include <cstdint>
#include <limits>

#include "calvora/arith.h"
#include "distributions/search.hpp"
#include "frame/numenv.hpp"
#include "special/logexp.hpp"
#include "special/special.hpp"

namespace calvora::dist {

inline constexpr double kInf = std::numeric_limits<double>::infinity();
inline constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

using special::ln_stored;   // the extended logarithm, stored as a double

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
// Triangular: the cumulative function's double squares where they do not underflow and
// the falling side's 1 - t where its literal value is at least 1/64 (1 for the rising side);
// TriINV's b - s where that difference keeps |result| >= |b| / 64 or c is not small
// beside b.
bool InLiteralRegionTriCdf(double difference, double square, double literal) noexcept;
bool InLiteralRegionTriInv(double literal, double b, double c) noexcept;
// Whether WeiINV keeps its literal bits: p of 1e-5 or more (ln(1 - p) cancels below),
// shapes from 0.01 (1/k magnifies the rounding of ln(1 - p) below) up to 10, and the
// ends and rejections.
bool InLiteralRegionWeibullInverse(double p, double k) noexcept;
// Whether WeiVAR keeps its literal difference of two Gamma values: shapes up to 10.
bool InLiteralRegionWeibullVariance(double k) noexcept;
// compat variances.square: BetaVAR, FVAR, UniVAR, TriVAR | a + b (BetaVAR), d2 (FVAR), b - a (UniVAR) or a distance between a, b and c (TriVAR) beyond about 1.3e154, the variance itself finite | the double square overflows: 0 or inf for a representable variance
// Whether a variance keeps the double square of `base` it divides or multiplies by:
// wherever that square is finite, or base itself is not.
inline bool InLiteralRegionSquare(double base, double square) noexcept { return is_finite(square) || !is_finite(base); }

// --- the bisection of TINV and FINV -------------------------------------------
inline constexpr double kBracketEnd = 1.44115188075856e+17;   // 2^57 + 128
inline constexpr double kBisectTolerance = search::kSharedTolerance;

// Halves [lo, hi] towards the point where cdf reaches p, for at most 2^D - 1 steps
// (D = WorkingDigits) or until 100 |p - c| < 2.22044604925031e-16, and returns the
// upper end rounded to D decimals (search::SharedPolicy); the steps outside `band`
// are decided without evaluating cdf.
template <class Cdf>
double SharedBisection(double p, double lo, double hi, Cdf cdf, const search::Band &band = {}) noexcept {
    const std::int32_t d = WorkingDigits();
    search::SharedPolicy<Cdf> pol{p, cdf, band, d, std::pow(2.0, d) - 1};
    return search::Bisect(pol, lo, hi);
}

// How far BetaInc can stray from I_x(a, b): measured against Boost.Math in long
// double (tools/accuracy/quantiles/margins.cpp) at 3000 points per pair of shapes
// from 0.05 to 1e4, the shapes of the literal TINV and FINV: at most 4.5e-16 +
// 5.4e-7 min(I, 1 - I) (the continued fraction's tolerance 3e-7 dominates; with one
// shape beyond 1e6 and the other below 0.1 it reaches 5.9e-6, but no band is built
// there).  The bands take 2e-15 + 1e-5 min(I, 1 - I): factors of 4 and 18.  Points
// whose true probability lies below p - 2 mu(p) (above p + 2 mu(p)) are computed
// below p - mu (above p + mu), farther from p than any tolerance.
inline double BetaIncMargin(double q) noexcept { return 2e-15 + 1e-5 * std::fmin(q, 1 - q); }
// The band of a search on I(m) for p, from a quantile function quantile(q) of the true
// distribution (accurate to a few units in the last place), widened by 1e-12 relative.
template <class Quantile>
search::Band BetaIncBand(double p, Quantile quantile) noexcept {
    const double mu = BetaIncMargin(p);
    search::Band band;
    if (p - 2 * mu > 0) {
        const double x = quantile(p - 2 * mu);
        if (x == x) band.below = store(x - std::fabs(static_cast<ext>(x)) * 1e-12L);
    }
    if (p + 2 * mu < 1) {
        const double x = quantile(p + 2 * mu);
        if (x == x) band.above = store(x + std::fabs(static_cast<ext>(x)) * 1e-12L);
    }
    return band;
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
// BetaINV's fallback bisection on [0, 1] for the point whose BetaInc lies closest to
// p, unrounded, its far steps decided from a band where the shapes allow one and the
// steps near the crossing by the model of beta_model.hpp where it can (the logs of
// PrepareBetaInc for the shapes).
double BetaFallback(double p, double a, double b) noexcept;
double BetaFallback(double p, const BetaIncLogs &logs) noexcept;

// The mended beta quantile: x with I_x(a, b) = lower and y = 1 - x with
// 1 - I_x(a, b) = upper, the smaller of the two found directly (so that it keeps its
// digits); for 0 < lower < 1, positive finite shapes.
struct BetaQuantiles {
    double x, y;
};
BetaQuantiles MendedBetaQuantiles(double lower, double upper, double a, double b) noexcept;

// --- gamma ------------------------------------------------------------------------
// The mended gamma quantile: x with P(a, x) = lower, Q(a, x) = upper (the smaller of
// the two decides); for 0 < lower < 1, a > 0 finite.
double MendedGammaQuantile(double lower, double upper, double a) noexcept;

inline constexpr double kGamTolerance = 2.22044604925031e-16;
inline constexpr int kGamSteps = 1000;   // the bisection stops once its counter passes this

// GamINV's bisection on [lo, hi] with its counter, tolerance and rounding; `logs`
// holds the GammaLn values of the shape a; the steps outside `band` are decided
// without evaluating.
double GamBisection(double p, const GammaIncLogs &logs, double b, double lo, double hi,
                    const search::Band &band = {}) noexcept;

// Bounds on BetaInc(x, a, b) without its continued fraction, for the steps of a search
// that are far from p.  BetaInc is bt F / a (1 - bt F / b on the side of 1 - x, the
// shapes exchanged) with the prefactor bt = x^a (1 - x)^b / B(a, b), bounded from a
// double evaluation of its exponent, and F = 2F1(a + b, 1; a + 1; x) = sum over k of
// c_k x^k, c_k = (a + b)_k / (a + 1)_k.  The ratio of its terms, (a + b + k) / (a + 1 +
// k), is at most r_K = max(1, (a + b + K) / (a + 1 + K)) from term K on, so F lies
// between the sum of its first K + 1 terms and that sum plus c_K x^K r_K x / (1 - r_K
// x), wherever r_K x < 1 (always on the side BetaInc takes x).  The computed fraction
// strays from F by its 3e-7 tolerance (beyond these bounds by at most 2.5e-8 relative
// over 2.2e6 random points, shapes 1e-3 to 1e5); the bounds take 1e-5, and the value's
// rounding to a subnormal double.  lo and hi bound bt F / a (lower: the value) or
// bt F / b (the value's complement, before 1 minus it is rounded) where `bounded`.
struct TailBounds {
    bool bounded = false, lower = false;
    ext lo = 0, hi = 0;
};
TailBounds BetaIncTailBounds(double x, const BetaIncLogs &logs) noexcept;

// --- the literal regions --------------------------------------------------------------
// Where each inverse gives the bits of its literal search (the reasons and the
// measurements next to each definition); outside, the mended quantile answers.  F's
// test computes the quantile it needs.
bool InLiteralRegionT(double p, std::int32_t n) noexcept;
bool InLiteralRegionF(double p, double d1, double d2) noexcept;
bool InLiteralRegionGamma(double p, double a, double b) noexcept;
bool InLiteralRegionChi(double p, std::int32_t n) noexcept;
bool InLiteralRegionBeta(double p, double a, double b) noexcept;

}  // namespace calvora::dist

#endif
