// calvora/distributions/continuous/exponential.cpp: ExpPDF, ExpCDF, ExpINV, ExpMEAN, ExpVAR
//
// The exponential distribution with rate lambda (not the elementary Exp).
// Method: closed formulas.
// Guards: x >= 0 for all but the inverse, 0 <= p <= 1 for the inverse; a NaN
//   fails them and gives 0.0.  lambda is not tested.
#include "calvora/distributions/continuous.h"
#include "distributions/continuous/continuous.hpp"
#include "distributions/guards.hpp"

namespace dist = calvora::dist;
using calvora::ext;
using calvora::store;

extern "C" {

double ExpPDF(double x, double lambda) {
    if (!(x >= 0)) return dist::kRejected;
    // note: at x = +inf the exponent is -inf and the density its limit 0.
    return store(lambda * dist::exp_lim(-static_cast<ext>(lambda) * x));
}

double ExpCDF(double x, double lambda) {
    if (!(x >= 0)) return dist::kRejected;
    return store(1 - dist::exp_lim(-static_cast<ext>(lambda) * x));
}

double ExpINV(double p, double lambda) {
    if (!dist::in_unit(p)) return dist::kRejected;
    return store(dist::ln(1 - static_cast<ext>(p)) / -static_cast<ext>(lambda));
}

double ExpMEAN(double x, double lambda) {
    if (!(x >= 0)) return dist::kRejected;
    return store(1 / static_cast<ext>(lambda));
}

double ExpVAR(double x, double lambda) {
    if (!(x >= 0)) return dist::kRejected;
    return store(1 / (static_cast<ext>(lambda) * lambda));
}

}  // extern "C"
