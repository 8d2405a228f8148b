// calvora/distributions/continuous/weibull.cpp: WeiPDF, WeiCDF, WeiINV, WeiMEAN, WeiVAR
//
// Arguments (x, lambda, k): lambda multiplies the variate (the scale is 1/lambda),
//   k is the shape.
// Method: closed formulas; the moments from GammaLn.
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
}  // namespace

extern "C" {

double WeiPDF(double x, double lambda, double k) {
    if (rejected(x, k)) return dist::kRejected;
    // by design: the limit 0 at x = +inf (the product is inf * 0 there).
    if (x == dist::kInf && lambda > 0) return 0.0;
    const double lx = store(static_cast<ext>(lambda) * x);
    return store(static_cast<ext>(k) * lambda * std::pow(lx, store(static_cast<ext>(k) - 1)) *
                 dist::exp_lim(-static_cast<ext>(std::pow(lx, k))));
}

double WeiCDF(double x, double lambda, double k) {
    if (rejected(x, k)) return dist::kRejected;
    const double lx = store(static_cast<ext>(lambda) * x);
    return store(1 - dist::exp_lim(-static_cast<ext>(std::pow(lx, k))));
}

double WeiINV(double p, double lambda, double k) {
    if (k <= 0 || !dist::in_unit(p)) return dist::kRejected;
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
