// calvora/distributions/continuous/weibull.cpp: WeiPDF, WeiCDF, WeiINV, WeiMEAN, WeiVAR
//
// Arguments (x, lambda, k): lambda multiplies the variate (the scale is 1/lambda),
//   k is the shape.
// Method: closed formulas; the moments from GammaLn.  For shapes above 10, tiny
//   powers and tiny probabilities the same formulas run at full internal precision
//   with expm1 and log1p (InLiteralRegionWeibull).
// Guards: every function gives 0.0 for k <= 0, all but WeiINV also for x < 0;
//   WeiINV gives 0.0 unless 0 <= p <= 1.
#include <cmath>

#include "calvora/distributions/continuous.h"
#include "calvora/special.h"
#include "distributions/continuous/continuous.hpp"
#include "distributions/guards.hpp"
#include "frame/lgamma.hpp"

namespace dist = calvora::dist;
namespace env = calvora::env;
using calvora::ext;
using calvora::store;

namespace {
constexpr double kLiteralShapeMax = 10;
constexpr double kLiteralInverseShapeMin = 0.01;

// note: the variance Gamma(1 + 2/k) - Gamma(1 + 1/k)^2 is a difference of two numbers
//   near 1 that shrinks like (pi^2 / 6) / k^2: from two values good to 1e-16 it keeps
//   about 1e-16 k^2 relative, 7e-15 at k = 10 and 1e-4 at k = 1e6.  Beyond k = 10 it is
//   formed as Gamma(1 + 2t) (1 - e^D), t = 1/k, with D = 2 ln Gamma(1 + t) -
//   ln Gamma(1 + 2t) = sum over n >= 2 of (-1)^n zeta(n) (2 - 2^n) t^n / n, free of
//   the cancellation.
constexpr double kZeta[] = {0, 0, 1.6449340668482264, 1.2020569031595943, 1.0823232337111382,
                            1.0369277551433699, 1.0173430619844491, 1.0083492773819228, 1.0040773561979443,
                            1.0020083928260822, 1.0009945751278181, 1.0004941886041195, 1.0002460865533080,
                            1.0001227133475785, 1.0000612481350587, 1.0000305882363070, 1.0000152822594087};

ext VarianceSeries(ext t) {
    ext sum = 0, power = t;   // t^n
    for (int n = 2; n <= 80; ++n) {
        power *= t;
        const ext zeta = n < 17 ? static_cast<ext>(kZeta[n]) : 1 + std::pow(2.0L, -n) + std::pow(3.0L, -n);
        const ext term = (n % 2 ? -1 : 1) * zeta * (2 - std::pow(2.0L, n)) * power / n;
        sum += term;
        if (std::fabs(term) < 1e-21L * std::fabs(sum)) break;
    }
    return sum;
}
}  // namespace

namespace calvora::dist {
// compat WeiCDF.small-power: WeiPDF, WeiCDF | k > 10, or 0 < (lambda x)^k < 1e-5 | 1 - e^(-(lambda x)^k) cancels for small powers, and beyond k = 10 the power of the stored lambda x carries k 2^-53
bool InLiteralRegionWeibull(double k, double power) noexcept {
    return !(k > kLiteralShapeMax) && is_finite(power) && !(power > 0 && power < kLiteralSmallArgument);
}
// compat WeiINV.small-argument: WeiINV | 0 < p < 1e-5, or k < 0.01, or k > 10 (0 < p < 1) | ln(1 - p) cancels for small p (WeiINV(1e-20, 1, 2) was 0), and 1/k magnifies its rounding for small k
bool InLiteralRegionWeibullInverse(double p, double k) noexcept {
    return !((p < kLiteralSmallArgument || k < kLiteralInverseShapeMin || k > kLiteralShapeMax) && p > 0 && p < 1);
}
// compat WeiVAR.large-shape: WeiVAR | k > 10 | Gamma(1 + 2/k) - Gamma(1 + 1/k)^2 cancels: 1e-4 relative at k = 1e6
bool InLiteralRegionWeibullVariance(double k) noexcept { return !(k > kLiteralShapeMax && is_finite(k)); }
}  // namespace calvora::dist

extern "C" {

double WeiPDF(double x, double lambda, double k) {
    if (k <= 0 || dist::negative(x)) return dist::kRejected;
    // by design: the limit 0 at x = +inf (the product is inf * 0 there).
    if (x == dist::kInf && lambda > 0) return 0.0;
    const double lx = store(static_cast<ext>(lambda) * x);
    const double power = std::pow(lx, k);
    if (!dist::InLiteralRegionWeibull(k, power) && lx > 0 && calvora::is_finite(lx) && lambda > 0) {
        // ln of k lambda (lambda x)^(k-1) e^(-(lambda x)^k), all at full internal precision
        const ext l = static_cast<ext>(lambda) * x, lnl = std::log(l), pk = std::exp(k * lnl);
        return store(std::exp(std::log(static_cast<ext>(k) * lambda) + (k - 1.0L) * lnl - pk));
    }
    return store(static_cast<ext>(k) * lambda * std::pow(lx, store(static_cast<ext>(k) - 1)) *
                 env::exp_lim(-static_cast<ext>(power)));
}

double WeiCDF(double x, double lambda, double k) {
    if (k <= 0 || dist::negative(x)) return dist::kRejected;
    const double lx = store(static_cast<ext>(lambda) * x);
    const double power = std::pow(lx, k);
    if (!dist::InLiteralRegionWeibull(k, power) && lx > 0 && calvora::is_finite(lx))
        return store(-std::expm1(-std::pow(static_cast<ext>(lambda) * x, static_cast<ext>(k))));
    return store(1 - env::exp_lim(-static_cast<ext>(power)));
}

double WeiINV(double p, double lambda, double k) {
    if (k <= 0 || !dist::in_unit(p)) return dist::kRejected;
    // The same at full internal precision where ln(1 - p) cancels or 1/k magnifies
    // the rounding of t (k below 0.01), and for the shapes above 10.
    if (!dist::InLiteralRegionWeibullInverse(p, k))
        return store(std::pow(-std::log1p(-static_cast<ext>(p)), 1 / static_cast<ext>(k)) / lambda);
    const double t = store(-static_cast<ext>(dist::ln_stored(1 - static_cast<ext>(p))));
    return store((1 / static_cast<ext>(lambda)) * std::pow(t, store(1 / static_cast<ext>(k))));
}

double WeiMEAN(double x, double lambda, double k) {
    if (k <= 0 || dist::negative(x)) return dist::kRejected;
    const double g1 = GammaLn(store(1 + 1 / static_cast<ext>(k)));
    return store((1 / static_cast<ext>(lambda)) * env::exp(g1));
}

double WeiVAR(double x, double lambda, double k) {
    if (k <= 0 || dist::negative(x)) return dist::kRejected;
    if (!dist::InLiteralRegionWeibullVariance(k)) {
        const ext t = 1 / static_cast<ext>(k);
        return store(std::exp(calvora::lgamma_ext(1 + 2 * t)) * -std::expm1(VarianceSeries(t)) /
                     (static_cast<ext>(lambda) * lambda));
    }
    const double g1 = store(env::exp(GammaLn(store(1 + 1 / static_cast<ext>(k)))));
    const ext g2 = env::exp(GammaLn(store(1 + 2 / static_cast<ext>(k))));
    return store((1 / (static_cast<ext>(lambda) * lambda)) * (g2 - std::pow(g1, 2)));
}

}  // extern "C"
