// calvora/distributions/continuous/gamma_dist.cpp: the gamma (Gam) and chi-square (Chi) distributions
//
// Arguments: gamma (x, shape a, scale b), the variate divided by b; chi-square
//   (x, n), n degrees of freedom, the gamma distribution with shape n/2, scale 2.
// Method: density from GammaLn, cumulative function the incomplete gamma function
//   P(a, x / b).  GamINV scans the variates 0, 0.1, ..., 100 for the first whose
//   probability exceeds p, then bisects the last two grid steps (at most 1001
//   evaluations, tolerance 2.22044604925031e-16 on the probability).  ChiCDF and
//   ChiINV work with the upper tail; ChiINV searches that tail directly where the
//   stored 1 - p has lost p.
// Guards: 0.0 for x < 0; the inverses give 0.0 unless 0 <= p <= 1.  Shapes,
//   scales and degrees of freedom are not tested.
#include <cmath>

#include "calvora/distributions/continuous.h"
#include "calvora/special.h"
#include "distributions/continuous/continuous.hpp"
#include "distributions/guards.hpp"
#include "distributions/continuous/boost_quantiles.hpp"
#include "distributions/continuous/large_shapes.hpp"
#include "special/special.hpp"

#include <boost/math/special_functions/gamma.hpp>

namespace dist = calvora::dist;
using calvora::bits;
using calvora::ext;
using calvora::store;

namespace {

namespace search = calvora::dist::search;

double ChiShape(std::int32_t n) { return store(static_cast<ext>(n) / 2); }

// --- where the literal search holds ------------------------------------------------
// The literal GamINV is right (to the accuracy of GammaInc, whose GammaLn is good to
// about 2e-10) for shapes up to 1e5 and probabilities at least 1e-6 from 0 and 1.
// Beyond, it fails: its tolerance 2.22044604925031e-16 is absolute, so for p below
// about 1e-6 (or 1 - p below it, where GammaInc is 1 - Q) it ends on a midpoint whose
// probability merely lies close to p in absolute terms (GamINV(1e-20, 3, 1) was 0 for
// 3.9e-7, a relative error of 1e-4 from p = 2e-12 on); and from shapes of about 1e5
// the evaluations grow with the root of the shape (GamINV(0.5, 1e7, 1) took 8.5 ms).
// Measured with the quantile sweep (tools/accuracy/quantiles) against MPFR.
constexpr double kLiteralTail = 1e-6;
constexpr double kLiteralShape = 1e5;

bool LiteralRegionGamma(double p, double a, double b) {
    if (!(0 < p && p < 1)) return true;   // conventions: 0, +inf, NaN and the rejections
    if (!(a > 0 && b > 0 && calvora::is_finite(a) && calvora::is_finite(b))) return true;
    return a <= kLiteralShape && p >= kLiteralTail && 1 - static_cast<ext>(p) >= kLiteralTail;
}

// The mended quantile times the scale, rounded as the literal search rounds.
double MendedGamma(double lower, double upper, double a, double b) {
    return Round(store(static_cast<ext>(dist::MendedGammaQuantile(lower, upper, a)) * b), calvora::WorkingDigits());
}

// --- the band of known steps -----------------------------------------------------
// How far GammaInc can stray from P(a, x): measured against Boost.Math in long double
// over 20000 points per shape (tools/accuracy/quantiles/margins.cpp), at most
// 4.5e-16 + 2.8e-12 min(P, 1 - P) for shapes up to 10 and 4.5e-16 + 4.6e-10 min(P,
// 1 - P) up to 1e5 (GammaLn's error, at most 2e-10, multiplies the whole value).  The
// band takes 2e-15 + 1e-10 resp. 1e-8 times min(P, 1 - P): factors 4 and 20 or more.
double GammaMargin(double a, double q) {
    const double rel = a <= 10 ? 1e-10 : 1e-8;
    return 2e-15 + rel * std::fmin(q, 1 - q);
}

// The variates outside of which GamINV's comparisons with p are known: below it the
// computed P(a, x / b) lies short of p, above it beyond p, both by more than the margin
// and so by more than the tolerance.  With the margin mu(q) at q = p, points whose true
// P is below p - 2 mu lie below p - mu once GammaInc's error is added (mu changes by a
// factor of at most 1 + 1e-8 between p and p - 2 mu); the quantiles of p -+ 2 mu come
// from Boost.Math (good to a few units in the last place), widened by 1e-12 relative.
search::Band GammaBand(double p, double a, double b) {
    const double mu = GammaMargin(a, p);
    search::Band band;
    const double lo = p - 2 * mu, hi = p + 2 * mu;
    const auto quantile = [a](double q) { return dist::Guarded([=] { return boost::math::gamma_p_inv(a, q, calvora::BoostPolicy()); }); };
    if (lo > 0) band.below = store(quantile(lo) * static_cast<ext>(b) * (1 - 1e-12L));
    if (hi < 1) band.above = store(quantile(hi) * static_cast<ext>(b) * (1 + 1e-12L));
    if (!(band.below == band.below)) band.below = -dist::kInf;   // no estimate: every step evaluates
    if (!(band.above == band.above)) band.above = dist::kInf;
    return band;
}

// GamINV for 0 <= p < 1 in the literal region: the grid bracket and the bisection,
// their far steps decided by the band.
double LiteralGamInv(double p, double a, double b) {
    const calvora::GammaIncLogs logs = calvora::PrepareGammaInc(a);
    const auto cdf = [&logs, b](double v) { return calvora::GammaIncWith(store(v / static_cast<ext>(b)), logs); };
    const bool valid = a > 0 && b > 0 && calvora::is_finite(a) && calvora::is_finite(b);
    const search::Band band = 0 < p && valid ? GammaBand(p, a, b) : search::Band{};
    const search::Bracket br = search::GridBracket(
        cdf(0), band.below, cdf, [p](double c) { return c > p; }, [p](double c) { return c < p; });
    return dist::GamBisection(p, logs, b, br.lo, br.hi, band);
}

}  // namespace

namespace calvora::dist {

bool InLiteralRegionGamma(double p, double a, double b) noexcept { return LiteralRegionGamma(p, a, b); }

bool InLiteralRegionChi(double p, std::int32_t n) noexcept {
    const double lower = store(1 - static_cast<ext>(p));
    return !(n >= 1 && 0 < p && p <= 1 && (lower == 1 || !LiteralRegionGamma(lower, ChiShape(n), 2)));
}

// Up to shapes of 1e6 Boost.Math's inverse of P (or of Q, the upper tail, when that is
// the smaller); beyond, where Boost's root finding takes milliseconds in the tails (and
// fails from 1e18), the uniform asymptotic expansion (large_shapes.hpp), which agrees
// with Boost in long double to 1e-16 from 1e6 on.
// note: far in the lower tail, where the quantile lies below 1e-10, P(a, x) =
//   x^a / Gamma(a + 1) (1 - a x / (a + 1) + ...) is inverted directly, x0 (1 + x0 / (a +
//   1)) with x0 = (p Gamma(a + 1))^(1/a), good to x0^2; Boost's root finding takes up to
//   16 ms there (GamINV(1e-12, 0.1, 100), whose quantile is 6e-119).
double MendedGammaQuantile(double lower, double upper, double a) noexcept {
    if (a > 1e6) return LargeGammaQuantile(lower, upper, a);
    if (lower <= upper) {
        const ext x0 = std::exp((std::log(static_cast<ext>(lower)) + std::lgamma(static_cast<ext>(a) + 1)) / a);
        if (x0 < 1e-10L) return store(x0 * (1 + x0 / (a + 1.0L)));
    }
    return Guarded([=] {
        return lower <= upper ? boost::math::gamma_p_inv(a, lower, BoostPolicy())
                              : boost::math::gamma_q_inv(a, upper, BoostPolicy());
    });
}

double GamBisection(double p, const GammaIncLogs &logs, double b, double lo, double hi,
                    const search::Band &band) noexcept {
    const auto cdf = [&logs, b](double m) { return GammaIncWith(store(m / static_cast<ext>(b)), logs); };
    search::GamPolicy<decltype(cdf)> pol{p, cdf, band, {kGamTolerance, false}, kGamSteps};
    return search::Bisect(pol, lo, hi);
}

}  // namespace calvora::dist

extern "C" {

double GamPDF(double x, double a, double b) {
    if (x < 0) return dist::kRejected;
    // by design: the limit 0 at x = +inf (the exponent is inf - inf there).
    if (x == dist::kInf && a == a && b > 0) return 0.0;
    // by design: at x = 0 the density takes its limit: 0 for a > 1, 1/b for a = 1,
    //   +inf for a < 1 (the term (a - 1) ln x is dropped for a = 1, and e^(+-inf)
    //   is its limit).
    const ext shape_term = (x == 0 && a == 1) ? 0.0L : (static_cast<ext>(a) - 1) * dist::ln(x);
    const ext t = shape_term - x / static_cast<ext>(b) - a * static_cast<ext>(dist::ln(b)) - GammaLn(a);
    return store(dist::exp_lim(t));
}

double GamCDF(double x, double a, double b) {
    if (x < 0) return dist::kRejected;
    return calvora::GammaInc(a, store(x / static_cast<ext>(b)));
}

double GamINV(double p, double a, double b) {
    if (dist::probability_rejected(p)) return dist::kRejected;
    // by design: a NaN probability has no quantile (the scan would end on 0.0).
    if (p != p) return dist::kNaN;
    // by design: the quantile of probability 1 is +inf (the scan would end on 0.0).
    if (p == 1) return dist::kInf;
    if (!LiteralRegionGamma(p, a, b)) return MendedGamma(p, store(1 - static_cast<ext>(p)), a, b);
    // by design: a quantile above the grid is searched for upwards, doubling the upper
    //   end from 100 until its probability exceeds p, then bisected by the same rule
    //   and tolerance (the grid alone would end the search on 0.0).
    return LiteralGamInv(p, a, b);
}

double GamMEAN(double x, double a, double b) {
    if (x < 0) return dist::kRejected;
    return store(static_cast<ext>(a) * b);
}

double GamVAR(double x, double a, double b) {
    if (x < 0) return dist::kRejected;
    return store(static_cast<ext>(a) * b * b);
}

double ChiPDF(double x, int32_t n) {
    if (x < 0) return dist::kRejected;
    return GamPDF(x, ChiShape(n), 2);
}

double ChiCDF(double x, int32_t n) {
    if (x < 0) return dist::kRejected;
    return store(1 - static_cast<ext>(GamCDF(x, ChiShape(n), 2)));
}

double ChiINV(double p, int32_t n) {
    if (dist::probability_rejected(p)) return dist::kRejected;
    const double lower = store(1 - static_cast<ext>(p));
    // by design: where GamINV(1 - p) is mended, the quantile comes from p itself, the
    //   upper tail (below about 1.1e-16 the stored 1 - p is 1 and has lost p altogether:
    //   ChiINV(1e-20, 1000) is about 1500, not +inf).  p = 0 keeps +inf, and so do n < 1,
    //   which have no distribution.
    if (!calvora::dist::InLiteralRegionChi(p, n)) return MendedGamma(lower, p, ChiShape(n), 2);
    return GamINV(lower, ChiShape(n), 2);
}

double ChiMEAN(double x, int32_t n) {
    if (x < 0) return dist::kRejected;
    return n;
}

double ChiVAR(double x, int32_t n) {
    if (x < 0) return dist::kRejected;
    return calvora::wrap_mul32(2, n);   // doubled as a 32-bit integer, wrapping
}

}  // extern "C"
