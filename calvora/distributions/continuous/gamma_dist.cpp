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

#include <boost/math/special_functions/log1p.hpp>

#include "calvora/distributions/continuous.h"
#include "special/boost_policy.hpp"
#include "calvora/special.h"
#include "distributions/continuous/continuous.hpp"
#include "distributions/guards.hpp"
#include "special/special.hpp"

namespace dist = calvora::dist;
using calvora::bits;
using calvora::ext;
using calvora::store;

namespace {

constexpr int kGridEnd = 1000;      // grid indices 0 .. 1000, step 0.1
constexpr double kGridTop = 100;    // the variate at the last grid index

double GridPoint(int k) { return store(static_cast<ext>(k) / 10); }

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

// The x whose upper tail Q(n/2, x/2) is p, found like GamINV's quantile but on the
// tail itself: the first grid point whose tail is below p (then doubling from 100
// upwards), the bracket from two grid steps below it, and the bisection with
// GamINV's counter and rounding, its tolerance taken relative to p.  For the p that
// 1 - p does not keep.
double ChiUpperQuantile(double p, std::int32_t n) {
    const calvora::GammaIncLogs logs = calvora::PrepareGammaInc(ChiShape(n));
    const auto tail = [&logs](double v) { return calvora::GammaIncUpperWith(store(v / 2.0L), logs); };
    double lo = 0, hi = 0;
    bool bracketed = false;
    double prev = tail(0);
    for (int k = 0; k <= kGridEnd; ++k) {
        const double q = tail(GridPoint(k));
        if (q < p) {
            hi = GridPoint(k);
            bracketed = true;
            break;
        }
        if (prev > p) lo = store((static_cast<ext>(k) - 1) / 10);
        prev = q;
    }
    for (double below = kGridTop, up = 2 * kGridTop; !bracketed && up <= std::numeric_limits<double>::max();
         below = up, up *= 2) {
        if (tail(up) < p) {
            lo = below;
            hi = up;
            bracketed = true;
        }
    }
    double mid = 0;
    for (int it = 1;; ++it) {
        mid = store((static_cast<ext>(lo) + hi) / 2);
        const double q = tail(mid);
        const std::uint64_t lo0 = bits(lo), hi0 = bits(hi);
        if (q < p) hi = mid; else lo = mid;
        // note: the tolerance is relative here: p itself lies below the absolute one.
        if (!(std::fabs(static_cast<ext>(q) - p) >= dist::kGamTolerance * p) || it > dist::kGamSteps) break;
        if (bits(lo) == lo0 && bits(hi) == hi0) break;
    }
    return Round(mid, calvora::WorkingDigits());
}

}  // namespace

namespace calvora::dist {

bool InLiteralRegionGamPdf(double x, double a, double b) noexcept {
    return !(a > kLiteralDensityShapeMax && is_finite(a) && x > 0 && is_finite(x) && b > 0 && is_finite(b));
}

bool InLiteralRegionChiCdf(double literal) noexcept { return !(literal < kLiteralUpperTailMin); }

double GamBisection(double p, const GammaIncLogs &logs, double b, double lo, double hi) noexcept {
    double mid = 0;
    for (int it = 1;; ++it) {
        mid = store((static_cast<ext>(lo) + hi) / 2);
        const double c = GammaIncWith(store(mid / static_cast<ext>(b)), logs);
        const std::uint64_t lo0 = bits(lo), hi0 = bits(hi);
        if (c > p) hi = mid; else lo = mid;
        // A NaN difference ends the search at once.
        if (!(std::fabs(static_cast<ext>(c) - p) >= kGamTolerance) || it > kGamSteps) break;
        // note: unchanged ends give the same midpoint and probability until the step
        //   limit, so the search ends here with the midpoint it would end with.
        if (bits(lo) == lo0 && bits(hi) == hi0) break;
    }
    return Round(mid, WorkingDigits());
}

}  // namespace calvora::dist

extern "C" {

double GamPDF(double x, double a, double b) {
    if (x < 0) return dist::kRejected;
    // by design: the limit 0 at x = +inf (the exponent is inf - inf there).
    if (x == dist::kInf && a == a && b > 0) return 0.0;
    if (!dist::InLiteralRegionGamPdf(x, a, b)) return GammaDensityMended(x, a, b);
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

    // Every evaluation has the shape a: its GammaLn values are formed once.
    const calvora::GammaIncLogs logs = calvora::PrepareGammaInc(a);
    double lo = 0, hi = 0;
    bool bracketed = false;
    double prev = calvora::GammaIncWith(store(0 / static_cast<ext>(b)), logs);
    for (int k = 0; k <= kGridEnd; ++k) {
        const double c = calvora::GammaIncWith(store(GridPoint(k) / static_cast<ext>(b)), logs);
        if (c > p) {
            hi = GridPoint(k);
            bracketed = true;
            break;
        }
        if (prev < p) lo = store((static_cast<ext>(k) - 1) / 10);
        prev = c;
    }
    if (!bracketed) {
        // by design: a quantile above the grid is searched for upwards, doubling the
        //   upper end from 100 until its probability exceeds p, then bisected by the
        //   same rule and tolerance (the grid alone would end the search on 0.0).
        double below = kGridTop;
        for (double up = 2 * kGridTop; up <= std::numeric_limits<double>::max(); up *= 2) {
            if (calvora::GammaIncWith(store(up / static_cast<ext>(b)), logs) > p) {
                lo = below;
                hi = up;
                bracketed = true;
                break;
            }
            below = up;
        }
        // No finite upper end (parameters for which the probability never exceeds p):
        // the grid's own bracket stays.
    }
    return dist::GamBisection(p, logs, b, lo, hi);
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
    const double literal = store(1 - static_cast<ext>(GamCDF(x, ChiShape(n), 2)));
    // The upper tail itself where 1 - P has lost it (ChiCDF(300, 89) was 0 for 1.15e-24).
    if (!dist::InLiteralRegionChiCdf(literal) && n >= 1)
        return calvora::GammaIncUpperWith(store(x / 2.0L), calvora::PrepareGammaInc(ChiShape(n)));
    return literal;
}

double ChiINV(double p, int32_t n) {
    if (dist::probability_rejected(p)) return dist::kRejected;
    const double lower = store(1 - static_cast<ext>(p));
    // by design: below about 1.1e-16 the stored 1 - p is 1 and GamINV would answer
    //   +inf for a finite quantile (ChiINV(1e-20, 1000) is about 1500); there the
    //   quantile is searched on the upper tail itself.  p = 0 keeps +inf, and so do
    //   n < 1, which have no distribution.
    if (lower == 1 && p > 0 && n >= 1) return ChiUpperQuantile(p, n);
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
