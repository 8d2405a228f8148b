// calvora/distributions/continuous/exponential.cpp: ExpPDF, ExpCDF, ExpINV, ExpMEAN, ExpVAR
//
// The exponential distribution with rate lambda (not the elementary Exp).
// Method: closed formulas; where 1 - e^(-t) and ln(1 - p) cancel (t, p below 1e-5),
//   expm1 and log1p give the same quantities without the cancellation.
// Guards: x >= 0 for all but the inverse, 0 <= p <= 1 for the inverse; a NaN
//   fails them and gives 0.0.  lambda is not tested.
#include <cmath>

#include "calvora/distributions/continuous.h"
#include "distributions/continuous/continuous.hpp"
#include "distributions/guards.hpp"

namespace dist = calvora::dist;
namespace env = calvora::env;
using calvora::ext;
using calvora::store;

namespace calvora::dist {
// note: 1 - e^(-t) and ln(1 - p) at full internal precision lose about 5.4e-20 / t
//   (or / p) relative: 5.4e-15 at 1e-5, and 0 from 1e-20 on (ExpCDF(1e-20, 1) was 0).
// compat ExpCDF.small-argument: ExpCDF, ExpINV | 0 < lambda x < 1e-5 (ExpINV: 0 < p < 1e-5) | 1 - e^(-t) and ln(1 - p) cancel: ExpCDF(1e-20, 1) was 0
// compat FTrans.small-argument: FTrans, FTransINV | 0 < |r| < 1e-5 (FTransINV: 0 < |z| < 1e-5) | ln((1 + r) / (1 - r)) and e^(2z) - 1 cancel
bool InLiteralRegionSmallArgument(ext t) noexcept { return !(t != 0 && std::fabs(t) < kLiteralSmallArgument); }
}  // namespace calvora::dist

extern "C" {

double ExpPDF(double x, double lambda) {
    if (!dist::nonnegative(x)) return dist::kRejected;
    // note: at x = +inf the exponent is -inf and the density its limit 0.
    return store(lambda * env::exp_lim(-static_cast<ext>(lambda) * x));
}

// compat cdfs.infinite-argument: ExpCDF, WeiCDF | x = +inf | 1 - e^(-inf) is NaN in this library: 1 instead
double ExpCDF(double x, double lambda) {
    if (!dist::nonnegative(x)) return dist::kRejected;
    const ext t = static_cast<ext>(lambda) * x;
    if (!dist::InLiteralRegionSmallArgument(t)) return store(-std::expm1(-t));
    return store(1 - env::exp_lim(-t));
}

double ExpINV(double p, double lambda) {
    if (!dist::in_unit(p)) return dist::kRejected;
    if (!dist::InLiteralRegionSmallArgument(p)) return store(std::log1p(-static_cast<ext>(p)) / -static_cast<ext>(lambda));
    return store(dist::ln_stored(1 - static_cast<ext>(p)) / -static_cast<ext>(lambda));
}

double ExpMEAN(double x, double lambda) {
    if (!dist::nonnegative(x)) return dist::kRejected;
    return store(1 / static_cast<ext>(lambda));
}

double ExpVAR(double x, double lambda) {
    if (!dist::nonnegative(x)) return dist::kRejected;
    return store(1 / (static_cast<ext>(lambda) * lambda));
}

}  // extern "C"
