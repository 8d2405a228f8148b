// calvora/distributions/continuous/gamma_dist.cpp: the gamma (Gam) and chi-square (Chi) distributions
//
// Arguments: gamma (x, shape a, scale b), the variate divided by b; chi-square
//   (x, n), n degrees of freedom, the gamma distribution with shape n/2, scale 2.
// Method: density from GammaLn, cumulative function the incomplete gamma function
//   P(a, x / b).  GamINV scans the variates 0, 0.1, ..., 100 for the first whose
//   probability exceeds p, then bisects the last two grid steps (at most 1001
//   evaluations, tolerance 2.22044604925031e-16 on the probability), its far grid
//   points and steps decided from a band around Boost.Math's quantile of a model of
//   the computed function (search.hpp).  ChiCDF and ChiINV work with the upper tail.
//   Beyond the literal region (shapes above 1e5, p or 1 - p below 1e-6) the quantile
//   itself: Boost.Math, the far lower tail's series inverted, the uniform asymptotic
//   expansion from shapes of 1e6 (large_shapes.hpp); ChiINV takes it from the upper
//   tail p.
// Guards: 0.0 for x < 0; the inverses give 0.0 unless 0 <= p <= 1.  Shapes,
//   scales and degrees of freedom are not tested.
#include <cmath>

#include <boost/math/special_functions/log1p.hpp>

#include "calvora/distributions/continuous.h"
#include "special/boost_policy.hpp"
#include "calvora/special.h"
#include "distributions/continuous/continuous.hpp"
#include "distributions/continuous/gamma_model.hpp"
#include "distributions/guards.hpp"
#include "frame/lgamma.hpp"
#include "distributions/continuous/boost_quantiles.hpp"
#include "distributions/continuous/large_shapes.hpp"
#include "special/special.hpp"

#include <boost/math/special_functions/gamma.hpp>

namespace dist = calvora::dist;
namespace env = calvora::env;
using calvora::bits;
using calvora::ext;
using calvora::store;

namespace {

namespace search = calvora::dist::search;

double ChiShape(std::int32_t n) { return store(static_cast<ext>(n) / 2); }

// note: the literal density forms (a - 1) ln x from a logarithm rounded to double and
//   subtracts GammaLn(a), stored at about a ln a: its exponent carries about
//   2 a ln(a) 2^-53, 2.5e-10 at a = 1e5 and 3e-9 at 1e6.  Up to 1e5 its bits are kept.
constexpr double kLiteralDensityShapeMax = 1e5;
// note: the literal upper tail 1 - P keeps only the absolute digits of P: below 1e-6
//   its relative error passes 1.1e-10, and from 1.1e-16 down it is 0.
constexpr double kLiteralUpperTailMin = 1e-6;

// z^(a-1) e^-z / (b Gamma(a)), z = x / b, as sqrt(a / 2 pi) e^(a log1pmx((z - a) / a) - s(a)) / (b z),
// s Stirling's error: keeps its digits at every shape.
double GammaDensityMended(double x, double a, double b) {
    const ext z = x / static_cast<ext>(b);
    const ext s = (z - a) / a;
    if (!(s > -1)) return 0.0;
    const ext t = static_cast<ext>(a) * boost::math::log1pmx(s, calvora::BoostPolicy()) - calvora::StirlingError(a);
    return store(std::sqrt(a / 6.283185307179586L) * std::exp(t) / (b * z));
}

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
// What GammaInc computes is, up to rounding and truncation, the true function with
// GammaLn's error as a constant factor: kappa_s P(a, v) where the series is taken
// (v <= 1 or v < a), 1 - kappa_f Q(a, v) where the continued fraction is, with
// kappa_s = Gamma(a + 1) / e^GammaLn(a + 1) and kappa_f = Gamma(a) / e^GammaLn(a)
// (lgammal gives the true values; GammaLn's own error reaches 2e-10).  How far the
// computed value strays from that model was measured against Boost.Math in long
// double (tools/accuracy/quantiles/margins.cpp), 20000 points per shape from 0.001 to 1e5 (x moved by up to 1e-9 relative off
// the quantiles of p in [1e-6, 1 - 1e-6]): at most 1e-15 + 5.4e-14 min(q, 1 - q) from
// a = 0.01 to 100 (at a = 0.001 1.1e-15 absolute, where the tail is 2.6e-4) and 1e-15
// + 9e-16 a min(q, 1 - q) above (the rounding of ln x, times a).  The band takes
// mu(q) = 2e-15 + max(1e-12, 2e-14 a) min(q, 1 - q): factors 2 and 18 or more.
double GammaMargin(double a, double q) {
    return 2e-15 + std::fmax(1e-12, 2e-14 * a) * std::fmin(q, 1 - q);
}

// The variates outside of which GamINV's comparisons with p are known.  For each
// model the crossing v* of p comes from Boost.Math (good to a few units in the last
// place; 1e-14 relative is allowed), and the points farther from it than twice
// 2 mu / (kappa density(v*)) (twice: the density changes by far less than half over
// such a stretch) lie beyond p -+ 2 mu in the model and so beyond p -+ mu computed,
// farther from p than the tolerance.  Each model holds only on its side of the switch
// B = max(a, 1) (taken 1e-15 relative wide): a side whose model has no crossing on it
// is known throughout.  The band is converted to the variate x = v b with 1e-15 to
// spare for the stored quotient x / b.
search::Band GammaBand(double p, const calvora::GammaIncLogs &logs, double b) {
    using L = long double;
    const double a = logs.a;
    const double mu = GammaMargin(a, p);
    // (ln Gamma(a + 1) as ln Gamma(a) + ln a: the sum's rounding is that of lgammal's
    // value, a relative 2^-64 of it in kappa_s)
    const L lga = calvora::lgamma_ext(static_cast<L>(a));
    const L ks = std::exp(lga + std::log(static_cast<L>(a)) - logs.lg_a1);
    const L kf = std::exp(lga - logs.lg_a);
    // (the density only sizes the band, which has a factor 2 to spare: doubles)
    const double lgd = static_cast<double>(lga);
    const auto density = [a, lgd](double v) -> L { return std::exp((a - 1) * std::log(v) - v - lgd); };
    const L switch_at = std::fmax(a, 1.0);
    const L bm = switch_at * (1 - 1e-15L), bp = switch_at * (1 + 1e-15L);
    const L inf = std::numeric_limits<L>::infinity();
    search::Band band;
    // Each side's share of the band: where the computed values lie below p (below it)
    // and above p (beyond it).  A side whose model has its crossing on it takes the
    // crossing's stretch; a side whose model has none is known throughout.
    L s_below = 0, s_above = 0, f_below = 0, f_above = 0;
    const auto series_from_inverse = [&] {
        const double vs = dist::Guarded([&] { return boost::math::gamma_p_inv(a, static_cast<double>(p / ks), calvora::BoostPolicy()); });
        const L ws = 4 * mu / (ks * density(vs)) + 1e-14L * vs;
        if (!(ws == ws && ws >= 0)) return false;
        s_below = vs - ws >= bp ? inf : vs - ws;
        s_above = vs + ws >= bm ? bp : vs + ws;
        return true;
    };
    const auto fraction_from_inverse = [&] {
        const double vf = dist::Guarded([&] {
            return boost::math::gamma_q_inv(a, static_cast<double>((1 - static_cast<L>(p)) / kf), calvora::BoostPolicy());
        });
        const L wf = 4 * mu / (kf * density(vf)) + 1e-14L * vf;
        if (!(wf == wf && wf >= 0)) return false;
        f_below = vf - wf <= bp ? bm : vf - wf;
        f_above = vf + wf <= bm ? -inf : vf + wf;
        return true;
    };
    // Whether a side is known throughout, from both models at the switch (each model is
    // monotone, and every point of the series' side lies at or below B, every point of
    // the fraction's at or above it): P(a, B) from Boost.Math once, its error (a few
    // units in the last place) well inside the one mu added to the 2 mu of the
    // stretches.  Then that side's inverse is not asked for.
    const L p_switch = dist::Guarded([&] { return boost::math::gamma_p(a, static_cast<double>(switch_at), calvora::BoostPolicy()); });
    const bool series_below = ks * p_switch < p - 3 * mu;
    const bool fraction_above = 1 - kf * (1 - p_switch) > p + 3 * mu;
    if (series_below) {
        s_below = inf;
        s_above = bp;
    } else if (!series_from_inverse()) {
        return band;   // no estimate: every step evaluates
    }
    if (fraction_above) {
        f_below = bm;
        f_above = -inf;
    } else if (!fraction_from_inverse()) {
        return band;
    }
    const L below = std::fmin(s_below, f_below);
    const L above = std::fmax(s_above, f_above);
    if (below > 0 && below < inf) band.below = store(below * b * (1 - 1e-15L));
    if (above > 0 && above < inf) band.above = store(above * b * (1 + 1e-15L));
    return band;
}

// GamINV for 0 <= p < 1 in the literal region: the grid bracket and the bisection,
// their far steps decided by the band.
double LiteralGamInv(double p, double a, double b) {
    const calvora::GammaIncLogs logs = calvora::PrepareGammaInc(a);
    const auto cdf = [&logs, b](double v) { return calvora::GammaIncWith(store(v / static_cast<ext>(b)), logs); };
    const bool valid = a > 0 && b > 0 && calvora::is_finite(a) && calvora::is_finite(b);
    const search::Band band = 0 < p && valid ? GammaBand(p, logs, b) : search::Band{};
    const search::Bracket br = search::GridBracket(band, cdf, [p](double c) { return c > p; }, [p](double c) { return c < p; });
    return dist::GamBisection(p, logs, b, br.lo, br.hi, band);
}

}  // namespace

namespace calvora::dist {

// compat GamPDF.large-shape: GamPDF, ChiPDF | a > 1e5 (ChiPDF: n > 2e5) | (a - 1) ln x from a stored logarithm minus GammaLn(a) carries 2 a ln(a) 2^-53: 3e-9 relative at a = 1e6
bool InLiteralRegionGamPdf(double x, double a, double b) noexcept {
    return !(a > kLiteralDensityShapeMax && is_finite(a) && x > 0 && is_finite(x) && b > 0 && is_finite(b));
}

// compat ChiCDF.upper-tail: ChiCDF | upper tails below 1e-6 (x far above n) | 1 - P keeps only P's absolute digits: ChiCDF(300, 89) was 0 for 1.15e-24
bool InLiteralRegionChiCdf(double literal) noexcept { return !(literal < kLiteralUpperTailMin); }

// compat GamINV.region: GamINV | a > 1e5, p < 1e-6 or p > 1 - 1e-6 | the bisection's tolerance is absolute, so small tails end on a merely close midpoint (GamINV(1e-20, 3, 1) was 0 for 3.9e-7), and large shapes take milliseconds
bool InLiteralRegionGamma(double p, double a, double b) noexcept { return LiteralRegionGamma(p, a, b); }

// compat ChiINV.region: ChiINV | n > 2e5, p < 1e-6 or p > 1 - 1e-6 | the quantile of the stored 1 - p, searched as GamINV's, keeps too little of a small p (below 1.1e-16 nothing at all)
bool InLiteralRegionChi(double p, std::int32_t n) noexcept {
    const double lower = store(1 - static_cast<ext>(p));
    return !(n >= 1 && 0 < p && p <= 1 && (lower == 1 || !LiteralRegionGamma(lower, ChiShape(n), 2)));
}

// Up to shapes of 1e6 Boost.Math's inverse of P (or of Q, the upper tail, when that is
// the smaller); beyond, where Boost's root finding takes milliseconds in the tails (and
// fails from 1e18), the uniform asymptotic expansion (large_shapes.hpp), which agrees
// with Boost in long double to 1e-16 from 1e6 on.
// note: far in the lower tail, where the quantile lies below 1e-7, P(a, x) =
//   x^a / Gamma(a + 1) (1 - a x / (a + 1) + ...) is inverted directly, x0 (1 + x0 / (a +
//   1)) with x0 = (p Gamma(a + 1))^(1/a), good to x0^2 (1e-14); Boost's root finding takes up to
//   16 ms there (GamINV(1e-12, 0.1, 100), whose quantile is 6e-119).
double MendedGammaQuantile(double lower, double upper, double a) noexcept {
    if (a > 1e6) return LargeGammaQuantile(lower, upper, a);
    if (lower <= upper) {
        const ext x0 = std::exp((std::log(static_cast<ext>(lower)) + calvora::lgamma_ext(static_cast<ext>(a) + 1)) / a);
        if (x0 < 1e-7L) return store(x0 * (1 + x0 / (a + 1.0L)));
    }
    return Guarded([=] {
        return lower <= upper ? boost::math::gamma_p_inv(a, lower, BoostPolicy())
                              : boost::math::gamma_q_inv(a, upper, BoostPolicy());
    });
}

double GamBisection(double p, const GammaIncLogs &logs, double b, double lo, double hi,
                    const search::Band &band) noexcept {
    // The steps near the crossing are decided from the points evaluated (gamma_model.hpp).
    const auto variate = [b](double m) { return store(m / static_cast<ext>(b)); };
    GamModelPolicy<decltype(variate)> pol(p, variate, logs, band, {kGamTolerance, false}, kGamSteps);
    return search::Bisect(pol, lo, hi);
}

}  // namespace calvora::dist

extern "C" {

double GamPDF(double x, double a, double b) {
    if (dist::negative(x)) return dist::kRejected;
    // by design: the limit 0 at x = +inf (the exponent is inf - inf there).
    if (x == dist::kInf && a == a && b > 0) return 0.0;
    if (!dist::InLiteralRegionGamPdf(x, a, b)) return GammaDensityMended(x, a, b);
    // by design: at x = 0 the density takes its limit: 0 for a > 1, 1/b for a = 1,
    //   +inf for a < 1 (the term (a - 1) ln x is dropped for a = 1, and e^(+-inf)
    //   is its limit).
    const ext shape_term = (x == 0 && a == 1) ? 0.0L : (static_cast<ext>(a) - 1) * dist::ln_stored(x);
    const ext t = shape_term - x / static_cast<ext>(b) - a * static_cast<ext>(dist::ln_stored(b)) - GammaLn(a);
    return store(env::exp_lim(t));
}

double GamCDF(double x, double a, double b) {
    if (dist::negative(x)) return dist::kRejected;
    return calvora::GammaInc(a, store(x / static_cast<ext>(b)));
}

double GamINV(double p, double a, double b) {
    if (dist::probability_rejected(p)) return dist::kRejected;
    // by design: a NaN probability has no quantile (the scan would end on 0.0).
    if (p != p) return dist::kNaN;
    // by design: the quantile of probability 1 is +inf (the scan would end on 0.0).
    if (p == 1) return dist::kInf;
    if (!LiteralRegionGamma(p, a, b)) return MendedGamma(p, store(1 - static_cast<ext>(p)), a, b);
    // compat GamINV.above-grid: GamINV | quantiles above 100 b, and p = 1 | the literal grid ends at 100 b and the search then ends on 0.0: the quantile searched for upwards instead (+inf for p = 1)
    // by design: a quantile above the grid is searched for upwards, doubling the upper
    //   end from 100 until its probability exceeds p, then bisected by the same rule
    //   and tolerance (the grid alone would end the search on 0.0).
    return LiteralGamInv(p, a, b);
}

double GamMEAN(double x, double a, double b) {
    if (dist::negative(x)) return dist::kRejected;
    return store(static_cast<ext>(a) * b);
}

double GamVAR(double x, double a, double b) {
    if (dist::negative(x)) return dist::kRejected;
    return store(static_cast<ext>(a) * b * b);
}

double ChiPDF(double x, int32_t n) {
    if (dist::negative(x)) return dist::kRejected;
    return GamPDF(x, ChiShape(n), 2);
}

double ChiCDF(double x, int32_t n) {
    if (dist::negative(x)) return dist::kRejected;
    const double literal = store(1 - static_cast<ext>(GamCDF(x, ChiShape(n), 2)));
    // The upper tail itself where 1 - P has lost it (ChiCDF(300, 89) was 0 for 1.15e-24).
    if (!dist::InLiteralRegionChiCdf(literal) && n >= 1)
        return calvora::GammaIncUpperWith(store(x / 2.0L), calvora::PrepareGammaInc(ChiShape(n)));
    return literal;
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
    if (dist::negative(x)) return dist::kRejected;
    return n;
}

double ChiVAR(double x, int32_t n) {
    if (dist::negative(x)) return dist::kRejected;
    return calvora::wrap_mul32(2, n);   // doubled as a 32-bit integer, wrapping
}

}  // extern "C"
