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

namespace dist = calvora::dist;
namespace env = calvora::env;
using calvora::ext;
using calvora::store;

namespace {
bool rejected(double x, double k) { return k <= 0 || x < 0; }
constexpr double kLiteralShapeMax = 10;
}  // namespace

namespace calvora::dist {
bool InLiteralRegionWeibull(double k, double power) noexcept {
    return !(k > kLiteralShapeMax) && is_finite(power) && !(power > 0 && power < kLiteralSmallArgument);
}
}  // namespace calvora::dist

extern "C" {

double WeiPDF(double x, double lambda, double k) {
    if (rejected(x, k)) return dist::kRejected;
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
                 dist::exp_lim(-static_cast<ext>(power)));
}

double WeiCDF(double x, double lambda, double k) {
    if (rejected(x, k)) return dist::kRejected;
    const double lx = store(static_cast<ext>(lambda) * x);
    const double power = std::pow(lx, k);
    if (!dist::InLiteralRegionWeibull(k, power) && lx > 0 && calvora::is_finite(lx))
        return store(-std::expm1(-std::pow(static_cast<ext>(lambda) * x, static_cast<ext>(k))));
    return store(1 - dist::exp_lim(-static_cast<ext>(power)));
}

double WeiINV(double p, double lambda, double k) {
    if (k <= 0 || !dist::in_unit(p)) return dist::kRejected;
    // The same at full internal precision where ln(1 - p) cancels or 1/k magnifies
    // the rounding of t (k below 0.01), and for the shapes above 10.
    if ((p < dist::kLiteralSmallArgument || k < 0.01 || k > kLiteralShapeMax) && p > 0 && p < 1)
        return store(std::pow(-std::log1p(-static_cast<ext>(p)), 1 / static_cast<ext>(k)) / lambda);
    const double t = store(-static_cast<ext>(dist::ln(1 - static_cast<ext>(p))));
    return store((1 / static_cast<ext>(lambda)) * std::pow(t, store(1 / static_cast<ext>(k))));
}

double WeiMEAN(double x, double lambda, double k) {
    if (rejected(x, k)) return dist::kRejected;
    const double g1 = GammaLn(store(1 + 1 / static_cast<ext>(k)));
    return store((1 / static_cast<ext>(lambda)) * env::exp(g1));
}

double WeiVAR(double x, double lambda, double k) {
    if (rejected(x, k)) return dist::kRejected;
    const double g1 = store(env::exp(GammaLn(store(1 + 1 / static_cast<ext>(k)))));
    const ext g2 = env::exp(GammaLn(store(1 + 2 / static_cast<ext>(k))));
    return store((1 / (static_cast<ext>(lambda) * lambda)) * (g2 - std::pow(g1, 2)));
}

}  // extern "C"
